/*
 * Checks the bar chart by its pixels and by the geometry it reports. chartPixels() draws the chart
 * alone on a transparent image, so inked() can tell from the alpha whether an area was painted.
 * The areas come from chartGeometry() of the same chart, which ties the drawing to the reported
 * layout; the scales behind the bars are read from normalizedData(). Odd input is covered too: no
 * points, equal values, and values that are not finite or lie far out of range.
 */
#include "app/design/Palette.h"
#include "gui/analytics/BarChart.h"
#include "gui/design/ViewFixtures.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <cmath>

using namespace kairu;
using ui::Appearance;

Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// The view alone in an appearance, over nothing: no window background, so every alpha shows.
QImage chartPixels(QWidget& view, Appearance appearance)
{
    ui::Theme::forceAppearance(&view, appearance);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined memory, so it must be cleared before its alpha can mean
    // anything.
    image.fill(Qt::transparent);
    // The flags are given because render() would by default draw the window background as well,
    // and then every pixel would count as painted.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

BarChartData week()
{
    // Wed's 8 at index 2 is the largest value and so scales to 1, which newDataRepaints() relies
    // on. The second argument sets the lower bound to 0.
    return BarChartData(
        {{"Mon", 2}, {"Tue", 4.5}, {"Wed", 8}, {"Thu", 0}, {"Fri", 6}, {"Sat", 3}, {"Sun", 1}}, 0.0);
}

// Whether any pixel lying wholly inside `area` (clipped to the image) is painted.
bool inked(const QImage& image, const QRectF& area)
{
    // Rounds inwards, so pixels the area covers only partly are left out and a neighbour's soft
    // edge does not count. An area from 10.4 to 20.6 is read as pixels 11 to 19: ceil gives 11,
    // floor gives 20, and 1 is taken off because QRect includes its last pixel.
    const QPoint topLeft(int(std::ceil(area.left())), int(std::ceil(area.top())));
    const QPoint bottomRight(int(std::floor(area.right())) - 1, int(std::floor(area.bottom())) - 1);
    const QRect rect = QRect(topLeft, bottomRight).intersected(image.rect());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
    return false;
}

} // namespace

class TestBarChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // Each value's text in the 4 points above its bar's top, the bar in the standard blue under it.
    void valueSitsFourAboveTheBar_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::light;
        QTest::newRow("dark") << Appearance::dark;
    }
    void valueSitsFourAboveTheBar()
    {
        QFETCH(Appearance, appearance);
        PainterWarnings warnings;
        // No bounds are given, so they come from the data, 2 to 8. The bars scale to (2 - 2) / 6 =
        // 0, (4 - 2) / 6 = 1/3 and (8 - 2) / 6 = 1.
        BarChart chart(BarChartData({{"A", 2}, {"B", 4}, {"C", 8}}));
        chart.resize(400, 300);
        const QImage image = chartPixels(chart, appearance);
        const BarChartGeometry g = chart.chartGeometry();
        QCOMPARE(g.bars.size(), 3);
        const QColor blue = SystemBlue().resolved(appearance == Appearance::dark);
        for (const BarChartGeometry::Bar& bar : g.bars) {
            const QRectF gap(bar.slot.left(), bar.bar.top() - 4, bar.slot.width(), 4);
            QVERIFY2(!inked(image, gap), "the gap above a bar is clear");
            QVERIFY2(inked(image, bar.valueBox), "the value text is drawn");
            // The same box moved up by its height and one more point must be empty, so the text
            // does not spill out above its box.
            QVERIFY(!inked(image, bar.valueBox.translated(0, -bar.valueBox.height() - 1)));
            // The first bar is flat and has no inside to sample, so the colour is checked on the
            // taller ones only.
            if (bar.bar.height() > 2)
                QCOMPARE(checkPixels(image, {{"bar", bar.bar.center().toPoint(), blue}}, 1), QString());
        }
        // The first bar has no height: its value sits 4 above the baseline.
        QCOMPARE(g.bars[0].valueBox.bottom(), g.plot.bottom() - 4);
        // The largest value fills the plot to its top edge.
        QCOMPARE(g.bars[2].bar.top(), g.plot.top());
        QCOMPARE(chart.normalizedData()[1].scale, 1.0 / 3);
        for (const QRectF& label : g.labels)
            QVERIFY(inked(image, label));
        QCOMPARE(warnings.take(), QStringList());
    }

    void noDataLeavesThePaddedFrame()
    {
        BarChart chart(BarChartData({}));
        chart.resize(300, 200);
        QCOMPARE(coveredPixels(chartPixels(chart, Appearance::light)), 0);
        // The frame is inset by 32 on each side: 300 - 64 = 236 wide and 200 - 64 = 136 high. It
        // is reported even when there is nothing to draw.
        QCOMPARE(chart.chartGeometry().frame, QRectF(32, 32, 236, 136));
        QVERIFY(chart.chartGeometry().bars.isEmpty());
    }

    void equalValuesLieOnTheBaseline()
    {
        // The smallest and largest value coincide, so the range the scale would divide by is 0.
        // The rule kept here is that such bars get no height.
        BarChart chart(BarChartData({{"A", 5}, {"B", 5}}));
        chart.resize(300, 200);
        const QImage image = chartPixels(chart, Appearance::light);
        const BarChartGeometry g = chart.chartGeometry();
        for (const BarChartGeometry::Bar& bar : g.bars) {
            QCOMPARE(bar.bar.height(), 0.0);
            // From the top of the plot down to just above the value text, nothing may be painted.
            QVERIFY(!inked(image, QRectF(bar.slot.left(), g.plot.top(), bar.slot.width(),
                                         bar.valueBox.top() - g.plot.top() - 1)));
        }
    }

    // Values the bounds cannot place paint without a fault or a painter warning.
    void unplaceableValues_data()
    {
        QTest::addColumn<QList<DataPoint>>("points");
        // Left empty, the upper bound is up to the data. The last row fixes it at 2, which 1e300
        // exceeds beyond anything that could be drawn.
        QTest::addColumn<std::optional<double>>("maxValue");
        QTest::newRow("not a number")
            << QList<DataPoint>{{"A", 1}, {"B", std::nan("")}} << std::optional<double>();
        QTest::newRow("infinite") << QList<DataPoint>{{"A", 1}, {"B", HUGE_VAL}} << std::optional<double>();
        QTest::newRow("far past the bounds")
            << QList<DataPoint>{{"A", 1}, {"B", 1e300}} << std::optional<double>(2);
    }
    void unplaceableValues()
    {
        QFETCH(QList<DataPoint>, points);
        QFETCH(std::optional<double>, maxValue);
        PainterWarnings warnings;
        BarChart chart(BarChartData(points, 0.0, maxValue));
        chart.resize(300, 200);
        const QImage image = chartPixels(chart, Appearance::light);
        // One bad value must not blank the whole chart: something still has to be painted.
        QVERIFY(coveredPixels(image) > 0);
        QCOMPARE(warnings.take(), QStringList());
    }

    void newDataRepaints()
    {
        BarChart chart(BarChartData({{"A", 1}}));
        chart.resize(300, 200);
        const QImage before = chartPixels(chart, Appearance::light);
        chart.setData(week());
        // The first image has a single bar, so an unchanged picture would mean that setData()
        // never reached the drawing.
        QVERIFY(chartPixels(chart, Appearance::light) != before);
        QCOMPARE(chart.normalizedData().size(), 7);
        QCOMPARE(chart.normalizedData()[2].scale, 1.0);
        QCOMPARE(chart.normalizedData()[0].dataPoint, (DataPoint{"Mon", 2}));
    }

    void screenshots_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::light;
        QTest::newRow("dark") << Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(Appearance, appearance);
        PainterWarnings warnings;
        // Created with new and not deleted here, because the chart is handed to the backdrop
        // below.
        auto* chart = new BarChart(week());
        chart->setFixedSize(420, 260);
        test::Backdrop backdrop(chart);
        grabView(backdrop, appearance);
        saveScreenshot(backdrop, QStringLiteral("week"));
        QCOMPARE(warnings.take(), QStringList());
    }
};

QTEST_MAIN(TestBarChart)
#include "test_barchart.moc"
