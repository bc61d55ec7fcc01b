/*
 * Checks the striped background from its numbers to its pixels, along with two gradients. The
 * geometry is tested first without painting: how many bars there are, how large they are, and
 * whether the turned row still covers the view. Later tests paint the stripes and look for bar and
 * background colours at places worked out from that geometry, and one of them paints while the
 * shared thread pool is busy. The gradients are resolved for both appearances and compared by end
 * points and stops.
 */
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/Gradients.h"
#include "gui/design/Stripes.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"
#include "support/BusySharedPool.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;
using ui::Appearance;

namespace {

// Red is the background and blue the bars, two colours that the pixel checks cannot confuse.
StripesConfig config(qreal barWidth, qreal barSpacing, double degrees = 45)
{
    return {ui::NamedColor::fixed(Qt::red), ui::NamedColor::fixed(Qt::blue), degrees, barWidth, barSpacing};
}

// The day calendar's projected timer block: white bars at a tenth over the accent, in a rounded block.
Stripes* projectedBlock(const ui::NamedColor& background)
{
    auto* block =
        new Stripes(StripesConfig{background, ui::NamedColor::fixed(QColor(255, 255, 255, 26)), 45, 4, 4});
    block->setFixedSize(160, 60);
    ui::layer(block)->setMask(ui::LayerMask::roundedRect(CONSTANT::CORNER_RADIUS::CAL));
    return block;
}

class GradientSwatches final : public QWidget
{
public:
    GradientSwatches() { resize(220, 100); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF left(0, 0, 100, 100);
        const QRectF right(120, 0, 100, 100);
        // Each gradient is resolved for the rectangle it fills, because its start and end are
        // points in the widget's coordinates and not fractions of the shape.
        painter.fillRect(left, resolved(BGGradCal(), left, this));
        painter.fillRect(right, resolved(grayGradient(), right, this));
    }
};

} // namespace

class TestStripes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void layout_data();
    void layout();
    void barsTurnWithTheAngle_data();
    void barsTurnWithTheAngle();
    void uprightBarsPaintedAcross();
    void tallBlocksLeaveTheSharedPoolAlone_data();
    void tallBlocksLeaveTheSharedPoolAlone();
    void gradientsFollowTheAppearance_data();
    void gradientsFollowTheAppearance();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestStripes::layout_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("barWidth");
    QTest::addColumn<qreal>("barSpacing");
    QTest::addColumn<qreal>("longerSide");
    QTest::addColumn<int>("barCount");
    QTest::addColumn<QSizeF>("barSize");
    QTest::addColumn<QPointF>("offset");
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    constexpr qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    // The count is twice the longer side over width plus spacing: 2 × 100 / (4 + 4) = 25. A bar is
    // twice the longer side in length, and the offset is minus half that side in both directions.
    QTest::newRow("wide frame") << QSizeF(100, 40) << 4.0 << 4.0 << 100.0 << 25 << QSizeF(4, 200)
                                << QPointF(-50, -50);
    QTest::newRow("tall frame") << QSizeF(30, 90) << 3.0 << 2.0 << 90.0 << 36 << QSizeF(3, 180)
                                << QPointF(-45, -45);
    // 2 × 50 / 7 is about 14.3, so 14 bars remain.
    QTest::newRow("count cut toward zero")
        << QSizeF(50, 50) << 4.0 << 3.0 << 50.0 << 14 << QSizeF(4, 100) << QPointF(-25, -25);
    // 2 × 3 / 8 is 0.75, which leaves no bar, yet the longer side is still reported.
    QTest::newRow("too small for a bar")
        << QSizeF(3, 3) << 4.0 << 4.0 << 3.0 << 0 << QSizeF(4, 6) << QPointF(-1.5, -1.5);
    // This row and the next three hold input that gives no usable step or side: a step of 0, a
    // step of 2 − 4 = −2, an infinite width and a bar width that is not a number. The longer side
    // is then 0 as well as the count.
    QTest::newRow("no width and spacing")
        << QSizeF(100, 40) << 0.0 << 0.0 << 0.0 << 0 << QSizeF() << QPointF();
    QTest::newRow("negative spacing") << QSizeF(100, 40) << 2.0 << -4.0 << 0.0 << 0 << QSizeF() << QPointF();
    QTest::newRow("unbounded frame") << QSizeF(inf, 40) << 4.0 << 4.0 << 0.0 << 0 << QSizeF() << QPointF();
    QTest::newRow("bar width not a number")
        << QSizeF(100, 40) << nan << 4.0 << 0.0 << 0 << QSizeF() << QPointF();
    // 2 × 100 / 2e-12 is 1e14, far beyond what an int holds, so the count has to be 0 and not the
    // result of an overflowing conversion. The side itself is valid and stays 100.
    QTest::newRow("more bars than can be counted")
        << QSizeF(100, 100) << 1e-12 << 1e-12 << 100.0 << 0 << QSizeF() << QPointF();
}

void TestStripes::layout()
{
    QFETCH(QSizeF, size);
    QFETCH(qreal, barWidth);
    QFETCH(qreal, barSpacing);
    QFETCH(qreal, longerSide);
    QFETCH(int, barCount);
    QFETCH(QSizeF, barSize);
    QFETCH(QPointF, offset);
    const StripesGeometry g = stripesGeometry(size, config(barWidth, barSpacing));
    QCOMPARE(g.longerSide, longerSide);
    QCOMPARE(g.barCount, barCount);
    QCOMPARE(g.bars.size(), barCount);
    // Without bars there is nothing to measure, and the first and second bar read below would not
    // exist.
    if (barCount == 0)
        return;
    QCOMPARE(g.barSize, barSize);
    QCOMPARE(g.offset, offset);
    QCOMPARE(g.clip, QRectF(QPointF(), size));
    for (const QRectF& bar : g.bars)
        QCOMPARE(bar.size(), barSize);
    // This needs at least two bars; the smallest count above zero in the rows is 14.
    QCOMPARE(g.bars.at(1).left() - g.bars.at(0).left(), barWidth + barSpacing);
    // The turned and moved row covers every corner of the view, so no corner shows only the background.
    QRectF row = g.bars.first();
    // The union takes in the gaps between bars, so the check is about how far the field reaches
    // and not about which corner has a bar on it.
    for (const QRectF& bar : g.bars)
        row = row.united(bar);
    const QPolygonF covered = g.transform.map(QPolygonF(row));
    for (const QPointF& corner :
         {g.clip.topLeft(), g.clip.topRight(), g.clip.bottomLeft(), g.clip.bottomRight()})
        QVERIFY2(covered.containsPoint(corner, Qt::OddEvenFill),
                 qPrintable(QStringLiteral("corner %1, %2").arg(corner.x()).arg(corner.y())));
}

void TestStripes::barsTurnWithTheAngle_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QSizeF>("shownBar"); // the bounding box of one bar after turning
    // A frame of 100 by 40 gives bars of 4 by 200, and a quarter turn swaps the two sides of the
    // box.
    QTest::newRow("0°: upright") << 0.0 << QSizeF(4, 200);
    QTest::newRow("90°: lying") << 90.0 << QSizeF(200, 4);
    QTest::newRow("180°: upright again") << 180.0 << QSizeF(4, 200);
}

void TestStripes::barsTurnWithTheAngle()
{
    QFETCH(double, degrees);
    QFETCH(QSizeF, shownBar);
    const StripesGeometry g = stripesGeometry(QSizeF(100, 40), config(4, 4, degrees));
    const QRectF shown = g.transform.mapRect(g.bars.first());
    // The sine and cosine of 90° and 180° are not exact in floating point, so the box is rounded
    // to thousandths before it is compared.
    QCOMPARE(std::round(shown.width() * 1000) / 1000, shownBar.width());
    QCOMPARE(std::round(shown.height() * 1000) / 1000, shownBar.height());
}

void TestStripes::uprightBarsPaintedAcross()
{
    // 40 × 20 at 0°: ten bars in a field 76 wide, moved 20 left, so bars fill x 4–8, 12–16, … and the
    // background shows between them.
    Stripes stripes(config(4, 4, 0));
    stripes.resize(40, 20);
    const QImage image = grabView(stripes, Appearance::light);
    // Starting at −20 in steps of 8, three bars end at or before x 0 and two begin at 44 or later.
    // Five are visible, and the last of these fills 36–40.
    QCOMPARE(checkPixels(image, {{"gap at the left edge", {1, 10}, Qt::red},
                                 {"first bar", {5, 10}, Qt::blue},
                                 {"gap", {9, 10}, Qt::red},
                                 {"second bar", {13, 2}, Qt::blue},
                                 {"second bar, bottom", {13, 18}, Qt::blue},
                                 {"last bar", {37, 10}, Qt::blue}}),
             QString());
}

void TestStripes::tallBlocksLeaveTheSharedPoolAlone_data()
{
    QTest::addColumn<qreal>("pixelRatio");
    QTest::newRow("one pixel a point") << 1.0;
    QTest::newRow("two pixels a point") << 2.0;
}

// The projected block of a long session, painted while Qt's pool is held busy: a fill handed to the pool
// would wait for it.
void TestStripes::tallBlocksLeaveTheSharedPoolAlone()
{
    QFETCH(qreal, pixelRatio);
    // The image grows with the ratio and is told of it, so the painting below works in points in
    // both rows, while the pixel reads multiply by the ratio to reach device pixels.
    QImage image(QSize(220, 700) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    const auto paint = [&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF block(4, 10.5, 200, 660);
        shape.addRoundedRect(block, 6, 6);
        painter.setClipPath(shape);
        paintStripes(
            painter, block,
            {ui::NamedColor::fixed(Qt::red), ui::NamedColor::fixed(QColor(255, 255, 255, 26)), 45, 4, 4},
            nullptr);
    };
    QVERIFY(test::runsWithoutThePool(paint));
    // Bars and background both show inside, and the corner is cut away.
    QCOMPARE(image.pixelColor(QPoint(5, 11) * pixelRatio), QColor(Qt::white));
    // The bars are faint white over red, so unmixed red is found only in the gaps between them.
    QVERIFY(
        findColor(image, QRect(QPoint(40, 300) * pixelRatio, QSize(40, 40) * pixelRatio), QColor(Qt::red)));
}

void TestStripes::gradientsFollowTheAppearance_data()
{
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("last");
    QColor pillLight(0xD0, 0xD0, 0xD0);
    QColor pillDark(0x5A, 0x5A, 0x5A);
    // The calendar gradient runs diagonally from the rectangle's top left (10, 20) to its bottom
    // right (10 + 200, 20 + 100). A QColor made from a plain RGB number is opaque.
    QTest::newRow("calendar, light") << true << Appearance::light << QPointF(10, 20) << QPointF(210, 120)
                                     << QColor(0xF7F7F7) << QColor(0xEDEDED);
    QTest::newRow("calendar, dark") << true << Appearance::dark << QPointF(10, 20) << QPointF(210, 120)
                                    << QColor(0x323232) << QColor(0x2D2D2D);
    // The gray gradient runs straight down the middle, at x 10 + 200 / 2 = 110, and ends in its
    // first colour at a fifth of the opacity.
    pillLight.setAlphaF(0.2f);
    pillDark.setAlphaF(0.2f);
    QTest::newRow("gray, light") << false << Appearance::light << QPointF(110, 20) << QPointF(110, 120)
                                 << QColor(0xD0D0D0) << pillLight;
    QTest::newRow("gray, dark") << false << Appearance::dark << QPointF(110, 20) << QPointF(110, 120)
                                << QColor(0x5A5A5A) << pillDark;
}

void TestStripes::gradientsFollowTheAppearance()
{
    QFETCH(bool, calendar);
    QFETCH(Appearance, appearance);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QColor, first);
    QFETCH(QColor, last);
    QWidget widget;
    ui::Theme::forceAppearance(&widget, appearance);
    const QLinearGradient g =
        resolved(calendar ? BGGradCal() : grayGradient(), QRectF(10, 20, 200, 100), &widget);
    QCOMPARE(g.start(), start);
    QCOMPARE(g.finalStop(), end);
    QCOMPARE(g.stops().size(), 2);
    QCOMPARE(g.stops().at(0).first, 0.0);
    QCOMPARE(g.stops().at(1).first, 1.0);
    QCOMPARE(g.stops().at(0).second, first);
    // QColor stores alpha more finely than in eight bits, so two ways of reaching a fifth may
    // differ under ==. rgba() compares them at eight bits, where 0.2 becomes 51.
    QCOMPARE(g.stops().at(1).second.rgba(), last.rgba());
}

void TestStripes::screenshots()
{
    QFETCH(Appearance, appearance);
    for (const auto& [name, background] : {std::pair{QStringLiteral("projected-session"), DSRed()},
                                           std::pair{QStringLiteral("projected-break"), DSGray()}}) {
        Stripes* block = projectedBlock(background);
        test::Backdrop backdrop(block);
        const QImage image = grabView(backdrop, appearance);
        saveScreenshot(backdrop, name);
        // The rounded corner is cut away; inside, background and bars alternate.
        QCOMPARE(image.pixelColor(12, 12), ui::color(DSBackground(), &backdrop));
        QVERIFY(findColor(image, QRect(32, 32, 40, 20), ui::color(background, block)));
    }
    // The swatches are only saved as a picture; gradientsFollowTheAppearance is what checks their
    // colours and end points.
    GradientSwatches swatches;
    grabView(swatches, appearance);
    saveScreenshot(swatches, QStringLiteral("gradients"));
}

QTEST_MAIN(TestStripes)
#include "test_stripes.moc"
