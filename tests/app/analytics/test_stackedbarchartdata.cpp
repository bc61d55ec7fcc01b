/*
 * Tests the figures a stacked bar chart derives from its series: the axis maximum, the average,
 * bar heights and titles, gradient stops, guide lines, text visibility and corner radius. Most
 * tests build a StackedBarChartData from a table row and compare its results, with small helpers
 * that turn bars and guides into plain lists. Values are seconds, and the values at one index
 * across the series form one bar. The last tests check the default style colours and the separate
 * average per day, which can leave out breaks.
 */
#include "AnalyticsTestEnvironment.h"

#include "app/analytics/charts/StackedBarChartData.h"
#include "app/design/Palette.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;

namespace {

const ui::NamedColor red = ui::NamedColor::fixed(Qt::red);
const ui::NamedColor blue = ui::NamedColor::fixed(Qt::blue);

// Most rows need only the values, so colour and title have defaults; passing std::nullopt as the
// colour makes a series without one.
Series series(QList<double> data, std::optional<ui::NamedColor> color = red, const QString& title = "Work")
{
    return Series{std::move(data), title, color};
}

QStringList titles(const StackedBarChartData& chart)
{
    QStringList out;
    for (const BarData& bar : chart.normalizedData())
        out.append(bar.title);
    return out;
}

QList<double> scales(const StackedBarChartData& chart)
{
    QList<double> out;
    for (const BarData& bar : chart.normalizedData())
        out.append(bar.scale);
    return out;
}

// Writes each guide as its number, label and line opacity, so "4 1h 0" is the fourth guide,
// labelled 1h, with an invisible line.
QStringList guideRows(const StackedBarChartData& chart)
{
    QStringList out;
    for (const auto& guide : chart.guides())
        out.append(QStringLiteral("%1 %2 %3").arg(guide.n).arg(guide.label).arg(guide.lineOpacity));
    return out;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestStackedBarChartData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<QList<Series>>("input");
        QTest::addColumn<std::optional<double>>("maxValue");
        QTest::addColumn<double>("maxVal");
        QTest::addColumn<double>("average");
        QTest::addColumn<QList<double>>("scales");
        QTest::addColumn<QStringList>("titles");
        const std::optional<double> none;
        // The expected maximum is the next whole hour strictly above the top: 0 gives 3600, 3600
        // gives 7200 and a given 7200 gives 10800. A bar therefore never fills the full height,
        // and the divisor for the scales is never 0.
        QTest::newRow("no series") << QList<Series>{} << none << 3600.0 << 0.0 << QList<double>{}
                                   << QStringList{};
        QTest::newRow("no series, a maximum given") << QList<Series>{} << std::optional<double>(7200)
                                                    << 10800.0 << 0.0 << QList<double>{} << QStringList{};
        QTest::newRow("all zero") << QList<Series>{series({0, 0, 0})} << none << 3600.0 << 0.0
                                  << QList<double>{0, 0, 0} << QStringList{"0min", "0min", "0min"};
        QTest::newRow("a top of exactly one hour")
            << QList<Series>{series({3600, 1800})} << none << 7200.0 << 2700.0 << QList<double>{0.5, 0.25}
            << QStringList{"1h", "30min"};
        // Titles drop the seconds that do not fill a minute, so 59 reads "0min". The heights keep
        // them, as 59 / 7200.
        QTest::newRow("titles") << QList<Series>{series({5400, 3600, 1800, 59})} << none << 7200.0
                                << (5400 + 3600 + 1800 + 59) / 4.0
                                << QList<double>{0.75, 0.5, 0.25, 59 / 7200.0}
                                << QStringList{"1h 30min", "1h", "30min", "0min"};
        // The bars total 3600 - 100 = 3500 and -600 + 600 = 0. The empty bar does not count
        // towards the average, which stays 3500 instead of falling to 1750, and 3500 seconds are
        // 58 whole minutes.
        QTest::newRow("negative values lower a total")
            << QList<Series>{series({3600, -600}), series({-100, 600}, blue)} << none << 3600.0 << 3500.0
            << QList<double>{3500 / 3600.0, 0} << QStringList{"58min", "0min"};
        QTest::newRow("half seconds count in heights, not in the average")
            << QList<Series>{series({0.5, 1.5})} << none << 3600.0 << 1.0
            << QList<double>{0.5 / 3600, 1.5 / 3600} << QStringList{"0min", "0min"};
        QTest::newRow("values that are not finite count as 0")
            << QList<Series>{series({inf, notANumber, 60, -inf})} << none << 3600.0 << 60.0
            << QList<double>{0, 0, 60 / 3600.0, 0} << QStringList{"0min", "0min", "1min", "0min"};
        // The first series sets the number of bars, here two. They total 60 + 30 + 10 = 100 and 60
        // + 0 + 10 = 70, which averages 85.
        QTest::newRow("series of other lengths: missing values read 0, extra ones are ignored")
            << QList<Series>{series({60, 60}), series({30}), series({10, 10, 10})} << none << 3600.0 << 85.0
            << QList<double>{100 / 3600.0, 70 / 3600.0} << QStringList{"1min", "1min"};
    }
    void figures()
    {
        QFETCH(QList<Series>, input);
        QFETCH(std::optional<double>, maxValue);
        QFETCH(double, maxVal);
        QFETCH(double, average);
        QFETCH(QList<double>, scales);
        QFETCH(QStringList, titles);
        const StackedBarChartData chart(input, 0, maxValue);
        QCOMPARE(chart.maxVal(), maxVal);
        QCOMPARE(chart.average(), average);
        // The leading :: is needed because the fetched variables scales and titles hide the helper
        // functions of the same names.
        QCOMPARE(::scales(chart), scales);
        QCOMPARE(::titles(chart), titles);
        // A bar's id is its position in the list, counted from 0.
        for (qsizetype i = 0; i < chart.normalizedData().size(); ++i)
            QCOMPARE(chart.normalizedData()[i].id, int(i));
    }

    // Values beyond 64 bits are held, never undefined.
    void hugeValues()
    {
        const StackedBarChartData chart({series({1e300, -1e300}), series({1e300, 5})}, 0, std::nullopt);
        QVERIFY(std::isfinite(chart.maxVal()));
        // The limit of a signed 64-bit integer is about 9.22e18, so this asks for a huge total to
        // end near or above that limit rather than wrap to a small or negative number.
        QVERIFY(chart.maxVal() > 9e18);
        QCOMPARE(chart.normalizedData().size(), 2);
    }

    void stops_data()
    {
        QTest::addColumn<QList<Series>>("input");
        QTest::addColumn<QList<GradientStop>>("stops");
        // Two neighbouring bands are separated by this small step, so the colour changes at an
        // edge instead of blending across the bar.
        const double eps = 0.0001;
        // The total is 5400, so red takes 3600 / 5400 = 2/3 of the bar and blue the rest. The
        // third series is 0 and adds no stops.
        QTest::newRow("three series, the first on top")
            << QList<Series>{series({3600}), series({1800}, blue), series({0}, red)}
            << QList<GradientStop>{{red, 0}, {red, 2.0 / 3 + eps}, {blue, 2.0 / 3 + 2 * eps}, {blue, 1}};
        QTest::newRow("one series") << QList<Series>{series({600})}
                                    << QList<GradientStop>{{red, 0}, {red, 1}};
        QTest::newRow("a series without a colour")
            << QList<Series>{series({600}, std::nullopt)}
            << QList<GradientStop>{{DSHighlight().withOpacity(0.01), 0},
                                   {DSHighlight().withOpacity(0.01), 1}};
        QTest::newRow("a negative value adds no band")
            << QList<Series>{series({-60}), series({600}, blue)} << QList<GradientStop>{{blue, 0}, {blue, 1}};
        // With nothing positive to draw, the gradient is empty, which also avoids dividing by a
        // total of 0.
        QTest::newRow("nothing") << QList<Series>{series({0})} << QList<GradientStop>{};
    }
    void stops()
    {
        QFETCH(QList<Series>, input);
        QFETCH(QList<GradientStop>, stops);
        // value(0) returns a default bar if the chart has none, so a missing bar shows up as a
        // wrong size and not as an invalid index.
        const auto grad = StackedBarChartData(input, 0, std::nullopt).normalizedData().value(0).grad;
        QCOMPARE(grad.size(), stops.size());
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QCOMPARE(grad[i].color, stops[i].color);
            // The tolerance is far below the step of 0.0001 between bands, so a missing or doubled
            // step still fails.
            QVERIFY2(std::abs(grad[i].location - stops[i].location) < 1e-12, qPrintable(QString::number(i)));
        }
    }

    void guides_data()
    {
        QTest::addColumn<QList<Series>>("input");
        QTest::addColumn<bool>("yAxis");
        QTest::addColumn<QStringList>("rows");
        // Guides 0 to 4 stand at quarters of the maximum, and one that is too close to the
        // average's ratio is left out. These rows drop a guide at a distance of 0.125 and keep one
        // at about 0.19. The top and bottom guides have labels but no visible line.
        QTest::newRow("no series: the bottom guide crowds the zero average")
            << QList<Series>{} << true << QStringList{"1 15min 1", "2 30min 1", "3 45min 1", "4 1h 0"};
        QTest::newRow("ratio 0.5 leaves out the middle")
            << QList<Series>{series({1800})} << true
            << QStringList{"0 0min 0", "1 15min 1", "3 45min 1", "4 1h 0"};
        QTest::newRow("ratio 0.3 leaves out a quarter")
            << QList<Series>{series({1080})} << true
            << QStringList{"0 0min 0", "2 30min 1", "3 45min 1", "4 1h 0"};
        // 450 / 3600 = 0.125 lies midway between guides 0 and 1, and both are dropped.
        QTest::newRow("ratio 0.125 leaves out the bottom and a quarter")
            << QList<Series>{series({450})} << true << QStringList{"2 30min 1", "3 45min 1", "4 1h 0"};
        // The eight bars average 3607 / 8, about 451, which is 0.06 of the 7200 maximum, so only
        // the bottom guide goes.
        QTest::newRow("a top of two hours") << QList<Series>{series({3600, 1, 1, 1, 1, 1, 1, 1})} << true
                                            << QStringList{"1 30min 1", "2 1h 1", "3 1h 30min 1", "4 2h 0"};
        QTest::newRow("no y axis") << QList<Series>{series({1800})} << false << QStringList{};
    }
    void guides()
    {
        QFETCH(QList<Series>, input);
        QFETCH(bool, yAxis);
        QFETCH(QStringList, rows);
        QCOMPARE(guideRows(StackedBarChartData(input, 0, std::nullopt, {}, yAxis)), rows);
    }

    void fractionalHeight_data()
    {
        QTest::addColumn<QList<Series>>("input");
        QTest::addColumn<double>("height");
        QTest::newRow("none") << QList<Series>{} << 0.0;
        QTest::newRow("half") << QList<Series>{series({1800})} << 0.5;
        QTest::newRow("negative totals") << QList<Series>{series({-1800})} << 0.0;
    }
    void fractionalHeight()
    {
        QFETCH(QList<Series>, input);
        QFETCH(double, height);
        QCOMPARE(StackedBarChartData(input, 0, std::nullopt).fractionalHeight(), height);
    }

    void barTexts_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<bool>("renderBarLabel");
        QTest::addColumn<bool>("shown");
        // Seven bars is the most that still show texts, and renderBarLabel can switch them off but
        // not force them on for eight.
        QTest::newRow("7 bars") << 7 << true << true;
        QTest::newRow("8 bars") << 8 << true << false;
        QTest::newRow("7 bars, texts off") << 7 << false << false;
    }
    void barTexts()
    {
        QFETCH(int, bars);
        QFETCH(bool, renderBarLabel);
        QFETCH(bool, shown);
        // The parentheses matter: QList<double>(bars, 60) holds that many copies of 60, while
        // braces would make a list of two numbers.
        const StackedBarChartData chart({series(QList<double>(bars, 60))}, 0, std::nullopt, {}, true,
                                        renderBarLabel);
        QCOMPARE(chart.showsBarTexts(), shown);
    }

    void cornerRadius_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("radius");
        // The radius is a quarter of one bar's share of the width, held between 2 and 4: 100 / 7 *
        // 0.25 is about 3.57, 600 / 365 * 0.25 is about 0.41 and becomes 2, and 100 / 2 * 0.25 is
        // 12.5 and becomes 4.
        QTest::newRow("7 bars in 100") << 7 << 100.0 << 100.0 / 7 * 0.25;
        QTest::newRow("365 bars: at least 2") << 365 << 600.0 << 2.0;
        QTest::newRow("2 bars: at most 4") << 2 << 100.0 << 4.0;
        // No bars must still give a radius within the limits, although the bar count is a divisor.
        QTest::newRow("no bars") << 0 << 100.0 << 4.0;
        QTest::newRow("no bars, no width") << 0 << 0.0 << 2.0;
    }
    void cornerRadius()
    {
        QFETCH(int, bars);
        QFETCH(double, width);
        QFETCH(double, radius);
        // Zero bars means no series at all, not one series without values.
        const QList<Series> input =
            bars == 0 ? QList<Series>{} : QList<Series>{series(QList<double>(bars, 60))};
        QCOMPARE(StackedBarChartData(input, 0, std::nullopt).cornerRadius(width), radius);
    }

    void style()
    {
        const StackedBarChartStyle defaults;
        QCOMPARE(defaults.barBackgroundColor, DSAccent());
        QCOMPARE(defaults.backgroundDottedLineColor, DSMuted());
        QCOMPARE(defaults.secondaryTextColor, DSMutedForeground());
    }

    void averagePerDay_data()
    {
        QTest::addColumn<bool>("includeRest");
        QTest::addColumn<double>("average");
        // Days with a total of 0 are not counted. Without breaks the days are 3600, 0 and 1800, so
        // 5400 / 2 = 2700; with breaks they are 4200, 600 and 1800, so 6600 / 3 = 2200.
        QTest::newRow("without breaks") << false << 2700.0;
        QTest::newRow("with breaks") << true << 2200.0;
    }
    void averagePerDay()
    {
        QFETCH(bool, includeRest);
        QFETCH(double, average);
        const QList<Series> input{series({3600, 0, 1800}),
                                  series({600, 600, 0}, std::nullopt, "REST_KEY_SESSION")};
        QCOMPARE(getSecondPerDayAverageFromSeries(input, includeRest), average);
        // No series means no days to divide by, and the average is then 0.
        QCOMPARE(getSecondPerDayAverageFromSeries({}, includeRest), 0.0);
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestStackedBarChartData)
#include "test_stackedbarchartdata.moc"
