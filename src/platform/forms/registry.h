#pragma once
// Single-instance windows: created hidden at first reference (running Form_Load), forgotten at
// once when unloaded and deleted later, so a handler still on the stack keeps its object.
#include "platform/forms/run_state.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace forms {

class Registry;

// The screen every window must fit, its frame included: a 1366 x 768 laptop less a 40 px panel.
inline constexpr QSize kScreen{1366, 728};
// What a window manager adds around a client area: borders, and a title bar with the borders.
inline constexpr QSize kFrameAllowance{16, 48};
// The largest client area a window opens at.
inline constexpr QSize kScreenFit = kScreen - kFrameAllowance;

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
    // File > Close and the close box. A window kept during runs is only hidden while a run goes
    // on, and unloaded once the run has ended unless it has been shown again by then.
    void unload();
    bool isUnloaded() const { return unloaded_; }

protected:
    // For a window whose reload would redo the device's set-up under a running run.
    void keepDuringRuns() { keptDuringRuns_ = true; }
    void closeEvent(QCloseEvent* event) override;
    // The window's body inside a scroll page, for a window whose content may not fit the screen.
    QWidget* scrollingCentralWidget();
    Registry& registry_;

private:
    // What the window's widgets put off until first shown, built before it is first sized.
    void buildParts();
    bool unloaded_ = false;
    bool keptDuringRuns_ = false;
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
    // Hides a window kept during the run going on and unloads it once the run is over.
    void unloadAfterRun(Form* form);
    // The one long run of the program (sweep, time run or thermal log).
    RunState& run() { return run_; }
    // An event pass can run any handler, a close among them, and Qt deletes a deleteLater'd
    // object inside the pass when the close came from a nested event. A window unloaded during a
    // pass is therefore handed to deleteLater only when the outermost pass is over, so the run
    // that let events pass can still ask it whether it is unloaded.
    void beginEventPass() { ++passDepth_; }
    void endEventPass();
    // Runs when a close leaves no window of the program visible, or when the last loaded window
    // has gone: nothing is left on screen to reach the program or end it with.
    std::function<void()> LastClosed;

private:
    bool anyVisible() const;
    RunState run_;
    std::map<std::type_index, Form*> forms_;
    std::vector<QPointer<Form>> unloading_;
    std::vector<QPointer<Form>> deleteAfterPass_;
    int passDepth_ = 0;
};

}  // namespace forms
