/*
 * Checks the pie chart, alone and inside its container, by drawing it off screen and comparing
 * chosen pixels with colours worked out here. Most tests set a size, render through chartPixels,
 * place their sample points by angle with at, and build the expected colour from washAt laid over
 * a slice colour with over. Those helpers assume a container 120 high, so the tests that use
 * washAt resize to that height first. Two further tests compare whole pictures or count paint
 * calls, to show that a kept picture looks like a freshly painted one and is kept only within
 * certain sizes.
 */
#include "app/analytics/charts/OverlayGradient.h"
#include "app/analytics/charts/PieChartGeometry.h"
#include "app/design/Palette.h"
#include "gui/analytics/ChartLayer.h"
#include "gui/analytics/PieChart.h"
#include "gui/analytics/PieChartContainer.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <numbers>

using namespace kairu;
using ui::Appearance;

// QTest stores column values through the meta-type system, and the data tables below have
// Appearance columns. The macro specialises a global template, so it stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// The view alone in an appearance, over nothing: no window background, so every alpha shows.
QImage chartPixels(QWidget& view, Appearance appearance)
{
    // The appearance has to be forced before rendering, since colours are resolved while the view
    // paints.
    ui::Theme::forceAppearance(&view, appearance);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the transparent checks and the
    // covered pixel counts would read leftovers.
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The three are opaque and each is led by a different channel, so a slice in the wrong place
// cannot pass within the small tolerances used below.
const QColor red(220, 40, 40);
const QColor green(40, 180, 60);
const QColor blue(40, 60, 220);

// The ratio also sets the third field, so the two stay in proportion: 0.5 gives 1800 and 0.
ProgressChart row(const QString& id, const QColor& color, double ratio)
{
    return ProgressChart{id, id, ratio * 3600, color, ratio, 0};
}

// A straight colour at `t` of the way down a two-stop gradient, mixed as the painter mixes it.
QColor mix(const QColor& top, const QColor& bottom, double t)
{
    // Channels are weighted by alpha before mixing and divided by the mixed alpha afterwards.
    // Halfway from white at alpha 0.1 to black at alpha 0.3, the alpha is 0.2 and the weighted
    // channel 0.05, which gives 0.25; mixing the straight colours would give 0.5.
    const auto premultiplied = [](const QColor& c, double channel) { return channel * c.alphaF(); };
    const double alpha = top.alphaF() + (bottom.alphaF() - top.alphaF()) * t;
    const auto channel = [&](double a, double b) {
        const double p = premultiplied(top, a) + (premultiplied(bottom, b) - premultiplied(top, a)) * t;
        // Where both ends are fully transparent there is no colour to recover, and the test avoids
        // dividing by zero.
        return alpha > 0 ? p / alpha : 0;
    };
    return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())),
                            float(channel(top.greenF(), bottom.greenF())),
                            float(channel(top.blueF(), bottom.blueF())), float(alpha));
}

// Source-over blending on straight colours: the lower colour counts only for what the upper one
// lets through. Black at alpha 0.2 over an opaque channel of 220 gives 0 * 0.2 + 220 * 0.8 = 176.
// At least one of the two must have some alpha, as the sum is the divisor.
QColor over(const QColor& top, const QColor& under)
{
    const double a = top.alphaF();
    const double b = under.alphaF() * (1 - a);
    const double alpha = a + b;
    const auto channel = [&](double t, double u) { return (t * a + u * b) / alpha; };
    return QColor::fromRgbF(float(channel(top.redF(), under.redF())),
                            float(channel(top.greenF(), under.greenF())),
                            float(channel(top.blueF(), under.blueF())), float(alpha));
}

// The wash of the container's circle at row `y`, as resolved in `shown` for a `wash` appearance.
QColor washAt(int y, Appearance wash, Appearance shown)
{
    // The two appearances play separate parts: `wash` picks which gradient is used, `shown` picks
    // how its colours resolve. They differ when a container is given a scheme other than the
    // appearance around it.
    const OverlayGradient& gradient = wash == Appearance::dark ? gradOverlayDark() : gradOverlayLight();
    const bool dark = shown == Appearance::dark;
    // The half takes the colour at the middle of the pixel row, and 120 is the circle's full
    // height. Row 60 lies at 60.5 / 120, or about 0.504 of the way down.
    return mix(gradient.top.resolved(dark), gradient.bottom.resolved(dark), (y + 0.5) / 120);
}

// A point `radius` from `centre` in the direction `degrees` clockwise from 12 o'clock.
QPoint at(QPointF centre, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    // Sine goes to x and negated cosine to y because y grows downwards and 0 degrees points up.
    // From (150, 50) with radius 30, 120 degrees gives (175.98, 65), rounded to (176, 65).
    return (centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians))).toPoint();
}

// Like checkPixels, on the premultiplied channels, which keep their precision where the alpha is low.
QString checkPremultiplied(const QImage& image, const QList<PixelCheck>& checks, int tolerance)
{
    QStringList failures;
    for (const PixelCheck& check : checks) {
        // For this image format pixel() returns the stored premultiplied word, while pixelColor()
        // would divide the alpha out again. At alpha 26 one stored step is about 10 steps of
        // straight colour, far beyond a tolerance of 3, so the expected colour is premultiplied
        // instead.
        const QRgb actual = image.pixel(check.at);
        const QRgb expected = qPremultiply(check.expected.rgba());
        if (std::abs(qAlpha(actual) - qAlpha(expected)) > tolerance ||
            std::abs(qRed(actual) - qRed(expected)) > tolerance ||
            std::abs(qGreen(actual) - qGreen(expected)) > tolerance ||
            std::abs(qBlue(actual) - qBlue(expected)) > tolerance)
            failures.append(QStringLiteral("%1: %2, expected %3 (premultiplied)")
                                .arg(check.name, QString::number(actual, 16), QString::number(expected, 16)));
    }
    // All failures are gathered before returning, so one run reports every wrong point; an empty
    // string means that all of them matched.
    return failures.join(u'\n');
}

// The largest difference of any channel between two images of one size, or 256 when their sizes differ.
int largestDifference(const QImage& a, const QImage& b)
{
    // Channels differ by 255 at most, so 256 fails whatever limit the caller sets.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// A picture 120 by 90 points at `ratio`, painted by `paint` moved by `offset`.
template <typename Paint> QImage pictureAt(double ratio, QPointF offset, Paint paint)
{
    // The image is sized in device pixels, 240 by 180 at ratio 2, while the painter works in
    // points once the ratio is set. The offset is in points too, so 0.25 at ratio 2 moves the
    // picture by half a device pixel.
    QImage image((QSizeF(120, 90) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(offset);
    paint(painter);
    return image;
}

} // namespace

// QTest runs initTestCase once before the others, and calls each slot that has a `_data` partner
// once for every row of that table. QFETCH looks columns up by name and type, so both must agree
// with the table.
class TestPieChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // Slices from 3 o'clock, clockwise, in the largest circle the area holds.
    void pieStartsAtThreeAndRunsClockwise()
    {
        PainterWarnings warnings;
        PieChart pie({{red, 1}, {green, 1}, {blue, 1}});
        pie.resize(300, 100);
        const QImage image = chartPixels(pie, Appearance::light);
        const QPointF centre(150, 50);
        // Three equal values take 120 degrees each. Counted from 12 o'clock, the first runs from
        // 90 to 210, the second from 210 to 330 and the third from 330 over the top to 90. The
        // circle is 100 across, limited by the height, and spans x 100 to 200, so 98 is outside
        // and 103 inside.
        QCOMPARE(checkPixels(image, {{"4 o'clock: first", at(centre, 30, 120), red},
                                     {"9 o'clock: second", at(centre, 30, 270), green},
                                     {"12 o'clock: third", at(centre, 30, 0), blue},
                                     {"1 o'clock: third", at(centre, 30, 30), blue},
                                     {"left of the circle", QPoint(98, 50), Qt::transparent},
                                     {"inside its left edge", QPoint(103, 50), green}}),
                 QString());
        QCOMPARE(warnings.take(), QStringList());
    }

    void oneValueFillsTheDisc()
    {
        PieChart pie({{red, 0.3}});
        pie.resize(100, 100);
        const QImage image = chartPixels(pie, Appearance::light);
        // The disc's area, to within its antialiased edge.
        const double disc = std::numbers::pi * 50 * 50;
        // The area is about 7854 pixels, and the allowance of about 314 is one pixel all along the
        // circumference, because partly covered edge pixels count as well.
        QVERIFY(std::abs(coveredPixels(image) - disc) < 2 * std::numbers::pi * 50);
        // The two points lie just below and just above 3 o'clock, where the single slice begins
        // and ends, so a gap at the seam would show.
        QCOMPARE(checkPixels(image, {{"3 o'clock", QPoint(95, 50), red}, {"2:59", QPoint(95, 48), red}}),
                 QString());
    }

    void nothingToDrawKeepsItsSpace_data()
    {
        QTest::addColumn<QList<PieChartPair>>("pairs");
        QTest::newRow("empty") << QList<PieChartPair>{};
        QTest::newRow("all zero") << QList<PieChartPair>{{red, 0}, {blue, 0}};
        // Dividing by the total alone would not catch this row: -1 out of -1 is a share of 1, a
        // full disc.
        QTest::newRow("negative total") << QList<PieChartPair>{{red, -1}};
    }
    void nothingToDrawKeepsItsSpace()
    {
        QFETCH(QList<PieChartPair>, pairs);
        PieChart pie(pairs);
        pie.resize(80, 80);
        QVERIFY(pie.slices().isEmpty());
        QCOMPARE(coveredPixels(chartPixels(pie, Appearance::light)), 0);
        QCOMPARE(pie.size(), QSize(80, 80));
    }

    // The wash's strength follows the appearance, or the scheme the container is given.
    void washAlpha_data()
    {
        QTest::addColumn<Appearance>("shown");
        QTest::addColumn<std::optional<Appearance>>("scheme");
        QTest::addColumn<Appearance>("wash");
        QTest::addColumn<int>("topAlpha");
        QTest::addColumn<int>("bottomAlpha");
        // Alphas are in steps of 255, so 26 and 51 stand for a tenth and a fifth.
        QTest::newRow("light") << Appearance::light << std::optional<Appearance>() << Appearance::light << 26
                               << 51;
        QTest::newRow("dark") << Appearance::dark << std::optional<Appearance>() << Appearance::dark << 51
                              << 102;
        QTest::newRow("dark scheme, light around")
            << Appearance::light << std::optional<Appearance>(Appearance::dark) << Appearance::dark << 51
            << 102;
    }
    void washAlpha()
    {
        QFETCH(Appearance, shown);
        QFETCH(std::optional<Appearance>, scheme);
        QFETCH(Appearance, wash);
        QFETCH(int, topAlpha);
        QFETCH(int, bottomAlpha);
        // Rows whose ratios are all zero: no slices, so the wash alone shows.
        PieChartContainer container({row("a", red, 0), row("b", blue, 0)}, scheme);
        container.resize(400, 120);
        const QImage image = chartPixels(container, shown);
        // Rows 2 and 117 are just inside the circle, clear of its softened rim. They lie about
        // 0.02 and 0.98 of the way down, so their alphas are within about a step of the gradient's
        // ends and the allowance of 4 suffices.
        const QColor top = image.pixelColor(200, 2);
        const QColor bottom = image.pixelColor(200, 117);
        QVERIFY2(std::abs(top.alpha() - topAlpha) <= 4, qPrintable(top.name(QColor::HexArgb)));
        QVERIFY2(std::abs(bottom.alpha() - bottomAlpha) <= 4, qPrintable(bottom.name(QColor::HexArgb)));
        QCOMPARE(checkPremultiplied(image,
                                    {{"near the top", QPoint(200, 10), washAt(10, wash, shown)},
                                     {"centre", QPoint(200, 60), washAt(60, wash, shown)},
                                     {"near the bottom", QPoint(200, 110), washAt(110, wash, shown)},
                                     {"outside the circle", QPoint(100, 60), Qt::transparent}},
                                    3),
                 QString());
        saveScreenshot(container, QStringLiteral("wash-alone"));
    }

    void noRowsShowTheGreyDisc_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::light;
        QTest::newRow("dark") << Appearance::dark;
    }
    void noRowsShowTheGreyDisc()
    {
        QFETCH(Appearance, appearance);
        // An empty list is not the same as rows with zero ratios: here a disc is drawn beneath the
        // wash, while the zero rows in washAlpha leave the wash alone.
        PieChartContainer container({});
        container.resize(400, 120);
        // washAt divides by 120, so the expected colours hold only if the container really took
        // this height.
        QCOMPARE(container.height(), 120);
        const QImage image = chartPixels(container, appearance);
        const QColor disc = DSHighlight().resolved(appearance == Appearance::dark);
        // The circle is centred at x 200 and spans 140 to 260, so 138 and 262 lie two pixels
        // beyond its sides.
        QCOMPARE(checkPixels(
                     image,
                     {{"centre", QPoint(200, 60), over(washAt(60, appearance, appearance), disc)},
                      {"near the bottom", QPoint(200, 112), over(washAt(112, appearance, appearance), disc)},
                      {"left of the circle", QPoint(138, 60), Qt::transparent},
                      {"right of the circle", QPoint(262, 60), Qt::transparent}},
                     3),
                 QString());
        saveScreenshot(container, QStringLiteral("no-rows"));
    }

    // Turned a quarter back: the first slice runs from 12 to 6 o'clock on the right.
    void slicesStartAtTwelve_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::light;
        QTest::newRow("dark") << Appearance::dark;
    }
    void slicesStartAtTwelve()
    {
        QFETCH(Appearance, appearance);
        PainterWarnings warnings;
        PieChartContainer container({row("a", red, 0.5), row("b", green, 0.25), row("c", blue, 0.25)},
                                    std::nullopt);
        container.resize(400, 120);
        const QImage image = chartPixels(container, appearance);
        const QPointF centre(200, 60);
        QList<PixelCheck> checks;
        // The ratios 0.5, 0.25 and 0.25 end at 180, 270 and 360 degrees. Each slice is sampled at
        // two angles away from its borders, where neighbouring colours would blend.
        for (const auto& [name, degrees, color] :
             {std::tuple{"1 o'clock", 30.0, red}, std::tuple{"5 o'clock", 150.0, red},
              std::tuple{"7 o'clock", 210.0, green}, std::tuple{"8 o'clock", 240.0, green},
              std::tuple{"10 o'clock", 300.0, blue}, std::tuple{"11 o'clock", 330.0, blue}}) {
            const QPoint p = at(centre, 40, degrees);
            // The wash changes from row to row, so each expected colour uses the row of its own
            // point: 1 o'clock falls on row 25, about 0.21 of the way down.
            checks.append({QString::fromLatin1(name), p, over(washAt(p.y(), appearance, appearance), color)});
        }
        QCOMPARE(checkPixels(image, checks, 3), QString());
        QCOMPARE(warnings.take(), QStringList());
        saveScreenshot(container, QStringLiteral("three-rows"));
    }

    // The kept picture is the painted one, and is painted again when the appearance changes.
    void keptPictureFollowsTheAppearance()
    {
        PieChartContainer container({row("a", red, 0.5), row("b", blue, 0.5)});
        container.resize(300, 120);
        const QImage light = chartPixels(container, Appearance::light);
        const QImage dark = chartPixels(container, Appearance::dark);
        // Going back to light must give the first image exactly; a dark picture still kept from
        // the call before would fail here.
        QCOMPARE(chartPixels(container, Appearance::light), light);

        QImage direct(container.size(), QImage::Format_ARGB32_Premultiplied);
        direct.fill(Qt::transparent);
        QPainter painter(&direct);
        // Paints the container's slices in the same area and with the same turn but without the
        // wash, which gives the bare colour to lay the wash over.
        paintPieChart(painter, PieChartContainerLayout::area(300), container.slices(),
                      PieChartContainerLayout::turnDegrees);
        painter.end();
        const QPoint low(150, 110);
        // The point is right beside the seam of the two halves at 6 o'clock, so its colour is read
        // from the direct painting rather than assumed to be red or blue. Full alpha shows that it
        // is inside the disc.
        QCOMPARE(direct.pixelColor(low).alpha(), 255);
        for (const auto& [appearance, picture] :
             {std::pair{Appearance::light, light}, std::pair{Appearance::dark, dark}})
            QCOMPARE(checkPixels(picture,
                                 {{"slice under the wash", low,
                                   over(washAt(low.y(), appearance, appearance), direct.pixelColor(low))}},
                                 3),
                     QString());
    }

    // At any pixel ratio and offset a repaint shows what painting would: from the kept picture where its
    // pixels land on the device's, painted afresh where they would not.
    void keptPictureMatchesPainting_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("ratio 1") << 1.0 << QPointF(0, 0);
        // Moving by (3, 2) points at ratio 2 is (6, 4) whole device pixels, so the picture still
        // fits the device's grid; the last row moves by 0.25 * 2 = 0.5 pixel and does not.
        QTest::newRow("ratio 2, moved") << 2.0 << QPointF(3, 2);
        QTest::newRow("ratio 1.5") << 1.5 << QPointF(0, 0);
        QTest::newRow("half a pixel over") << 2.0 << QPointF(0.25, 0);
    }
    void keptPictureMatchesPainting()
    {
        QFETCH(double, ratio);
        QFETCH(QPointF, offset);
        PieChart pie({{red, 3}, {green, 2}, {blue, 1}});
        pie.resize(100, 80);
        const auto viaWidget = [&](QPainter& painter) {
            pie.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        };
        const QImage direct = pictureAt(ratio, offset, [&](QPainter& painter) {
            paintPieChart(painter, QRectF(0, 0, 100, 80), pie.slices());
        });
        // Two blank images would also be equal, so the reference must have drawn something.
        QVERIFY(coveredPixels(direct) > 0);
        // The same pie is rendered twice because the first pass has nothing kept yet. One step per
        // channel is allowed for rounding.
        QVERIFY(largestDifference(pictureAt(ratio, offset, viaWidget), direct) <= 1);
        QVERIFY(largestDifference(pictureAt(ratio, offset, viaWidget), direct) <= 1); // now from the kept one
    }

    // Nothing is kept of a picture too small to show or too large to be worth its memory.
    void layerKeepsOnlyWhatPays_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("paintedDirectly");
        QTest::newRow("under a pixel") << QSizeF(0.2, 0.4) << 0;
        QTest::newRow("chart size") << QSizeF(300, 120) << 0;
        // At four bytes a pixel this size would take 80 MB, against 144 kB for the 300 by 120
        // chart. The expected 2 means that both frames were painted directly.
        QTest::newRow("larger than any screen") << QSizeF(5000, 4000) << 2;
    }
    void layerKeepsOnlyWhatPays()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, paintedDirectly);
        PainterWarnings warnings;
        QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        ChartLayer layer;
        int direct = 0;
        for (int frame = 0; frame < 2; ++frame)
            layer.paint(painter, QRectF(QPointF(), size), 0, [&](QPainter& p) {
                // Adds one only when the callback gets the target's own painter. A callback run
                // with another painter, or not run at all, leaves the count alone, so 0 covers
                // both the kept picture and the one too small to show. The target's pixels are not
                // read.
                direct += &p == &painter;
                p.fillRect(QRectF(QPointF(), size), Qt::red);
            });
        QCOMPARE(direct, paintedDirectly);
        QCOMPARE(warnings.take(), QStringList());
    }

    // Kept clear of the sides: in a narrow container the circle shrinks to the width left.
    void narrowContainerKeepsItsPadding()
    {
        PieChartContainer container({row("a", red, 1)});
        container.resize(100, 120);
        const QImage image = chartPixels(container, Appearance::light);
        // The circle is centred at (50, 60). With its left edge between x 15 and 18 its radius is
        // 32 to 35, so its top is at row 25 or lower and row 24 stays empty. A circle of the full
        // height, with radius 60, would cover all three points.
        QCOMPARE(checkPixels(image,
                             {{"left padding", QPoint(15, 60), Qt::transparent},
                              {"inside the left edge", QPoint(18, 60),
                               over(washAt(60, Appearance::light, Appearance::light), red)},
                              {"above the circle", QPoint(50, 24), Qt::transparent}},
                             3),
                 QString());
    }
};

// Supplies main, which sets up the application object and runs the slots. The moc output is
// included below because a Q_OBJECT class declared in a source file needs its meta-object code
// compiled along with it.
QTEST_MAIN(TestPieChart)
#include "test_piechart.moc"
