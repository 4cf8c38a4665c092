#include "platform/chart/strip_chart.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StripChart, PlotsAnArrayAndReportsTheClickedPoint)
{
    QWidget window;
    window.resize(500, 300);
    chart::StripChart strip(&window, QStringLiteral("Strip1"));
    strip.resize(500, 300);
    window.show();
    strip.setMember(chart::member::PointCount, 5);
    strip.setMember(chart::member::XMin, 1);
    strip.setMember(chart::member::XMax, 5);
    strip.setMember(chart::member::YMax, 10);
    strip.setMember(chart::member::YMin, -10);
    strip.setMember(chart::member::TraceColour, 0xFF0000);
    strip.plot({1, -2, 3, -4, 5});
    EXPECT_EQ(strip.pointCount(), 5);
    EXPECT_EQ(strip.traceColour(), QColor(0, 0, 255));

    // A plotted array shows whole, even past the point count.
    strip.setMember(chart::member::PointCount, 4);
    EXPECT_FALSE(strip.positionOf(1).isNull());

    std::vector<double> picked;
    strip.PointSelected = [&](double x) { picked.push_back(x); };
    for (int n : {1, 3, 5})
        QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.positionOf(n));
    EXPECT_EQ(picked, (std::vector<double>{1, 3, 5}));
}

TEST(StripChart, AppendKeepsTheNewestPointsAndRecordsEverySetting)
{
    QWidget window;
    chart::StripChart strip(&window, QStringLiteral("Strip1"));
    strip.setMember(chart::member::PointCount, 3);
    strip.clear();
    for (double v : {1.0, 2.0, 3.0, 4.0})
        strip.append(v);
    EXPECT_EQ(strip.values(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(strip.positionOf(1).isNull());   // scrolled out of the three shown
    EXPECT_FALSE(strip.positionOf(4).isNull());
    const auto& s = strip.settings();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (std::pair<int, double>{chart::member::PointCount, 3}));
    EXPECT_EQ(s[1].first, 120);
    EXPECT_EQ(s[5], (std::pair<int, double>{119, 4.0}));
}

}  // namespace
