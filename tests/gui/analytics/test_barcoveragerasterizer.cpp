#include "gui/analytics/BarCoverageRasterizer.h"
#include "gui/analytics/GradientColorTable.h"
#include "gui/analytics/GradientRows.h"
#include "platform/ui/Paint.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <numbers>

using namespace kairu;

namespace {

QImage filled(QSize size, const QColor& background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

QRgb rawPixel(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// The largest difference of any premultiplied channel between two images of one size, with where it is.
struct Difference
{
    int largest = 0;
    QPoint at;
};

Difference difference(const QImage& a, const QImage& b)
{
    Difference found;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rawPixel(a, x, y);
            const QRgb q = rawPixel(b, x, y);
            const int channel = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (channel > found.largest)
                found = {channel, QPoint(x, y)};
        }
    }
    return found;
}

QString described(const Difference& found, const QImage& expected, const QImage& actual)
{
    return QStringLiteral("%1 at (%2, %3): %4 instead of %5")
        .arg(found.largest)
        .arg(found.at.x())
        .arg(found.at.y())
        .arg(rawPixel(actual, found.at.x(), found.at.y()), 8, 16, QLatin1Char('0'))
        .arg(rawPixel(expected, found.at.x(), found.at.y()), 8, 16, QLatin1Char('0'));
}

// A chart bar's fill: two solid bands under a sheen, meeting at a sharp edge.
QGradientStops banded()
{
    return {{0, QColor(236, 84, 84)},
            {0.45, QColor(238, 96, 96)},
            {0.4501, QColor(74, 74, 232)},
            {1, QColor(98, 98, 236)}};
}

// The sheen alone, as a day without figures shows it.
QGradientStops sheen()
{
    return {{0, QColor(255, 255, 255, 26)}, {1, QColor(255, 255, 255, 51)}};
}

QGradientStops solid(const QColor& colour)
{
    return {{0, colour}, {1, colour}};
}

// The most a corner rounded by `radius` device pixels takes from a square corner's pixel, in 8-bit steps.
int cornerSteps(double radius)
{
    return int(std::ceil(255 * radius * radius * (1 - std::numbers::pi / 4)));
}

} // namespace

class TestBarCoverageRasterizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coverageOfFractionalEdges_data();
    void coverageOfFractionalEdges();
    void blendsAsThePainterFills_data();
    void blendsAsThePainterFills();
    void writesBarsAsThePainterFills_data();
    void writesBarsAsThePainterFills();
    void clearsOnlyItsPixels();
};

void TestBarCoverageRasterizer::coverageOfFractionalEdges_data()
{
    QTest::addColumn<QRectF>("bar");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("alphas"); // of pixels 0 to 5 of the row
    QTest::newRow("whole pixels") << QRectF(1, 1, 3, 4) << 2 << QList<int>{0, 255, 255, 255, 0, 0};
    QTest::newRow("left edge a quarter in")
        << QRectF(1.75, 1, 2.25, 4) << 2 << QList<int>{0, 64, 255, 255, 0, 0};
    QTest::newRow("right edge three quarters in")
        << QRectF(1, 1, 2.75, 4) << 2 << QList<int>{0, 255, 255, 191, 0, 0};
    QTest::newRow("top edge halfway down") << QRectF(1, 2.5, 3, 3) << 2 << QList<int>{0, 128, 128, 128, 0, 0};
    QTest::newRow("bottom edge three quarters down")
        << QRectF(1, 1, 3, 2.75) << 3 << QList<int>{0, 191, 191, 191, 0, 0};
    QTest::newRow("corner: a quarter of a half")
        << QRectF(1.75, 2.5, 2, 3) << 2 << QList<int>{0, 32, 128, 96, 0, 0};
    QTest::newRow("thinner than a pixel") << QRectF(2.25, 1, 0.5, 4) << 2 << QList<int>{0, 0, 128, 0, 0, 0};
    QTest::newRow("within one pixel") << QRectF(2.25, 2.25, 0.5, 0.5) << 2 << QList<int>{0, 0, 64, 0, 0, 0};
    QTest::newRow("a row it misses") << QRectF(1, 3, 3, 2) << 2 << QList<int>{0, 0, 0, 0, 0, 0};
}

// An opaque white bar on a transparent image: each pixel's alpha is the share of it the bar covers, in 8
// bits.
void TestBarCoverageRasterizer::coverageOfFractionalEdges()
{
    QFETCH(QRectF, bar);
    QFETCH(int, row);
    QFETCH(QList<int>, alphas);
    QImage image = filled(QSize(6, 6), Qt::transparent);
    const std::vector<QRgb> white(gradientColorTableSize, 0xffffffff);
    BarCoverageRasterizer(image).blendBar(bar, *GradientRows::of(QTransform(), bar), white);
    for (int x = 0; x < alphas.size(); ++x) {
        const QRgb pixel = rawPixel(image, x, row);
        QCOMPARE(qAlpha(pixel), alphas.at(x));
        QCOMPARE(qRed(pixel), alphas.at(x)); // premultiplied white
    }
}

void TestBarCoverageRasterizer::blendsAsThePainterFills_data()
{
    QTest::addColumn<QList<QRectF>>("bars");
    QTest::addColumn<QGradientStops>("stops");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("origin"); // the device pixel of the image's first
    QTest::addColumn<double>("radius"); // of the painted bars' corners, in device pixels
    const QColor clear = Qt::transparent;
    const QSize size(16, 24);
    const QPoint zero(0, 0);
    const auto row = [&](const char* name, QList<QRectF> bars, QGradientStops stops) -> QTestData& {
        return QTest::newRow(name) << bars << stops << clear << size << zero << 0.0;
    };
    row("whole pixels, translucent", {QRectF(4, 4, 4, 12)}, solid(QColor(220, 40, 40, 200)));
    row("fractional sides", {QRectF(4.3, 4, 2.45, 12)}, banded());
    row("fractional top and bottom", {QRectF(4, 3.6, 3, 12.3)}, banded());
    row("sheen alone", {QRectF(3.7, 2.2, 5.35, 15.9)}, sheen());
    row("one pair of pixels", {QRectF(6.2, 2.5, 1.6, 14)}, banded());
    row("two pairs of pixels", {QRectF(5.5, 2, 3, 14)}, banded());
    row("three pixels, the one past them taken in", {QRectF(5.5, 2, 2, 14)}, banded());
    row("wide", {QRectF(1.2, 1.5, 11.7, 20)}, banded());
    row("a wide bar, then narrow ones",
        {QRectF(0.4, 2, 6.3, 20), QRectF(8.5, 6.25, 1.5, 10), QRectF(11.1, 3, 2.8, 18.5)}, banded());
    row("clipped at the top and left", {QRectF(-2.5, -6.3, 5, 12)}, banded());
    row("clipped at the right and bottom", {QRectF(13.4, 18.2, 6, 10)}, banded());
    QTest::newRow("every edge fractional, over white")
        << QList<QRectF>{QRectF(3.7, 2.2, 5.35, 15.9)} << banded() << QColor(Qt::white) << size << zero
        << 0.0;
    QTest::newRow("over a translucent background") << QList<QRectF>{QRectF(3.7, 2.2, 5.35, 15.9)} << sheen()
                                                   << QColor(0, 128, 255, 100) << size << zero << 0.0;
    QTest::newRow("three pixels at the image's right edge")
        << QList<QRectF>{QRectF(5.5, 2, 2.5, 14)} << banded() << clear << QSize(8, 24) << zero << 0.0;
    QTest::newRow("an image of the pixels from (40, 30) on")
        << QList<QRectF>{QRectF(43.3, 31.6, 2.6, 14.2)} << banded() << clear << size << QPoint(40, 30) << 0.0;
    QTest::newRow("clipped at an offset image's top and left")
        << QList<QRectF>{QRectF(38.5, 25.5, 4, 10)} << banded() << clear << size << QPoint(40, 30) << 0.0;
    // The chart fills bars whose corners round within a pixel this way: they differ from the rounded shape by
    // no more than what the rounding takes from a corner pixel.
    QTest::newRow("corners rounded by 0.4 pixels")
        << QList<QRectF>{QRectF(4.3, 4, 2.45, 12)} << banded() << clear << size << zero << 0.4;
    QTest::newRow("corners rounded by 0.95 pixels, over white")
        << QList<QRectF>{QRectF(4, 3.6, 3, 12.3)} << banded() << QColor(Qt::white) << size << zero << 0.95;
}

// Bars blended from their gradients' tables give the pixels an antialiased fill of each bar with its gradient
// gives: exactly inside, a step or two on edges where the engine measures coverage its own way; nothing
// outside the image is touched.
void TestBarCoverageRasterizer::blendsAsThePainterFills()
{
    QFETCH(QList<QRectF>, bars);
    QFETCH(QGradientStops, stops);
    QFETCH(QColor, background);
    QFETCH(QSize, size);
    QFETCH(QPoint, origin);
    QFETCH(double, radius);
    // The reference spans the device from its first pixel, so the engine reads the gradients for the same
    // device rows.
    QImage reference = filled(QSize(origin.x(), origin.y()) + size, background);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRectF& bar : bars) {
            QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
            gradient.setStops(stops);
            if (radius > 0)
                painter.fillPath(ui::continuousRoundedRect(bar, radius), gradient);
            else
                painter.fillRect(bar, gradient);
        }
    }
    const QImage expected = reference.copy(QRect(origin, size));

    QImage image = filled(size, background);
    const std::vector<QRgb> table = gradientColorTable(stops);
    BarCoverageRasterizer rasterizer(image, origin);
    for (const QRectF& bar : bars)
        rasterizer.blendBar(bar, *GradientRows::of(QTransform(), bar), table);

    const Difference found = difference(expected, image);
    QVERIFY2(found.largest <= 3 + (radius > 0 ? cornerSteps(radius) : 0),
             qPrintable(described(found, expected, image)));
    if (radius > 0)
        return;
    // The engine takes a bar's first and last whole rows for edges at times; every pixel further in is exact.
    const QRect imagePixels(origin, size);
    for (const QRectF& bar : bars) {
        for (int y = int(std::ceil(bar.top())) + 1; y + 2 <= bar.bottom(); ++y) {
            for (int x = int(std::ceil(bar.left())); x + 1 <= bar.right(); ++x) {
                if (!imagePixels.contains(x, y))
                    continue;
                const QPoint at = QPoint(x, y) - origin;
                QCOMPARE(rawPixel(image, at.x(), at.y()), rawPixel(expected, at.x(), at.y()));
            }
        }
    }
}

void TestBarCoverageRasterizer::writesBarsAsThePainterFills_data()
{
    QTest::addColumn<QList<QRectF>>("bars");
    QTest::addColumn<QColor>("colour");
    const QColor grey(235, 235, 240);
    QTest::newRow("whole pixels") << QList<QRectF>{QRectF(1, 2, 2, 10), QRectF(4, 2, 2, 10),
                                                   QRectF(7, 2, 2, 10)}
                                  << grey;
    QTest::newRow("fractional sides, a pixel apart")
        << QList<QRectF>{QRectF(1.3, 2, 1.4, 10), QRectF(3.7, 2, 1.4, 10), QRectF(6.1, 2, 1.4, 10)} << grey;
    QTest::newRow("fractional top and bottom")
        << QList<QRectF>{QRectF(1, 2.25, 2, 9.5), QRectF(4, 2.25, 2, 9.5)} << grey;
    QTest::newRow("translucent, every edge fractional")
        << QList<QRectF>{QRectF(0.6, 1.3, 2.7, 9.9), QRectF(4.5, 1.3, 2.7, 9.9), QRectF(8.4, 1.3, 2.7, 9.9)}
        << QColor(40, 40, 60, 30);
    QTest::newRow("clipped at the image's edges")
        << QList<QRectF>{QRectF(-0.5, -3.3, 2, 20), QRectF(2.5, -3.3, 2, 20), QRectF(14.6, -3.3, 2, 20)}
        << grey;
}

// Bars of one height written into a transparent image give the pixels an antialiased fill of each gives, and
// leave the pixels between them transparent.
void TestBarCoverageRasterizer::writesBarsAsThePainterFills()
{
    QFETCH(QList<QRectF>, bars);
    QFETCH(QColor, colour);
    const QSize size(16, 12);
    QImage expected = filled(size, Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QRectF& bar : bars)
            painter.fillRect(bar, colour);
    }
    QImage image = filled(size, Qt::transparent);
    BarCoverageRasterizer(image).writeBarsOfOneHeight(bars, colour.rgba64().premultiplied().toArgb32());
    const Difference found = difference(expected, image);
    QVERIFY2(found.largest <= 3, qPrintable(described(found, expected, image)));
}

void TestBarCoverageRasterizer::clearsOnlyItsPixels()
{
    QImage image = filled(QSize(6, 6), Qt::white);
    // Device pixels 8 to 12 across and 12 to 14 down, of an image that holds those from (10, 10) on.
    BarCoverageRasterizer(image, QPoint(10, 10)).clear(QRect(8, 12, 5, 3));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(rawPixel(image, x, y), x <= 2 && y >= 2 && y <= 4 ? QRgb(0) : QRgb(0xffffffff));
}

QTEST_MAIN(TestBarCoverageRasterizer)
#include "test_barcoveragerasterizer.moc"
