#pragma once
// Single-instance windows: created hidden at first reference (running Form_Load), forgotten at
// once when unloaded and deleted later, so a handler still on the stack keeps its object.
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace forms {

class Registry;

// The largest client area a window opens at: a 1366 x 768 screen less a title bar and a frame.
inline constexpr QSize kScreenFit{1350, 720};

class Form : public QMainWindow {
    Q_OBJECT
public:
    Form(Registry& registry, const QString& name, const QString& caption);
    ~Form() override;

    virtual void Form_Load() {}
    // Shown modeless and raised; the window is created first where needed by the caller. The
    // first show opens it at its content's size, within kScreenFit.
    void showModeless();
    QSize openingSize() const;
    void setVisible(bool visible) override;
    // A menu item named as its handler's control, e.g. "mnuClose", under the menu of that caption.
    QAction* menuItem(const QString& menu, const QString& name, const QString& caption, std::function<void()> click);
    // File > Close and the close box.
    void unload();
    bool isUnloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's body inside a scroll page, for a window whose content may not fit the screen.
    QWidget* scrollingCentralWidget();
    Registry& registry_;

private:
    // What the window's widgets put off until first shown, built before it is first sized.
    void buildParts();
    bool unloaded_ = false;
    bool opened_ = false;
    bool partsBuilt_ = false;
};

class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry();

    template <class T, class Make>
    T& get(Make make)
    {
        const auto key = std::type_index(typeid(T));
        if (auto it = forms_.find(key); it != forms_.end())
            return static_cast<T&>(*it->second);
        T* form = make();
        forms_[key] = form;
        form->Form_Load();
        return *form;
    }

    template <class T>
    bool isLoaded() const { return forms_.count(std::type_index(typeid(T))) != 0; }

    template <class T>
    T* ifLoaded() const
    {
        auto it = forms_.find(std::type_index(typeid(T)));
        return it == forms_.end() ? nullptr : static_cast<T*>(it->second);
    }

    void unload(Form* form);
    // An event pass can run any handler, a close among them, and Qt deletes a deleteLater'd
    // object inside the pass when the close came from a nested event. A window unloaded during a
    // pass is therefore handed to deleteLater only when the outermost pass is over, so the run
    // that let events pass can still ask it whether it is unloaded.
    void beginEventPass() { ++passDepth_; }
    void endEventPass();
    // Runs when the last loaded window has been unloaded: nothing is left to end the process with.
    std::function<void()> LastUnloaded;

private:
    std::map<std::type_index, Form*> forms_;
    std::vector<QPointer<Form>> unloading_;
    std::vector<QPointer<Form>> deleteAfterPass_;
    int passDepth_ = 0;
};

}  // namespace forms
