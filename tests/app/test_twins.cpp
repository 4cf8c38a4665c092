// The table of twin fields: every row reaches its control on each of its windows, a set through
// the table runs each handler of the row once, and a closed window is reached again first.
#include "app/twins.h"
#include "front_panel/front_panel.h"
#include "measure/measure_window.h"
#include "platform/forms/controls.h"
#include "registers/main_window.h"
#include "support/fixture.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>

namespace {

// Used only in failure messages; a window outside these three gets a general name, so a new row in
// the table still reads sensibly.
std::string nameOf(FormId id)
{
    switch (id) {
    case FormId::frmMAINQX7310: return "frmMAINQX7310";
    case FormId::frmMain: return "frmMain";
    case FormId::frmMeasure: return "frmMeasure";
    default: return "another window";
    }
}

// What a control shows: list index, check state or selected option.
int shown(QObject* control)
{
    if (auto* list = qobject_cast<forms::Combo*>(control))
        return list->ListIndex();
    if (auto* box = qobject_cast<forms::Check*>(control))
        return box->Value();
    // Neither a list nor a check box leaves the option group. The cast is unchecked, so callers
    // may pass only these three kinds, and not null.
    return static_cast<forms::OptionGroup*>(control)->selected();
}

// The number of values a control can show, counted from 0: a check box has 0 and 1, so any value
// to be set must be below the result.
int choices(QObject* control)
{
    if (auto* list = qobject_cast<forms::Combo*>(control))
        return list->count();
    if (qobject_cast<forms::Check*>(control))
        return 2;
    return static_cast<forms::OptionGroup*>(control)->count();
}

class Twins : public ProgramFixture {};

TEST_F(Twins, EveryRowReachesTheControlOfItsNameOnEachOfItsWindows)
{
    for (const twin::Row& row : twin::table()) {
        SCOPED_TRACE(row.control);
        // The row's control on its first window is the yardstick for the twins on the others.
        QObject* first = nullptr;
        for (FormId id : row.windows) {
            QObject* control = program().twins().control(id, row.field);
            // Stops the test here, because the lines below dereference the control.
            ASSERT_NE(control, nullptr) << nameOf(id);
            EXPECT_EQ(control, program().form(id).findChild<QObject*>(QString::fromLatin1(row.control)))
                << nameOf(id);
            EXPECT_EQ(control->objectName(), QString::fromLatin1(row.control));
            const bool kindMatches = row.kind() == twin::Kind::List      ? qobject_cast<forms::Combo*>(control) != nullptr
                                     : row.kind() == twin::Kind::Check   ? qobject_cast<forms::Check*>(control) != nullptr
                                                                       : qobject_cast<forms::OptionGroup*>(control) != nullptr;
            EXPECT_TRUE(kindMatches) << nameOf(id);
            if (!first)
                first = control;
            // Twins offer the same choices; the lists but the range list also show the same items.
            EXPECT_EQ(choices(control), choices(first)) << nameOf(id);
            auto* list = qobject_cast<forms::Combo*>(control);
            if (list && row.field != twin::cboCurrent) {
                for (int i = 0; i < list->count(); ++i)
                    EXPECT_EQ(list->itemText(i), static_cast<forms::Combo*>(first)->itemText(i)) << nameOf(id);
            }
        }
    }
}

TEST_F(Twins, ASetThroughTheTableRunsEachHandlerOfTheRowOnceAndASecondSetNone)
{
    for (const twin::Row& row : twin::table()) {
        for (FormId target : row.windows) {
            SCOPED_TRACE(std::string(row.control) + " set on " + nameOf(target));
            // A new program for each target, so that no earlier set has already moved the twins.
            // The table is fetched afterwards because it belongs to the new program.
            make({});
            TwinTable& twins = program().twins();
            // The counters are handed out by address while more are still being added; a std::map
            // keeps its elements in place on insertion, which a vector would not.
            std::map<FormId, int> runs;
            for (FormId id : row.windows)
                countRuns(twins.control(id, row.field), &runs[id]);
            // A value none of the twins shows yet.
            int value = 0;
            // All twins are asked, not just the target: a twin already showing the value would not
            // change, and its handler would have no reason to run. With twins at 0 and 1 the
            // search ends at 2.
            auto shownAnywhere = [&](int v) {
                for (FormId id : row.windows)
                    if (shown(twins.control(id, row.field)) == v)
                        return true;
                return false;
            };
            while (shownAnywhere(value))
                ++value;
            // The search has no upper bound of its own. Two check boxes showing 0 and 1 would give
            // 2, which is not below their 2 choices, and the test stops before setting it.
            ASSERT_LT(value, choices(twins.control(target, row.field)));

            twins.set(target, row.field, value);
            for (FormId id : row.windows) {
                EXPECT_EQ(shown(twins.control(id, row.field)), value) << nameOf(id);
                // A count of 0 means the set bypassed that window's handler, 2 or more that the
                // twins set each other off again.
                EXPECT_EQ(runs[id], 1) << nameOf(id);
            }

            // Drops the link calls of the first set, so that what is found below comes from the
            // second. The run counters are kept and must stay at 1.
            clearLog();
            twins.set(target, row.field, value);
            for (FormId id : row.windows)
                EXPECT_EQ(runs[id], 1) << nameOf(id);
            EXPECT_TRUE(calls().empty());
        }
    }
}

TEST_F(Twins, AClosedWindowIsLoadedAgainBeforeTheSetLandsOnItsNewControl)
{
    struct Case {
        FormId window;
        twin::Field field;
        int value;
    };
    const Case cases[] = {
        {FormId::frmMain, twin::cboSlew, 3},
        {FormId::frmMAINQX7310, twin::cboSlew, 3},
        {FormId::frmMeasure, twin::optRef, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.window));
        make({});
        // These pointers turn null when their objects are destroyed, which is how the test knows
        // that the old window and control are really gone.
        QPointer<forms::Form> old = &program().form(c.window);
        QPointer<QObject> oldControl = program().twins().control(c.window, c.field);
        old->unload();
        flushDeletes();
        ASSERT_TRUE(old.isNull() && oldControl.isNull());
        // Set before the window is asked for again below, so the table itself has to cope with the
        // missing window.
        program().twins().set(c.window, c.field, c.value);
        forms::Form& now = program().form(c.window);
        QObject* control = program().twins().control(c.window, c.field);
        EXPECT_EQ(control, now.findChild<QObject*>(QString::fromLatin1(twin::row(c.field).control)));
        EXPECT_EQ(shown(control), c.value);
    }
}

// The measurement window carries one twin, the reference choice: binding it with anything but
// exactly that control, of the row's object name, is a programming fault the table stops at.
TEST(TwinBinding, AWindowsOffersMustBeItsRowsUnderTheirObjectNames)
{
#ifdef QT_NO_DEBUG
    // With assertions compiled out nothing would end the process, and each death check below would
    // fail.
    GTEST_SKIP() << "the binding's checks are assertions";
#endif
    // In this style the child process runs the test program afresh up to the death check, instead
    // of going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QObject owner;
    QWidget host;
    auto reach = [&host](FormId) -> QObject& { return host; };
    // Declared after the owner and host they are given, the controls are destroyed first. A
    // QObject parent that went first would delete its children, and these live on the stack.
    forms::OptionGroup optRef(&owner, QStringLiteral("optRef"));
    forms::OptionGroup misnamed(&owner, QStringLiteral("optVref"));
    forms::Check chkPD(&host, QStringLiteral("chkPD"), QStringLiteral("Power Up DPS"));

    // The correct binding comes first: it shows that the table accepts this setup, so each death
    // below is due to the one thing its case changes.
    TwinTable sound(reach);
    sound.bind(FormId::frmMeasure, {twin::offer<twin::optRef>(optRef)});
    EXPECT_EQ(sound.control(FormId::frmMeasure, twin::optRef), &optRef);

    struct Case {
        const char* what;
        std::function<void(TwinTable&)> bind;
    };
    const Case cases[] = {
        {"its row left out", [](TwinTable& t) { t.bind(FormId::frmMeasure, {}); }},
        {"another object name", [&](TwinTable& t) { t.bind(FormId::frmMeasure, {twin::offer<twin::optRef>(misnamed)}); }},
        {"a row of other windows", [&](TwinTable& t) {
             // Both controls carry the right names here; only the window is wrong for the second.
             t.bind(FormId::frmMeasure, {twin::offer<twin::optRef>(optRef), twin::offer<twin::chkPD>(chkPD)});
         }},
        {"its row twice", [&](TwinTable& t) {
             t.bind(FormId::frmMeasure, {twin::offer<twin::optRef>(optRef), twin::offer<twin::optRef>(optRef)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwinTable table(reach);
        // The text must appear in what the dying process prints, so a crash elsewhere does not
        // pass for the binding's own check.
        EXPECT_DEATH(c.bind(table), "TwinTable::bind");
    }
}

}  // namespace
