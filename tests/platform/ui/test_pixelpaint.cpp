/*
 * Holds fillConicalSector and drawTransformedImage to what QPainter paints for the same input.
 * Each test builds an expected image with QPainter and an actual one with the routine, from equal
 * starting images, then passes both to difference(). That boils them down to the largest channel
 * gap and a count of pixels over a tolerance, and the test bounds both numbers, since two
 * antialiasings do not agree to the last bit. The data functions supply the rows that the tests
 * fetch by column name.
 */
#include "platform/ui/Paint.h"
#include "platform/ui/PixelPaint.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numbers>

using namespace kairu;
using namespace kairu::ui;

namespace {

QImage transparent(int side)
{
    // The constructor leaves the pixels uninitialised, so the fill is needed before anything is
    // blended on top.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// How far two images of one size are apart: the largest channel difference of any pixel, and how many
// pixels differ by more than `tolerance` in some channel.
struct Difference
{
    int largest = 0;
    int beyond = 0;
};

// Walks the pixels of `a` and reads `b` at the same places, so `b` must be at least as large. A
// pixel of 200, 60, 40 against 190, 60, 45 has d = 10: with tolerance 12 it raises `largest` but
// not `beyond`.
Difference difference(const QImage& a, const QImage& b, int tolerance,
                      const std::function<bool(QPointF)>& skip = {})
{
    Difference result;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // An empty `skip` tests false and leaves nothing out. Otherwise it is given the
            // pixel's centre, hence the halves, and a skipped pixel counts towards neither number.
            if (skip && skip(QPointF(x + 0.5, y + 0.5)))
                continue;
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            result.largest = std::max(result.largest, d);
            if (d > tolerance)
                ++result.beyond;
        }
    return result;
}

bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class TestPixelPaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectorAsThePainterFillsIt_data();
    void sectorAsThePainterFillsIt();
    void turnedImageAsThePainterDrawsIt_data();
    void turnedImageAsThePainterDrawsIt();
};

void TestPixelPaint::sectorAsThePainterFillsIt_data()
{
    QTest::addColumn<double>("sweep");
    QTest::addColumn<double>("gradientStart");
    QTest::addColumn<QGradientStops>("stops");
    QTest::addColumn<QColor>("disc");

    const QColor accent(220, 60, 60);
    QColor fadedAccent = accent;
    fadedAccent.setAlphaF(0.6f);
    QColor track = accent;
    track.setAlphaF(0.2f);
    // The second stop is partly transparent, so what lies under the gradient shows through and
    // takes part in the comparison.
    const QGradientStops focus{{0, accent}, {1, fadedAccent}};
    const QGradientStops rest{{0, QColor(240, 190, 180)}, {1, QColor(200, 60, 40)}};
    const QColor none = Qt::transparent;
    QTest::newRow("focus, a quarter") << 90.0 << 90.0 << focus << none;
    // In the partial sectors gradientStart is the sweep brought into 0 to 360: 250 stays 250, -90
    // becomes 270, -300 becomes 60. The sliver departs from this with 200.
    QTest::newRow("focus, past half a turn") << 250.0 << 250.0 << focus << none;
    QTest::newRow("focus, a sliver") << 1.5 << 200.0 << focus << none;
    QTest::newRow("break, a quarter, counter-clockwise") << -90.0 << 270.0 << rest << none;
    QTest::newRow("break, most of a turn") << -300.0 << 60.0 << rest << none;
    QTest::newRow("whole disc") << 360.0 << 0.0 << focus << none;
    QTest::newRow("nothing") << 0.0 << 0.0 << focus << none;
    QTest::newRow("on its track, a quarter") << 90.0 << 90.0 << focus << track;
    QTest::newRow("on its track, most of a turn, counter-clockwise") << -300.0 << 60.0 << rest << track;
    QTest::newRow("on its track, whole disc") << 360.0 << 0.0 << focus << track;
    QTest::newRow("the track alone") << 0.0 << 0.0 << focus << track;
}

void TestPixelPaint::sectorAsThePainterFillsIt()
{
    QFETCH(double, sweep);
    QFETCH(double, gradientStart);
    QFETCH(QGradientStops, stops);
    QFETCH(QColor, disc);
    // The fractions put the rim at different offsets within the pixels on each side. With radius
    // 54 the disc spans 6.3 to 114.3 across and 5.6 to 113.6 down, so the 121-pixel image cuts
    // nothing off.
    const QPointF centre(60.3, 59.6);
    const double radius = 54;
    QColor under = Qt::white;
    under.setAlphaF(0.5f);

    QImage expected = transparent(121);
    const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (disc.alpha() != 0) {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(square);
    }
    if (sweep != 0) {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath sector;
        // A full turn is a plain ellipse, without the straight edges a sector has towards its
        // centre.
        if (std::abs(sweep) >= 360)
            sector.addEllipse(square);
        else
            sector = sectorPath(square, 0, sweep);
        // The order matters: `under` first, then the gradient over it, both on top of the disc.
        painter.fillPath(sector, under);
        painter.fillPath(sector, conicalGradient(centre, gradientStart, stops));
    }
    QImage actual = transparent(121);
    fillConicalSector(actual, centre, radius, disc, sweep, under, stops, gradientStart);

    // Stricter than the comparison below, which would let faint stray pixels within the tolerance
    // pass.
    if (sweep == 0 && disc.alpha() == 0)
        QVERIFY(isBlank(actual));
    // Where the gradient's last colour meets its first, the two may put the jump a pixel apart.
    const auto onTheSeam = [&](QPointF pixel) {
        const QPointF d = pixel - centre;
        const double distance = std::hypot(d.x(), d.y());
        // Bearing in degrees, 0 at the top and growing clockwise; y is negated because it grows
        // downwards. A pixel straight to the right gives atan2(10, 0), or 90.
        const double bearing = std::atan2(d.x(), -d.y()) * 180 / std::numbers::pi;
        // The remainder wraps the angle: bearing -90 against start 270 differs by -360, which
        // becomes 0.
        const double off = std::abs(std::remainder(bearing - gradientStart, 360.0));
        // The angle is turned into an arc length in pixels. At distance 54 the 1.5 pixels are
        // about 1.6 degrees; nearer the centre the same width covers a wider angle.
        return distance < 2 || off * std::numbers::pi / 180 * distance < 1.5;
    };
    // Inside, the same colours; on the rim and the edges the two antialiasings differ a little.
    const Difference apart = difference(actual, expected, 12, onTheSeam);
    // One limit catches a single pixel that is far off, the other a mild difference spread widely.
    // For scale, the rim is about 339 pixels long.
    QVERIFY2(apart.largest <= 48 && apart.beyond <= 160,
             qPrintable(QStringLiteral("largest %1, %2 pixels apart").arg(apart.largest).arg(apart.beyond)));
}

void TestPixelPaint::turnedImageAsThePainterDrawsIt_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QPointF>("to");

    QTest::newRow("unturned, moved") << 0.0 << QPointF(30, 12);
    QTest::newRow("a thirtieth of a turn") << 12.0 << QPointF(60, 10);
    QTest::newRow("a quarter") << 90.0 << QPointF(100, 30);
    QTest::newRow("past half a turn") << 200.0 << QPointF(80, 110);
}

void TestPixelPaint::turnedImageAsThePainterDrawsIt()
{
    QFETCH(double, degrees);
    QFETCH(QPointF, to);
    // A blurred bar, as the dial's hand casts it.
    const QImage bar = shadowPixmap(QSizeF(8, 60), 4, QColor(200, 40, 40, 200), 8, 1).toImage();
    QTransform transform;
    // QTransform applies the later call first: the bar turns about its own top left corner, which
    // then lands on `to`. At 90 degrees with `to` (100, 30), the bar's point (0, 60) ends up at
    // (40, 30).
    transform.translate(to.x(), to.y());
    transform.rotate(degrees);

    QImage expected = transparent(130);
    // A half-transparent colour instead of a clear image, so that blending with existing content
    // is compared too.
    expected.fill(QColor(30, 90, 200, 120));
    QImage actual = expected;
    {
        QPainter painter(&expected);
        // Without this hint the painter picks the nearest source pixel, and turned edges would
        // come out jagged.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform);
        painter.drawImage(QPointF(0, 0), bar);
    }
    drawTransformedImage(actual, bar, transform);

    const Difference apart = difference(actual, expected, 6);
    QVERIFY2(apart.largest <= 40 && apart.beyond <= 30,
             qPrintable(QStringLiteral("largest %1, %2 pixels apart").arg(apart.largest).arg(apart.beyond)));
}

QTEST_MAIN(TestPixelPaint)
#include "test_pixelpaint.moc"
