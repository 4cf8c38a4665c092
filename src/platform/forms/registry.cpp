/*
 * Takes a window from its first show to its deletion. Showing a form builds the widgets it put
 * off, then sizes it on the first opening. Closing it goes through unload, which hands the form to
 * the registry or, for a window kept during runs, hides it until the run ends. The registry
 * forgets an unloaded form at once and deletes it later.
 */
#include "platform/forms/registry.h"

#include "platform/forms/controls.h"
#include "platform/forms/help_frame.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace forms {

Form::Form(Registry& registry, const QString& name, const QString& caption) : registry_(registry)
{
    setObjectName(name);
    setWindowTitle(caption);
}

Form::~Form() = default;

void Form::showModeless()
{
    buildParts();
    // A size set by an earlier resize call wins, and a window shown again keeps the size it has.
    if (!opened_ && !testAttribute(Qt::WA_Resized))
        resize(openingSize());
    opened_ = true;
    show();
    raise();
    activateWindow();
}

void Form::setVisible(bool visible)
{
    if (visible)
        buildParts();
    QMainWindow::setVisible(visible);
}

void Form::buildParts()
{
    if (partsBuilt_)
        return;
    // Set before building, so a show reached from a build call does not build the parts twice.
    partsBuilt_ = true;
    std::vector<QWidget*> built;
    for (BitDisplay* display : findChildren<BitDisplay*>()) {
        display->build();
        built.push_back(display);
    }
    for (HelpFrame* help : findChildren<HelpFrame*>()) {
        help->build();
        built.push_back(help);
    }
    // The layouts above them keep the sizes they asked before; a hidden window handles no layout
    // request, so the opening size would leave them out. Each one up to the window asks afresh.
    for (QWidget* part : built)
        for (QWidget* w = part; w && w != this; w = w->parentWidget())
            w->updateGeometry();
}

QSize Form::openingSize() const
{
    // The minimum wins over the screen: a hint of 1500 x 900 is cut to 1350 x 680, then grows
    // again where the minimum hint is larger.
    return sizeHint().boundedTo(kScreenFit).expandedTo(minimumSizeHint());
}

QWidget* Form::scrollingCentralWidget()
{
    auto* page = new ScrollPage(this);
    setCentralWidget(page);
    return page->content();
}

QAction* Form::menuItem(const QString& menu, const QString& name, const QString& caption, std::function<void()> click)
{
    QMenu* m = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->text() == menu)
            m = a->menu();
    if (!m)
        m = menuBar()->addMenu(menu);
    QAction* item = m->addAction(caption, this, std::move(click));
    item->setObjectName(name);
    return item;
}

void Form::unload()
{
    if (unloaded_)
        return;
    // unloaded_ stays false on this path, so the action queued for the run's end can call unload
    // again and get through.
    if (keptDuringRuns_ && registry_.run().running()) {
        registry_.unloadAfterRun(this);
        return;
    }
    unloaded_ = true;
    registry_.unload(this);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window goes away whole; the registry deletes it once the current handler returns.
    event->accept();
    unload();
}

Registry::~Registry()
{
    for (auto& [key, form] : forms_)
        delete form;
    // Forms still waiting for their deferred deletion go here; those already deleted read as null.
    for (auto& p : unloading_)
        delete p.data();
}

void Registry::unload(Form* form)
{
    const bool wasVisible = form->isVisible();
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->second == form) {
            forms_.erase(it);
            break;
        }
    }
    form->hide();
    std::erase_if(unloading_, [](const QPointer<Form>& f) { return f.isNull(); });
    unloading_.emplace_back(form);
    if (passDepth_ > 0)
        deleteAfterPass_.emplace_back(form);
    else
        form->deleteLater();
    if (((wasVisible && !anyVisible()) || forms_.empty()) && LastClosed)
        LastClosed();
}

void Registry::unloadAfterRun(Form* form)
{
    const bool wasVisible = form->isVisible();
    form->hide();
    // The form stays in the map meanwhile, so get returns the same object without a second
    // Form_Load. Two closes in one run queue two actions; the second finds the form gone or
    // unloaded.
    run_.afterRun([form = QPointer<Form>(form)] {
        if (form && !form->isUnloaded() && !form->isVisible())
            form->unload();
    });
    if (wasVisible && !anyVisible() && LastClosed)
        LastClosed();
}

bool Registry::anyVisible() const
{
    for (const auto& [key, form] : forms_)
        if (form->isVisible())
            return true;
    return false;
}

void Registry::endEventPass()
{
    // Passes nest: from depth 2 the inner end leaves 1 and returns, and the step to 0 releases the
    // windows.
    if (--passDepth_ > 0)
        return;
    for (auto& form : deleteAfterPass_)
        if (form)
            form->deleteLater();
    deleteAfterPass_.clear();
}

}  // namespace forms
