#include "app/analytics/charts/StackedBarChartData.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/analytics/StackedBarChart.h"
#include "platform/ui/Anim.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "platform/ui/SlotFixture.h"

#include <QPainter>
#include <QTest>
#include <chrono>
#include <limits>
#include <thread>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

const ui::NamedColor red = ui::NamedColor::fixed(QColor(220, 0, 0));
const ui::NamedColor blue = ui::NamedColor::fixed(QColor(0, 0, 220));

Series series(QList<double> data, std::optional<ui::NamedColor> color)
{
    return Series{std::move(data), QStringLiteral("Category"), std::move(color)};
}

// Twelve categories over `days`, some days empty.
QList<Series> year(int days)
{
    QList<Series> all;
    for (int s = 0; s < 12; ++s) {
        QList<double> data;
        for (int day = 0; day < days; ++day)
            data.append((day * 7 + s * 13) % 11 == 0 ? 0 : 150.0 * ((day + s) % 9));
        all.append(series(data, ui::NamedColor::fixed(QColor::fromHsv(s * 30, 200, 220))));
    }
    return all;
}

// The largest difference of any channel between two images of one size, or 256 when their sizes differ.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
        }
    }
    return largest;
}

// One chart painted into a 600 by 240 image at pixel ratio 2, as the desktop widgets and the benchmark do.
QImage paintedChart(const StackedBarChartData& data, const StackedBarChartFrame& frame,
                    StackedBarChartLayerCache* cache, const QFont& font = QFont())
{
    const StackedBarChartTexts texts = StackedBarChartTexts::layOut(data);
    QImage image(1200, 480, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    paintStackedBarChart(painter, QRectF(0, 0, 600, 240), data, texts, frame, cache);
    return image;
}

StackedBarChartFrame frameAt(const StackedBarChartData& data, double heightFactor)
{
    StackedBarChartFrame frame;
    for (const BarData& bar : data.normalizedData())
        frame.barScales.append(bar.scale * heightFactor);
    frame.averageFraction = data.fractionalHeight();
    frame.spacing = data.normalizedData().size() > 7 ? 2 : 12;
    for (qsizetype i = 0; i < data.normalizedData().size(); ++i)
        frame.xLabels.append(int(i));
    frame.xLabelPainter = [](QPainter& painter, int index, const QVariant& value, const QRectF& cell) {
        if (index % 3 == 0)
            painter.drawText(cell.adjusted(-12, 0, 12, 0), Qt::AlignHCenter | Qt::AlignTop, value.toString());
    };
    return frame;
}

} // namespace

class TestStackedBarChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void bandsStackFirstSeriesOnTop();
    void averageLineStandsAtTheAverage_data();
    void averageLineStandsAtTheAverage();
    void sheen_data();
    void sheen();
    void heightsMoveOnTheSpring_data();
    void heightsMoveOnTheSpring();
    void xLabels_data();
    void xLabels();
    void barsHookWrapsTheBars();
    void screenshots_data();
    void screenshots();
    void keptLayerPaintsTheSame_data();
    void keptLayerPaintsTheSame();
    void keptLayerOfManyBarsWithinEdgeSteps_data();
    void keptLayerOfManyBarsWithinEdgeSteps();
    void newFiguresReplaceTheKeptLayer();
    void manyMovingBarsFilledTogether_data();
    void manyMovingBarsFilledTogether();
    void movingBarsOfAnyHeight();
    void barInteriorsExact_data();
    void barInteriorsExact();
    void textsKeepTheirOwnFont();
    void samePixelsOnAnotherThread();
};

void TestStackedBarChart::bandsStackFirstSeriesOnTop()
{
    test::VirtualAnimator time;
    // 5,400 s in all: the axis top is two hours, so the bar reaches three quarters of the plot.
    StackedBarChart chart(time.animator, StackedBarChartData({series({3600}, red), series({1800}, blue)}, 0,
                                                             std::nullopt, {}, false, false));
    chart.resize(200, 240);
    const QImage image = grabView(chart, Appearance::light);
    const QRectF plot = stackedBarChartPlot(QRectF(chart.rect()), false, false);
    QCOMPARE(plot, QRectF(8, 32, 184, 208));
    const double top = plot.bottom() - 0.75 * plot.height(); // 84
    const int x = 100;
    const QColor upper = image.pixelColor(x, int(top) + 20);
    const QColor lower = image.pixelColor(x, int(plot.bottom()) - 20);
    QVERIFY2(upper.red() > 180 && upper.blue() < 80, qPrintable(upper.name()));
    QVERIFY2(lower.blue() > 180 && lower.red() < 80, qPrintable(lower.name()));
    // The band boundary lies at two thirds of the bar.
    const int boundary = int(top + 2.0 / 3 * 0.75 * plot.height());
    QVERIFY(image.pixelColor(x, boundary - 2).red() > 150);
    QVERIFY(image.pixelColor(x, boundary + 2).blue() > 150);
    // The background bar stands over the whole plot height, nothing above it.
    const QColor accent = ui::color(DSAccent(), &chart);
    QCOMPARE(checkPixels(image, {{"background top", QPoint(x, int(plot.top()) + 6), accent},
                                 {"background above bar", QPoint(x, int(top) - 10), accent}}),
             QString());
    QVERIFY(!colorsMatch(image.pixelColor(x, int(plot.top()) - 3), accent, 6));
}

void TestStackedBarChart::averageLineStandsAtTheAverage_data()
{
    QTest::addColumn<bool>("inMaskedCard");
    QTest::newRow("alone") << false;
    // Drawn through the card's painter, which puts the chart's origin elsewhere on the device.
    QTest::newRow("in a masked card") << true;
}

void TestStackedBarChart::averageLineStandsAtTheAverage()
{
    QFETCH(bool, inMaskedCard);
    test::VirtualAnimator time;
    // Average 2,700 s of a two-hour top: the line at 0.375 of the plot, over the empty day's background.
    QWidget card;
    card.resize(260, 400);
    auto* chart = new StackedBarChart(time.animator, StackedBarChartData({series({3600, 1800, 0}, red)}, 0,
                                                                         std::nullopt, {}, false, false));
    chart->setParent(inMaskedCard ? &card : nullptr);
    std::unique_ptr<StackedBarChart> alone(inMaskedCard ? nullptr : chart);
    chart->setGeometry(30, 80, 200, 240);
    if (inMaskedCard)
        ui::layer(&card)->setMask(ui::LayerMask::roundedRect(12));
    const QImage image = inMaskedCard ? grabView(card, Appearance::light).copy(chart->geometry())
                                      : grabView(*chart, Appearance::light);
    const QRectF plot = stackedBarChartPlot(QRectF(chart->rect()), false, false);
    const QRectF emptyDay = stackedBarChartSlot(plot, 2, 3, 4);
    const double expected = plot.bottom() - 2 - 0.375 * plot.height(); // the line frame's top
    const QColor line = ui::color(DSMutedForeground(), chart);
    // The dashes are 4 on, 4 off: look along a stretch of the empty day's column.
    const QRect band(int(emptyDay.left()) + 4, int(plot.top()), int(emptyDay.width()) - 8,
                     int(plot.height()));
    const std::optional<QPoint> found = findColor(image, band, line, 40);
    QVERIFY(found);
    QVERIFY2(std::abs(found->y() - (expected + 1.5)) <= 2.5, qPrintable(QString::number(found->y())));
}

void TestStackedBarChart::sheen_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<double>("topWhite");
    QTest::addColumn<double>("bottomWhite");
    QTest::newRow("light") << Appearance::light << 0.1 << 0.2;
    QTest::newRow("dark") << Appearance::dark << 0.2 << 0.4;
}

void TestStackedBarChart::sheen()
{
    QFETCH(Appearance, appearance);
    QFETCH(double, topWhite);
    QFETCH(double, bottomWhite);
    test::VirtualAnimator time;
    const ui::NamedColor black = ui::NamedColor::fixed(QColor(0, 0, 0));
    StackedBarChart chart(time.animator,
                          StackedBarChartData({series({3600}, black)}, 0, std::nullopt, {}, false, false));
    chart.resize(200, 240);
    const QImage image = grabView(chart, appearance);
    const QRectF plot = stackedBarChartPlot(QRectF(chart.rect()), false, false);
    const double top = plot.bottom() - 0.5 * plot.height();
    const auto over = [](const QColor& white, double opacity) {
        const int v = int(std::lround(white.red() * opacity));
        return QColor(v, v, v);
    };
    const QColor dsWhite = DSWhite().resolved(appearance == Appearance::dark);
    QCOMPARE(checkPixels(image,
                         {{"top", QPoint(100, int(top) + 1), over(Qt::white, topWhite)},
                          {"bottom", QPoint(100, int(plot.bottom()) - 1), over(dsWhite, bottomWhite)}},
                         4),
             QString());
}

void TestStackedBarChart::heightsMoveOnTheSpring_data()
{
    QTest::addColumn<bool>("animationOff");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation switched off") << true;
}

void TestStackedBarChart::heightsMoveOnTheSpring()
{
    QFETCH(bool, animationOff);
    test::VirtualAnimator time(animationOff);
    StackedBarChart chart(time.animator, StackedBarChartData({series({1800, 1800}, red)}, 0, std::nullopt));
    // First shown at its heights, without moving.
    QCOMPARE(chart.barScales(), (QList<double>{0.5, 0.5}));
    QCOMPARE(chart.averageFraction(), 0.5);
    // Now a two-hour top: 1,800 s is a quarter, 5,400 s three quarters; the average 3,000 s five twelfths.
    chart.setData(StackedBarChartData({series({1800, 5400, 1800}, red)}, 0, std::nullopt));
    QCOMPARE(chart.barScales(), (QList<double>{0.5, 0.5, 0.25}));
    const ui::Anim spring = ui::Anim::spring(0.5, 1.0);
    for (const double at : {0.1, 0.25}) {
        time.scheduler.advance(at == 0.1 ? 100ms : 150ms);
        const QList<double> scales = chart.barScales();
        // Frames come on the animator's ticks: the spring's progress within the last few of them.
        const double p = (scales.at(0) - 0.5) / (0.25 - 0.5);
        QVERIFY2(p >= spring.progress(at - 0.05) - 1e-6 && p <= spring.progress(at) + 1e-6,
                 qPrintable(QString::number(p)));
        // Both bars on the one spring, keyed by index.
        QVERIFY(std::abs(scales.at(1) - (0.5 + (0.75 - 0.5) * p)) < 1e-9);
        QCOMPARE(scales.at(2), 0.25); // a new bar stands at its height
        QVERIFY(std::abs(chart.averageFraction() - (0.5 + (5.0 / 12 - 0.5) * p)) < 1e-9);
    }
    time.scheduler.advance(3s);
    QCOMPARE(chart.barScales(), (QList<double>{0.25, 0.75, 0.25}));
    QCOMPARE(chart.averageFraction(), 5.0 / 12);
}

void TestStackedBarChart::xLabels_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<bool>("withPainter");
    QTest::newRow("labels and painter") << 3 << true;
    QTest::newRow("no labels") << 0 << true;
    QTest::newRow("no painter") << 3 << false;
}

void TestStackedBarChart::xLabels()
{
    QFETCH(int, labels);
    QFETCH(bool, withPainter);
    test::VirtualAnimator time;
    StackedBarChart chart(time.animator,
                          StackedBarChartData({series({600, 1200, 1800}, red)}, 0, std::nullopt));
    chart.resize(300, 200);
    QVariantList values;
    for (int i = 0; i < labels; ++i)
        values.append(QStringLiteral("day %1").arg(i));
    struct Call
    {
        int index;
        QVariant value;
        QRectF cell;
    };
    QList<Call> calls;
    chart.setXLabels(values, withPainter ? XLabelPainter([&](QPainter&, int index, const QVariant& value,
                                                             const QRectF& cell) {
                         calls.append({index, value, cell});
                     })
                                         : XLabelPainter());
    grabView(chart, Appearance::light);
    if (labels == 0 || !withPainter) {
        QVERIFY(calls.isEmpty());
        return;
    }
    QCOMPARE(calls.size(), labels);
    // Plot: 8 from the left, 48 kept at the right, 12 above, its height the chart's less 20 above the row.
    const QRectF plot(8, 12, 244, 168);
    for (int i = 0; i < labels; ++i) {
        QCOMPARE(calls.at(i).index, i);
        QCOMPARE(calls.at(i).value, values.at(i));
        QCOMPARE(calls.at(i).cell.top(), plot.bottom() + 4);
        QCOMPARE(calls.at(i).cell,
                 stackedBarChartSlot(QRectF(plot.left(), plot.bottom() + 4, plot.width(), 16), i, labels, 4));
    }
    QCOMPARE(calls.first().cell.left(), 8.0);
    QCOMPARE(calls.last().cell.right(), 252.0);
}

void TestStackedBarChart::barsHookWrapsTheBars()
{
    test::VirtualAnimator time;
    StackedBarChart chart(time.animator,
                          StackedBarChartData({series({3600}, red)}, 0, std::nullopt, {}, false, false));
    chart.resize(200, 240);
    const QColor plain = grabView(chart, Appearance::light).pixelColor(100, 200);
    int wrapped = 0;
    // A hook that draws the bars at half opacity, as a group would.
    chart.setBarsHook([&](QPainter& painter, const std::function<void()>& drawBars) {
        ++wrapped;
        painter.setOpacity(0.5);
        drawBars();
        painter.setOpacity(1);
    });
    const QImage image = grabView(chart, Appearance::light);
    QVERIFY(wrapped >= 1);
    const QColor inside = image.pixelColor(100, 200);
    // Half the bar over the light background bar.
    QVERIFY2(inside.green() - plain.green() > 40, qPrintable(inside.name() + plain.name()));
}

void TestStackedBarChart::screenshots_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<Appearance>("appearance");
    for (const int days : {7, 31, 365}) {
        QTest::addRow("%d light", days) << days << Appearance::light;
        QTest::addRow("%d dark", days) << days << Appearance::dark;
    }
}

void TestStackedBarChart::screenshots()
{
    QFETCH(int, days);
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    StackedBarChart chart(time.animator, StackedBarChartData(year(days), 0, std::nullopt));
    chart.resize(600, 240);
    QVariantList labels;
    for (int day = 0; day < days; ++day)
        labels.append(day);
    chart.setXLabels(labels, [](QPainter& painter, int index, const QVariant& value, const QRectF& cell) {
        if (index % 3 != 0)
            return;
        painter.setPen(Qt::gray);
        painter.drawText(cell.adjusted(-20, 0, 20, 0), Qt::AlignHCenter | Qt::AlignTop, value.toString());
    });
    const QImage image = grabView(chart, appearance);
    saveScreenshot(chart, QStringLiteral("bars-%1").arg(days));
    // The average line is drawn; the plot's first background bar is there.
    const QRectF plot = stackedBarChartPlot(QRectF(chart.rect()), true, true);
    const QRectF first = stackedBarChartSlot(plot, 0, days, 4);
    QVERIFY(coveredPixels(image) > 0);
    QVERIFY(first.width() > 0);
}

void TestStackedBarChart::keptLayerPaintsTheSame_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("heightFactor");
    QTest::addColumn<bool>("hook");
    QTest::newRow("7 bars standing") << 7 << 1.0 << false;
    QTest::newRow("7 bars moving") << 7 << 0.8 << false;
    QTest::newRow("31 bars standing under a hook") << 31 << 1.0 << true;
    QTest::newRow("365 bars standing") << 365 << 1.0 << false;
    QTest::newRow("365 bars moving") << 365 << 0.8 << false;
}

// The still parts kept as an image between frames give the pixels painting everything anew gives, in the
// first frame that keeps them and in the next that reuses them.
void TestStackedBarChart::keptLayerPaintsTheSame()
{
    QFETCH(int, days);
    QFETCH(double, heightFactor);
    QFETCH(bool, hook);
    const StackedBarChartData data(year(days), 0, std::nullopt);
    StackedBarChartFrame frame = frameAt(data, heightFactor);
    int hooked = 0;
    if (hook)
        frame.barsHook = [&hooked](QPainter&, const std::function<void()>& drawBars) {
            ++hooked;
            drawBars();
        };
    const QImage fresh = paintedChart(data, frame, nullptr);
    StackedBarChartLayerCache cache;
    const QImage first = paintedChart(data, frame, &cache);
    const QImage again = paintedChart(data, frame, &cache);
    // Only text edges differ, by a few steps: glyphs blend over a transparent layer a little differently from
    // over the chart's own pixels.
    QVERIFY2(largestDifference(fresh, first) <= 8,
             qPrintable(QString::number(largestDifference(fresh, first))));
    QCOMPARE(largestDifference(first, again), 0);
    if (hook)
        QCOMPARE(hooked, 3); // the hook sees every bar in every frame
}

void TestStackedBarChart::keptLayerOfManyBarsWithinEdgeSteps_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("alike"); // every day's figures the same
    QTest::newRow("a year at 2") << 365 << 2.0 << false << false;
    QTest::newRow("a year at 2, dark") << 365 << 2.0 << true << false;
    QTest::newRow("a year at 1.5") << 365 << 1.5 << false << false;
    QTest::newRow("a year at 3, rounded") << 365 << 3.0 << false << false;
    QTest::newRow("a year of alike days") << 365 << 2.0 << false << true;
    QTest::newRow("200 days at 1") << 200 << 1.0 << true << false;
    QTest::newRow("31 days at 2, rounded") << 31 << 2.0 << false << false;
}

// The kept layer of many standing bars writes their backgrounds and fills their bars together: without any
// text to tell apart, it gives the pixels painting each bar by itself gives but for a step or two on edges,
// whatever the days' figures, and the same again in the next frame.
void TestStackedBarChart::keptLayerOfManyBarsWithinEdgeSteps()
{
    QFETCH(int, days);
    QFETCH(double, ratio);
    QFETCH(bool, dark);
    QFETCH(bool, alike);
    QList<Series> figures = year(days);
    if (alike)
        for (Series& one : figures)
            one.data.fill(one.data.value(3, 600));
    const StackedBarChartData data(figures, 0, std::nullopt, {}, false);
    StackedBarChartFrame frame = frameAt(data, 1.0);
    frame.dark = dark;
    frame.xLabels.clear();
    const StackedBarChartTexts texts = StackedBarChartTexts::layOut(data);
    const auto painted = [&](StackedBarChartLayerCache* kept) {
        QImage image(int(std::ceil(600 * ratio)), int(std::ceil(240 * ratio)),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(dark ? Qt::black : Qt::white);
        QPainter painter(&image);
        paintStackedBarChart(painter, QRectF(0, 0, 600, 240), data, texts, frame, kept);
        return image;
    };
    StackedBarChartLayerCache cache;
    const QImage fresh = painted(nullptr);
    const QImage first = painted(&cache);
    const int difference = largestDifference(fresh, first);
    QVERIFY2(difference <= 3, qPrintable(QString::number(difference)));
    QCOMPARE(largestDifference(first, painted(&cache)), 0);
}

void TestStackedBarChart::manyMovingBarsFilledTogether_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<bool>("dark");
    QTest::newRow("a year at 2") << 365 << 2.0 << QPointF(0.3, 0.7) << false;
    QTest::newRow("a year at 2, dark") << 365 << 2.0 << QPointF(0.3, 0.7) << true;
    QTest::newRow("200 days at 1") << 200 << 1.0 << QPointF(0.5, 0.25) << false;
    QTest::newRow("a year at 1.5") << 365 << 1.5 << QPointF(0.1, 0.9) << false;
    QTest::newRow("a year at 3, rounded one by one") << 365 << 3.0 << QPointF(0.6, 0.2) << true;
}

// Hundreds of moving bars are filled together from the colours their gradients give each row: the bars come
// out as filling each with its gradient makes them, frame after frame. Drawn off whole pixels, so that the
// still parts are painted directly and only the bars can differ.
void TestStackedBarChart::manyMovingBarsFilledTogether()
{
    QFETCH(int, days);
    QFETCH(double, ratio);
    QFETCH(QPointF, origin);
    QFETCH(bool, dark);
    const StackedBarChartData data(year(days), 0, std::nullopt);
    const StackedBarChartTexts texts = StackedBarChartTexts::layOut(data);
    StackedBarChartLayerCache cache;
    const auto painted = [&](double heightFactor, StackedBarChartLayerCache* kept) {
        StackedBarChartFrame frame = frameAt(data, heightFactor);
        frame.dark = dark;
        QImage image(int(std::ceil(610 * ratio)), int(std::ceil(250 * ratio)),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(dark ? Qt::black : Qt::white);
        QPainter painter(&image);
        paintStackedBarChart(painter, QRectF(origin, QSizeF(600, 240)), data, texts, frame, kept);
        return image;
    };
    for (const double heightFactor : {0.3, 0.77, 0.9}) {
        const int difference =
            largestDifference(painted(heightFactor, nullptr), painted(heightFactor, &cache));
        // Edge pixels may differ by a step or two: the engine measures how much of them a bar covers its own
        // way.
        QVERIFY2(difference <= 3, qPrintable(QString::number(difference)));
    }
}

// Heights no spring gives (endless, not a number, far past the plot, below it) paint as the engine paints
// them one by one, and nothing is read or written past an image.
void TestStackedBarChart::movingBarsOfAnyHeight()
{
    const StackedBarChartData data(year(365), 0, std::nullopt);
    StackedBarChartFrame frame = frameAt(data, 0.8);
    const QList<double> odd{std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            1e9,
                            -1,
                            2.5,
                            1e-9};
    for (qsizetype i = 0; i < odd.size(); ++i)
        frame.barScales[i * 50] = odd[i];
    StackedBarChartLayerCache cache;
    const int difference =
        largestDifference(paintedChart(data, frame, nullptr), paintedChart(data, frame, &cache));
    QVERIFY2(difference <= 8, qPrintable(QString::number(difference)));
}

void TestStackedBarChart::barInteriorsExact_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("heightFactor");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<bool>("dark");
    QTest::newRow("a year standing at 2") << 365 << 2.0 << 1.0 << QPointF(0, 0) << false;
    QTest::newRow("a year standing at 2, dark") << 365 << 2.0 << 1.0 << QPointF(0, 0) << true;
    QTest::newRow("a year moving at 2") << 365 << 2.0 << 0.77 << QPointF(0.3, 0.7) << false;
    QTest::newRow("200 days standing at 1.5") << 200 << 1.5 << 1.0 << QPointF(0, 0) << false;
    QTest::newRow("120 days moving at 1, dark") << 120 << 1.0 << 0.4 << QPointF(0.5, 0.25) << true;
}

// Wherever a bar covers whole device pixels, filling many bars together gives the very colours the engine
// gives filling each bar with its gradient: only pixels on a bar's edges may differ.
void TestStackedBarChart::barInteriorsExact()
{
    QFETCH(int, days);
    QFETCH(double, ratio);
    QFETCH(double, heightFactor);
    QFETCH(QPointF, origin);
    QFETCH(bool, dark);
    const StackedBarChartData data(year(days), 0, std::nullopt);
    const StackedBarChartTexts texts = StackedBarChartTexts::layOut(data);
    StackedBarChartFrame frame = frameAt(data, heightFactor);
    frame.dark = dark;
    const QRectF bounds(origin, QSizeF(600, 240));
    const auto painted = [&](StackedBarChartLayerCache* kept) {
        QImage image(int(std::ceil(610 * ratio)), int(std::ceil(250 * ratio)),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(dark ? Qt::black : Qt::white);
        QPainter painter(&image);
        paintStackedBarChart(painter, bounds, data, texts, frame, kept);
        return image;
    };
    StackedBarChartLayerCache cache;
    const QImage one = painted(nullptr);
    const QImage together = painted(&cache);
    const QRectF plot = stackedBarChartPlot(bounds, data.renderYLabel(), true);
    int compared = 0;
    for (int i = 0; i < days; ++i) {
        const QRectF slot = stackedBarChartSlot(plot, i, days, frame.spacing);
        const double height = plot.height() * frame.barScales.at(i);
        const QRectF bar(slot.left() * ratio, (plot.bottom() - height) * ratio, slot.width() * ratio,
                         height * ratio);
        // The engine takes a bar's first and last whole rows for edges at times, and covers them a step less.
        for (int y = int(std::ceil(bar.top())) + 1; y + 2 <= bar.bottom(); ++y) {
            for (int x = int(std::ceil(bar.left())); x + 1 <= bar.right(); ++x) {
                if (one.pixel(x, y) != together.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("bar %1, pixel (%2, %3): %4 instead of %5")
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(together.pixel(x, y), 8, 16)
                                         .arg(one.pixel(x, y), 8, 16)));
                ++compared;
            }
        }
    }
    QVERIFY2(compared > days * 20, qPrintable(QString::number(compared)));
}

void TestStackedBarChart::newFiguresReplaceTheKeptLayer()
{
    test::VirtualAnimator time;
    StackedBarChart chart(time.animator, StackedBarChartData(year(7), 0, std::nullopt));
    chart.resize(600, 240);
    const auto labels = [](QPainter& painter, int index, const QVariant& value, const QRectF& cell) {
        painter.setPen(Qt::gray);
        painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, QString::number(index) + value.toString());
    };
    chart.setXLabels({1, 2, 3, 4, 5, 6, 7}, labels);
    grabView(chart, Appearance::light);
    const QList<Series> other = year(9).mid(2, 3);
    chart.setData(StackedBarChartData(other, 0, std::nullopt));
    chart.setXLabels({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, labels);
    time.scheduler.advance(3s);
    const QImage shown = grabView(chart, Appearance::light);

    StackedBarChart fresh(time.animator, StackedBarChartData(other, 0, std::nullopt));
    fresh.resize(600, 240);
    fresh.setXLabels({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, labels);
    QCOMPARE(largestDifference(shown, grabView(fresh, Appearance::light)), 0);
    // And the appearance is part of what the layer is kept for.
    QCOMPARE(largestDifference(grabView(chart, Appearance::dark), grabView(fresh, Appearance::dark)), 0);
}

// Bar and axis texts are laid out once in the chart's 8-point bold font and drawn in it, whatever font the
// painter comes with, which the chart leaves as it found it.
void TestStackedBarChart::textsKeepTheirOwnFont()
{
    const StackedBarChartData data(year(7), 0, std::nullopt);
    StackedBarChartFrame frame = frameAt(data, 1.0);
    frame.xLabels.clear();
    const StackedBarChartTexts texts = StackedBarChartTexts::layOut(data);
    const QSizeF titleSize = texts.barTitles.first().size();
    const QSizeF guideSize = texts.guideLabels.first().size();

    QFont large;
    large.setPixelSize(30);
    QImage image(600, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(large);
    paintStackedBarChart(painter, QRectF(0, 0, 600, 240), data, texts, frame);
    QCOMPARE(painter.font(), large);
    painter.end();
    QCOMPARE(texts.barTitles.first().size(), titleSize);
    QCOMPARE(texts.guideLabels.first().size(), guideSize);

    QFont small;
    small.setPixelSize(5);
    QCOMPARE(largestDifference(paintedChart(data, frame, nullptr, large),
                               paintedChart(data, frame, nullptr, small)),
             0);
}

// Off the GUI thread the dotted lines are stroked each time instead of coming from the pixmap cache; both
// give the same chart.
void TestStackedBarChart::samePixelsOnAnotherThread()
{
    const StackedBarChartData data(year(31), 0, std::nullopt);
    StackedBarChartFrame frame = frameAt(data, 1.0);
    frame.xLabels.clear();
    const QImage here = paintedChart(data, frame, nullptr);
    QImage there;
    std::thread worker([&] { there = paintedChart(data, frame, nullptr); });
    worker.join();
    QVERIFY2(largestDifference(here, there) <= 1,
             qPrintable(QString::number(largestDifference(here, there))));
}

QTEST_MAIN(TestStackedBarChart)
#include "test_stackedbarchart.moc"
