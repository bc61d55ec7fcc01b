/*
 * Paints with the UI drawing helpers into small in-memory images and checks single pixels, path
 * geometry or whole images. The earlier tests compare with numbers worked out by hand: colours,
 * points on a circle, the edges of a stroke. The shadow and band tests instead make a reference
 * with QPainter and compare pixel by pixel, exactly for bands and within two alpha steps for
 * blurred shapes. A function ending in _data fills the table whose rows the test of the same name
 * fetches one at a time.
 */
#include "platform/ui/Blur.h"
#include "platform/ui/Paint.h"
#include "viewtest/ViewTest.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTest>
#include <cmath>

using namespace kairu;
using namespace kairu::ui;

// Lets the enum be a QTest data column, which stores its values by metatype. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(kairu::ui::StrokeAlignment)

namespace {

// A white canvas to paint on at one pixel per point.
QImage canvas(int size = 100)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Curves are made of Bézier segments that only approximate a circle, so points may lie a little
// apart, by less than 0.05.
bool near(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 0.05;
}

bool isWhite(QRgb pixel)
{
    return pixel == qRgb(255, 255, 255);
}

} // namespace

class TestPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colourMaths_data();
    void colourMaths();
    void arcsRunClockwiseFromTwelve_data();
    void arcsRunClockwiseFromTwelve();
    void sectorCoversItsSweep();
    void conicalGradientRunsClockwise();
    void strokeAlignment_data();
    void strokeAlignment();
    void roundedRectCapsItsRadius();
    void shadowsAreCachedByLook();
    void shadowSpreadsBeyondItsShape();
    void shadowIsThePaintedShapeBlurred_data();
    void shadowIsThePaintedShapeBlurred();
    void caretAndDots();
    void bandsGiveQtsPixels_data();
    void bandsGiveQtsPixels();
    void shapesInBandsGiveQtsPixels_data();
    void shapesInBandsGiveQtsPixels();
};

void TestPaint::colourMaths_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QColor>("input");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QColor>("expected");
    // Brightness adds a share of 255 to each channel: -0.4 * 255 = -102, so 255 becomes 153, and
    // blue, at 0, stays there instead of going negative.
    QTest::newRow("yellow darkened by 0.4")
        << "brightness" << QColor(255, 255, 0) << -0.4 << QColor(153, 153, 0);
    // 0.3 * 255 = 76.5: red would be 276.5 and stops at 255, while green at 176.5 and blue at 76.5
    // round up.
    QTest::newRow("brightness clamps") << "brightness" << QColor(200, 100, 0) << 0.3 << QColor(255, 177, 77);
    QTest::newRow("brightness keeps alpha")
        << "brightness" << QColor(0, 0, 0, 128) << 0.2 << QColor(51, 51, 51, 128);
    // Red weighs about 0.2126 in the luma, and 0.2126 * 255 is about 54.
    QTest::newRow("saturation 0 gives the luma grey")
        << "saturation" << QColor(255, 0, 0) << 0.0 << QColor(54, 54, 54);
    QTest::newRow("saturation 1 keeps the colour")
        << "saturation" << QColor(10, 120, 200) << 1.0 << QColor(10, 120, 200);
    // The luma is about 143. Each channel's distance from it grows by 1.2: 100 is 43 below and
    // goes to 143 - 51.6 = 91.4, 200 is 57 above and goes to 211.4.
    QTest::newRow("saturation 1.2 pushes channels from the luma")
        << "saturation" << QColor(100, 150, 200) << 1.2 << QColor(91, 151, 211);
    QTest::newRow("grey has no saturation to raise")
        << "saturation" << QColor(128, 128, 128) << 1.2 << QColor(128, 128, 128);
    QTest::newRow("15 % white over black") << "white" << QColor(0, 0, 0) << 0.15 << QColor(38, 38, 38);
    // Each channel keeps 85 % and gains 0.15 * 255 = 38.25: 200 gives 208.25, 0 gives 38.25 and
    // 100 gives 123.25.
    QTest::newRow("15 % white over a colour")
        << "white" << QColor(200, 0, 100) << 0.15 << QColor(208, 38, 123);
    QTest::newRow("white layer keeps alpha")
        << "white" << QColor(0, 0, 0, 51) << 0.5 << QColor(128, 128, 128, 51);
}

void TestPaint::colourMaths()
{
    QFETCH(QString, operation);
    QFETCH(QColor, input);
    QFETCH(double, amount);
    QFETCH(QColor, expected);
    // Any operation other than the two named here falls to the white layer, so a misspelt name in
    // the table would test that instead.
    const QColor actual = operation == "brightness"   ? addingBrightness(input, amount)
                          : operation == "saturation" ? multiplyingSaturation(input, amount)
                                                      : underWhiteLayer(input, amount);
    QVERIFY2(colorsMatch(actual, expected, 1), qPrintable(actual.name(QColor::HexArgb)));
}

void TestPaint::arcsRunClockwiseFromTwelve_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("middle");
    QTest::addColumn<QPointF>("last");
    // The point 45 degrees round a circle of radius 50 is about 35.36 away from the centre on both
    // axes.
    const double d = 50 / std::sqrt(2.0);
    QTest::newRow("quarter from twelve")
        << 0.0 << 90.0 << QPointF(50, 0) << QPointF(50 + d, 50 - d) << QPointF(100, 50);
    QTest::newRow("half from three") << 90.0 << 180.0 << QPointF(100, 50) << QPointF(50, 100)
                                     << QPointF(0, 50);
    // 270 + 180 = 450, a full turn past 90, so the end is at three o'clock again. pointOnEllipse
    // gets the 450 as it is.
    QTest::newRow("past twelve") << 270.0 << 180.0 << QPointF(0, 50) << QPointF(50, 0) << QPointF(100, 50);
}

void TestPaint::arcsRunClockwiseFromTwelve()
{
    QFETCH(double, start);
    QFETCH(double, sweep);
    QFETCH(QPointF, first);
    QFETCH(QPointF, middle);
    QFETCH(QPointF, last);
    const QRectF box(0, 0, 100, 100);
    const QPainterPath arc = arcPath(box, start, sweep);
    QVERIFY2(near(arc.pointAtPercent(0), first),
             qPrintable(QString("%1,%2").arg(arc.pointAtPercent(0).x()).arg(arc.pointAtPercent(0).y())));
    QVERIFY(near(arc.pointAtPercent(0.5), middle));
    QVERIFY(near(arc.pointAtPercent(1), last));
    QVERIFY(near(pointOnEllipse(box, start), first));
    QVERIFY(near(pointOnEllipse(box, start + sweep), last));
}

void TestPaint::sectorCoversItsSweep()
{
    const QRectF box(0, 0, 100, 100);
    const QPainterPath quarter = sectorPath(box, 0, 90); // the top-right quarter
    // This point lies on the centre's side of the chord from (50,0) to (100,50), so it is inside
    // only if the shape reaches the centre, not if the arc is merely closed by its chord.
    QVERIFY(quarter.contains(QPointF(70, 30)));
    QVERIFY(!quarter.contains(QPointF(30, 30)));
    QVERIFY(!quarter.contains(QPointF(70, 70)));
}

void TestPaint::conicalGradientRunsClockwise()
{
    QImage image = canvas();
    {
        QPainter painter(&image);
        // Qt's own conical gradient runs counter-clockwise from three o'clock, so the helper has
        // to turn and mirror it. Here 0 is at twelve and 0.25 at three.
        painter.fillRect(image.rect(), conicalGradient(QPointF(50, 50), 0,
                                                       {{0, Qt::red}, {0.25, Qt::green}, {1, Qt::blue}}));
    }
    // This sample and the next sit on either side of the seam at twelve, where the last colour
    // meets the first. Run the other way, red and blue would change places.
    const QColor justPastTwelve = image.pixelColor(52, 5);
    const QColor justBeforeTwelve = image.pixelColor(48, 5);
    const QColor three = image.pixelColor(95, 50);
    QVERIFY2(justPastTwelve.red() > 200 && justPastTwelve.blue() < 50, qPrintable(justPastTwelve.name()));
    QVERIFY2(justBeforeTwelve.blue() > 200 && justBeforeTwelve.red() < 50,
             qPrintable(justBeforeTwelve.name()));
    QVERIFY2(three.green() > 200, qPrintable(three.name()));
}

void TestPaint::strokeAlignment_data()
{
    QTest::addColumn<StrokeAlignment>("alignment");
    QTest::addColumn<bool>("paintsOutside");
    QTest::addColumn<bool>("paintsThreeInside"); // three points in from the edge
    QTest::newRow("inside") << StrokeAlignment::Inside << false << true;
    QTest::newRow("centred") << StrokeAlignment::Centred << true << false;
}

void TestPaint::strokeAlignment()
{
    QFETCH(StrokeAlignment, alignment);
    QFETCH(bool, paintsOutside);
    QFETCH(bool, paintsThreeInside);
    QImage image = canvas();
    {
        QPainter painter(&image);
        strokeRoundedRect(painter, QRectF(10, 10, 80, 80), 8, QPen(Qt::black, 4), alignment);
    }
    // The edge is at x = 10 and the pen is 4 wide. Inside covers pixels 10 to 13, centred covers 8
    // to 11, so pixels 9 and 13 tell them apart while pixel 10 is painted by both. Row 50 is clear
    // of the rounded corners.
    QCOMPARE(!isWhite(image.pixel(9, 50)), paintsOutside);
    QCOMPARE(!isWhite(image.pixel(13, 50)), paintsThreeInside);
    QVERIFY(!isWhite(image.pixel(10, 50)));
    QVERIFY(isWhite(image.pixel(50, 50)));
}

void TestPaint::roundedRectCapsItsRadius()
{
    // A radius beyond half the shorter side gives a capsule, never a broken shape.
    const QPainterPath capsule = continuousRoundedRect(QRectF(0, 0, 100, 20), 50);
    QCOMPARE(capsule.boundingRect(), QRectF(0, 0, 100, 20));
    QVERIFY(capsule.contains(QPointF(10, 10)));
    // The cap makes the radius 10. (1,1) is about 12.7 from the corner's centre at (10,10), so it
    // is outside.
    QVERIFY(!capsule.contains(QPointF(1, 1)));
    QVERIFY(capsule.contains(QPointF(50, 1)));
}

void TestPaint::shadowsAreCachedByLook()
{
    const QPixmap a = shadowPixmap(QSizeF(40, 30), 6, QColor(0, 0, 0, 100), 8, 1);
    const QPixmap b = shadowPixmap(QSizeF(40, 30), 6, QColor(0, 0, 0, 100), 8, 1);
    const QPixmap other = shadowPixmap(QSizeF(40, 30), 6, QColor(255, 0, 0, 100), 8, 1);
    // Equal cache keys mean that both pixmaps share the same pixels, so the second call did not
    // build its own.
    QCOMPARE(a.cacheKey(), b.cacheKey());
    QVERIFY(a.cacheKey() != other.cacheKey());
    QCOMPARE(a.size(), QSize(40 + 2 * 12, 30 + 2 * 12)); // σ 4, spread 3σ on every side
}

void TestPaint::shadowSpreadsBeyondItsShape()
{
    QImage image = canvas();
    {
        QPainter painter(&image);
        // The offset moves the shape from rows 30-70 to 40-80. A radius of 8 spreads 12 beyond
        // that, to 28-92: row 15 is out of reach, row 85 is in the lower fringe, row 32 in the
        // upper one, and row 60 is 20 from either edge.
        drawShadow(painter, QRectF(30, 30, 40, 40), 0, Shadow{Qt::black, 8, QPointF(0, 10)});
    }
    QVERIFY(isWhite(image.pixel(50, 15)));    // far above: nothing
    QVERIFY(qRed(image.pixel(50, 85)) < 250); // below the shape, where the offset pushes it
    QVERIFY(qRed(image.pixel(50, 32)) > qRed(image.pixel(50, 60))); // thin near the moved top edge
    QVERIFY(qRed(image.pixel(50, 60)) < 20);                        // full under the middle
}

void TestPaint::shadowIsThePaintedShapeBlurred_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("corner");
    QTest::addColumn<double>("ratio");
    QTest::newRow("a square card") << QSizeF(40, 30) << 0.0 << 1.0;
    QTest::newRow("a rounded card, at twice the pixels") << QSizeF(40, 30) << 6.0 << 2.0;
    QTest::newRow("a disc") << QSizeF(22, 22) << 11.0 << 2.0;
    // Half of 6.5 is 3.25, so the corner of 12 is cut to that. At ratio 1.5 the bar is 9.75 pixels
    // wide, so its edges cannot all fall between pixels.
    QTest::newRow("a bar, its corners clamped, off the pixel grid") << QSizeF(6.5, 100) << 12.0 << 1.5;
}

// The shadow's shape is worked out without a painter; blurred, it is the painter's anti-aliased fill
// blurred, within a step or two where the two anti-aliasings of a curve differ.
void TestPaint::shadowIsThePaintedShapeBlurred()
{
    QFETCH(QSizeF, size);
    QFETCH(double, corner);
    QFETCH(double, ratio);
    const double blurRadius = 4;
    const QColor colour(40, 90, 200, 160);
    const QImage shadow = shadowPixmap(size, corner, colour, blurRadius, ratio).toImage();

    const int extent = blurExtent(blurRadius);
    // The reference takes the pixmap's size and leaves the same margin round the shape, so pixels
    // match by position. With the device pixel ratio set, the painter works in points.
    QImage mask(shadow.size(), QImage::Format_Alpha8);
    mask.setDevicePixelRatio(ratio);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRoundedRect(painter, QRectF(QPointF(extent, extent), size), corner, Qt::black);
    }
    // The blur works on pixels, so sigma, given in points, is scaled: at ratio 2 it doubles.
    gaussianBlurAlpha(mask, blurSigma(blurRadius) * ratio);
    int largest = 0;
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x) {
            // Shadow alpha is the colour's alpha times the coverage, rounded to the nearest step:
            // 160 * 128 = 20480, plus 127 and divided by 255 gives 80. Only alpha is compared, not
            // the colour.
            const int expected = (qAlpha(colour.rgba()) * mask.constScanLine(y)[x] + 127) / 255;
            largest = std::max(largest, std::abs(qAlpha(shadow.pixel(x, y)) - expected));
        }
    QVERIFY2(largest <= 2, qPrintable(QStringLiteral("apart by %1").arg(largest)));
}

void TestPaint::caretAndDots()
{
    const QPainterPath caret = caretPath(QRectF(0, 0, 5, 10));
    // Three elements, one move and two lines, mean an open path; closing it would add a fourth.
    QCOMPARE(caret.elementCount(), 3);
    QCOMPARE(QPointF(caret.elementAt(0)), QPointF(0, 0));
    QCOMPARE(QPointF(caret.elementAt(1)), QPointF(5, 5));
    QCOMPARE(QPointF(caret.elementAt(2)), QPointF(0, 10));

    QImage image = canvas();
    {
        QPainter painter(&image);
        // Dot and gap, 4 + 6, repeat every 10 points. The half-point start puts each dot's centre
        // on a pixel centre: pixels 10, 20 and so on up to 90 are dark, those halfway between stay
        // untouched.
        drawDottedLine(painter, QPointF(10.5, 10.5), QPointF(90.5, 10.5), Qt::black, 4, 6);
    }
    for (int x = 10; x <= 90; x += 10)
        QVERIFY2(qRed(image.pixel(x, 10)) < 100, qPrintable(QString::number(x)));
    for (int x = 15; x <= 85; x += 10)
        QVERIFY2(isWhite(image.pixel(x, 10)), qPrintable(QString::number(x)));
}

void TestPaint::bandsGiveQtsPixels_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QRect>("clip");

    QTest::newRow("in place") << QTransform() << 1.0 << QRect();
    // The picture starts at row 6 - 13 = -7, so its first rows fall above the image.
    QTest::newRow("moved by whole pixels") << QTransform::fromTranslate(7, -13) << 1.0 << QRect();
    QTest::newRow("translucent") << QTransform::fromTranslate(3, 5) << 0.6 << QRect();
    QTest::newRow("clipped") << QTransform() << 1.0 << QRect(10, 90, 150, 170);
    // Drawn whole, as Qt would.
    QTest::newRow("between pixels") << QTransform::fromTranslate(0.5, 0.25) << 1.0 << QRect();
    QTest::newRow("scaled") << QTransform::fromScale(2, 2) << 1.0 << QRect();
}

// A picture and a fill far taller than one band, over a background that shows every blend: each pixel as
// QPainter itself makes it.
void TestPaint::bandsGiveQtsPixels()
{
    QFETCH(QTransform, transform);
    QFETCH(double, opacity);
    QFETCH(QRect, clip);
    QImage background(240, 400, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qPremultiply(qRgba(x, y % 256, (x * y) % 256, 128 + (x + y) % 128)));
    QImage picture(200, 300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qPremultiply(qRgba(255 - x, y % 256, 90, (x * 3 + y) % 256)));
    const QColor dim(255, 255, 255, 153);
    // Each call starts from a fresh copy of the background and differs only in who paints. The
    // picture goes first in both branches, since the translucent fill blends over it.
    const auto paint = [&](bool banded) {
        QImage image = background;
        QPainter painter(&image);
        painter.setTransform(transform);
        painter.setOpacity(opacity);
        // A null rectangle in the table stands for no clip; setting it as one would hide
        // everything.
        if (!clip.isNull())
            painter.setClipRect(clip);
        if (banded) {
            drawImageOnThisThread(painter, QPointF(4, 6), picture);
            fillRectOnThisThread(painter, QRect(20, 30, 150, 330), dim);
        } else {
            painter.drawImage(QPointF(4, 6), picture);
            painter.fillRect(QRect(20, 30, 150, 330), dim);
        }
        painter.end();
        return image;
    };
    QCOMPARE(paint(true), paint(false));
}

void TestPaint::shapesInBandsGiveQtsPixels_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("roundedClip");

    QTest::newRow("in place") << QTransform() << 1.0 << false;
    QTest::newRow("between pixels") << QTransform::fromTranslate(0.5, 0.25) << 1.0 << false;
    QTest::newRow("twice the pixels") << QTransform::fromScale(2, 2) << 1.0 << false;
    QTest::newRow("a pixel and a half") << QTransform::fromScale(1.5, 1.5) << 1.0 << false;
    QTest::newRow("translucent, in a rounded clip") << QTransform::fromTranslate(3, 5) << 0.6 << true;
    // Painted once, unclipped.
    QTest::newRow("turned") << QTransform().rotate(10) << 1.0 << false;
}

// Anti-aliased shapes across many bands, over a background that shows every blend: each band clipped to
// its rows gives the pixels of painting them whole.
void TestPaint::shapesInBandsGiveQtsPixels()
{
    QFETCH(QTransform, transform);
    QFETCH(double, opacity);
    QFETCH(bool, roundedClip);
    QImage background(480, 600, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y,
                                qPremultiply(qRgba(x % 256, y % 256, (x * y) % 256, 128 + (x + y) % 128)));
    const QRectF area(7.5, 9.25, 200, 250);
    // Kept inside the area, as bands cut what falls outside it.
    const auto shapes = [&](QPainter& painter) {
        // Intersecting keeps the clip already on the painter, the rounded one or a band's;
        // replacing it would let each band paint the other bands' rows as well.
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(area, QColor(200, 40, 60, 220));
        painter.setBrush(QColor(255, 255, 255, 26));
        painter.setPen(QPen(QColor(10, 90, 200), 1.5));
        painter.drawEllipse(area.adjusted(10, 20, -30, -5));
        painter.save();
        painter.translate(area.center());
        painter.rotate(45);
        // The 41 stripes span -160 to 164 across the turn; half the area's diagonal is about 160,
        // so they reach its corners.
        for (int i = -20; i <= 20; ++i)
            painter.fillRect(QRectF(i * 8.0, -200, 4, 400), QColor(255, 255, 255, 90));
        painter.restore();
    };
    const auto paint = [&](bool banded) {
        QImage image = background;
        QPainter painter(&image);
        painter.setTransform(transform);
        painter.setOpacity(opacity);
        if (roundedClip) {
            QPainterPath rounded;
            rounded.addRoundedRect(area.adjusted(2, 3, -4, -1), 6, 6);
            painter.setClipPath(rounded);
        }
        // The callback ignores its rectangle and paints everything each time. Bands must not
        // overlap or leave gaps: the translucent fills would blend twice or be missing, and the
        // comparison would fail.
        if (banded)
            paintInRowBands(painter, area, [&](const QRectF&) { shapes(painter); });
        else
            shapes(painter);
        painter.end();
        return image;
    };
    QCOMPARE(paint(true), paint(false));
}

QTEST_MAIN(TestPaint)
#include "test_paint.moc"
