// The control kit's click label and help frame.
#include "platform/forms/click_label.h"
#include "platform/forms/help_frame.h"
#include "platform/forms/registry.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A click is a left press followed by a release inside the label. The test takes the parts one at
// a time and checks the count after each, so a failure shows which condition broke.
TEST(ClickLabel, ActsOnALeftClickReleasedOverIt)
{
    QWidget parent;
    parent.resize(200, 100);
    // The arguments after the parent are the object name, the caption and whether the font is
    // bold.
    forms::ClickLabel label(&parent, QStringLiteral("Label16"), QStringLiteral("?"), true);
    label.setGeometry(10, 10, 40, 20);
    parent.show();
    int clicks = 0;
    label.Click = [&] { ++clicks; };
    EXPECT_EQ(label.objectName(), QStringLiteral("Label16"));
    EXPECT_EQ(label.Caption(), QStringLiteral("?"));
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(&label, Qt::LeftButton);
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    QTest::mouseRelease(&label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicks, 1) << "the right button";
    QTest::mousePress(&label, Qt::LeftButton);
    // The position is in the label's own coordinates: 40 + 20 = 60 lies past its right edge at 40.
    // The press was on the label, so only the place of the release cancels the click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 20, 5));
    EXPECT_EQ(clicks, 1) << "released off the label";
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(HelpFrame, HoldsItsContentInOrderWithInertPictures)
{
    QWidget parent;
    parent.resize(400, 400);
    int closes = 0;
    // The frame and its close label get separate object names. The callback runs when the close
    // label is clicked, as the end of the test checks.
    forms::HelpFrame help(&parent, QStringLiteral("FrmHELP"), QStringLiteral("Label30"), [&] { ++closes; });
    help.addText(QStringLiteral("Start by clicking "));
    help.addButtonPicture(QStringLiteral("TAKE TEMP READINGS"));
    help.addCheckPictures({QStringLiteral("STOP"), QStringLiteral("START")});
    help.addText(QStringLiteral("The end."));
    parent.show();
    help.setGeometry(0, 0, 400, 400);

    EXPECT_EQ(help.objectName(), QStringLiteral("FrmHELP"));
    EXPECT_EQ(help.title(), QStringLiteral("HELP!?"));
    EXPECT_EQ(help.closeLabel()->objectName(), QStringLiteral("Label30"));
    // "Close X" was never added by the test: the frame puts its close label ahead of the content.
    // The two check pictures come from one call and keep the order of its list.
    EXPECT_EQ(layoutTexts(help), (QStringList{"Close X", "Start by clicking ", "TAKE TEMP READINGS", "STOP", "START",
                                            "The end."}));
    // The pictures take neither the focus nor a click (a click on the screen, where it finds its
    // widget as a user's does).
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const auto pictures = help.findChildren<QAbstractButton*>();
    // QAbstractButton is the common base of push buttons and check boxes, so one button picture
    // and two check pictures give 3.
    ASSERT_EQ(pictures.size(), 3);
    for (QAbstractButton* picture : pictures) {
        int clicks = 0;
        QObject::connect(picture, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus) << picture->text().toStdString();
        // The click goes to the window, not to the picture, so Qt's own search for the widget
        // under the point decides who gets it. The picture's centre is therefore mapped into the
        // coordinates of the top-level parent.
        QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, picture->mapTo(&parent, picture->rect().center()));
        EXPECT_EQ(clicks, 0) << picture->text().toStdString();
        EXPECT_FALSE(picture->isChecked()) << picture->text().toStdString();
    }
    QTest::mouseClick(help.closeLabel(), Qt::LeftButton);
    // One call in total, so none of the clicks on the pictures closed the frame.
    EXPECT_EQ(closes, 1);
}

// A window's help frame, filled while the window is hidden, opens with its window at the size of
// all its content, each part shown; a part added to a shown frame shows at once.
TEST(HelpFrame, FilledWhileHiddenShowsAllItsPartsWithItsWindow)
{
    forms::Registry registry;
    forms::Form window(registry, QStringLiteral("frmHelpHost"), QStringLiteral("host"));
    auto* help = new forms::HelpFrame(&window, QStringLiteral("Frame9"), QStringLiteral("Label17"), {});
    // The window takes ownership of its central widget, which is why the frame is made with new
    // and not deleted here.
    window.setCentralWidget(help);
    help->addText(QStringLiteral("A long help text that wraps over more than one line of the frame when it is narrow."));
    help->addButtonPicture(QStringLiteral("PLOT"));
    help->addCheckPictures({QStringLiteral("STOP"), QStringLiteral("START")});
    EXPECT_EQ(help->closeLabel()->objectName(), QStringLiteral("Label17"));
    window.showModeless();
    EXPECT_EQ(layoutTexts(*help), (QStringList{"Close X", "A long help text that wraps over more than one line of "
                                               "the frame when it is narrow.", "PLOT", "STOP", "START"}));
    // The search goes through all levels, so parts inside a nested container are checked too.
    for (QWidget* part : help->findChildren<QWidget*>())
        EXPECT_TRUE(part->isVisible()) << part->metaObject()->className();
    // The window opened tall enough for every part.
    EXPECT_GE(window.centralWidget()->height(), help->minimumSizeHint().height());

    // No events are processed between this call and the check, so the new label must already be
    // visible when addText returns.
    help->addText(QStringLiteral("The end."));
    QLabel* last = nullptr;
    for (QLabel* label : help->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("The end."))
            last = label;
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isVisible());
}

TEST(HelpFrame, OpensAboveWhatItLiesOverAndFollowsIt)
{
    QWidget window;
    window.resize(500, 400);
    QWidget chart(&window);
    chart.setGeometry(20, 30, 200, 150);
    QWidget elsewhere;
    // The frame starts on another window, so the parent check below proves that lieOver moved it.
    // It is declared after both windows and so destroyed first, taking itself off its parent
    // before that parent deletes its children.
    forms::HelpFrame help(&elsewhere, QStringLiteral("Frame9"), QStringLiteral("Label17"), {});
    help.lieOver(&chart);
    window.show();
    help.show();
    EXPECT_EQ(help.parentWidget(), &window);
    EXPECT_EQ(help.geometry(), chart.geometry());
    // The chart is moved and resized with no further call to the frame, which has to follow by
    // itself.
    chart.setGeometry(40, 50, 300, 200);
    EXPECT_EQ(help.geometry(), chart.geometry());

    // Opened again after the chart came to the top, it lies above it.
    help.hide();
    // raise() puts the chart above its siblings, the hidden frame among them. Showing the frame
    // alone would leave it beneath, so open() must also bring it to the top.
    chart.raise();
    help.open();
    EXPECT_TRUE(help.isVisible());
    // childAt returns the innermost visible child at the point, which may be a part of the frame
    // and not the frame itself, so both are accepted.
    QWidget* top = window.childAt(help.geometry().center());
    EXPECT_TRUE(top == &help || help.isAncestorOf(top));
}

}  // namespace
