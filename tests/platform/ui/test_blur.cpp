#include "platform/ui/Blur.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <vector>

using namespace kairu::ui;

// Shadows and glows are black shapes: they are blurred by their alpha alone. These tests hold that route to
// the pixels the blur of every channel gives.
class TestBlur final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blackShapesBlurAsAnyColour_data();
    void blackShapesBlurAsAnyColour();
    void colouredImagesKeepTheirColour();
    void narrowerThanItsReach_data();
    void narrowerThanItsReach();
    void theSumOfEveryTap_data();
    void theSumOfEveryTap();
};

namespace {

constexpr int side = 80;

// Black text and a ring on transparency in the left half; the right half is left to a coloured mark.
QImage blackShapes(double ratio, int alpha)
{
    QImage image(QSize(side * 2, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor black(0, 0, 0, alpha);
    painter.setPen(QPen(black, 3));
    painter.drawEllipse(QRectF(10.5, 10.5, 40, 40));
    painter.drawText(QRectF(8, 50, 60, 20), QStringLiteral("Deep work"));
    return image;
}

} // namespace

void TestBlur::blackShapesBlurAsAnyColour_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<int>("alpha");
    QTest::newRow("a glyph glow at 1x") << 1.0 << 1.0 << 255;
    QTest::newRow("at 2x") << 2.0 << 2.0 << 255;
    QTest::newRow("a translucent shadow, wide") << 1.0 << 4.5 << 90;
}

void TestBlur::blackShapesBlurAsAnyColour()
{
    QFETCH(double, ratio);
    QFETCH(double, sigma);
    QFETCH(int, alpha);
    QImage black = blackShapes(ratio, alpha);
    // The same shapes with a red dot far beyond the blur's reach: the image is blurred channel by channel.
    QImage mixed = black.copy();
    mixed.setPixel(mixed.width() - 2, mixed.height() / 2, qRgba(200, 0, 0, 200));

    gaussianBlur(black, sigma);
    gaussianBlur(mixed, sigma);

    QCOMPARE(black.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(black.devicePixelRatio(), ratio);
    const QRect shapes(0, 0, int(side * ratio), black.height());
    QCOMPARE(black.copy(shapes), mixed.copy(shapes));
    // Something was blurred at all: the ring's inside edge gained coverage.
    QVERIFY(qAlpha(black.pixel(QPoint(13, 30) * ratio)) > 0);
}

void TestBlur::colouredImagesKeepTheirColour()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRect(10, 10, 20, 20), QColor(30, 144, 255));

    gaussianBlur(image, 2);

    const QColor centre = QColor::fromRgba(image.pixel(20, 20));
    QCOMPARE(centre, QColor(30, 144, 255));
    const QRgb edge = image.pixel(10, 20);
    QVERIFY(qAlpha(edge) > 0 && qAlpha(edge) < 255);
    QVERIFY(qBlue(edge) > qRed(edge));
}

void TestBlur::narrowerThanItsReach_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a black dot") << QSize(2, 2) << QColor(Qt::black);
    QTest::newRow("a coloured dot") << QSize(2, 2) << QColor(Qt::red);
    QTest::newRow("a thin black column") << QSize(1, 40) << QColor(Qt::black);
    QTest::newRow("a thin coloured row") << QSize(40, 1) << QColor(Qt::blue);
}

// A glyph glow of a one-pixel mark is far smaller than the blur's reach of 9 pixels either side.
void TestBlur::narrowerThanItsReach()
{
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);

    gaussianBlur(image, 3);

    // Everything outside counts as transparent: the mark fades, keeping its colour.
    const QColor centre = image.pixelColor(size.width() / 2, size.height() / 2);
    QVERIFY(centre.alpha() > 0 && centre.alpha() < 255);
    QCOMPARE(QColor::fromRgb(centre.rgb()), colour);
}

void TestBlur::theSumOfEveryTap_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("sigma");
    QTest::newRow("wider and taller than the reach") << QSize(57, 43) << 3.0;
    QTest::newRow("narrower than the reach") << QSize(7, 30) << 4.0;
    QTest::newRow("shorter than the reach") << QSize(30, 5) << 4.0;
    QTest::newRow("a single pixel") << QSize(1, 1) << 2.0;
    QTest::newRow("twice the reach less one") << QSize(17, 17) << 3.0;
    // The first and last frames of a blur transition: too narrow to move any pixel a step, and just wide
    // enough to move some.
    QTest::newRow("too narrow to show") << QSize(40, 30) << 0.25;
    QTest::newRow("barely showing") << QSize(40, 30) << 0.35;
}

// The blur of an uneven mask against the plain sum over every tap of the kernel, pixels outside the mask
// counting as nothing: whatever order the blur adds in, each pixel lands within one step of it.
void TestBlur::theSumOfEveryTap()
{
    QFETCH(QSize, size);
    QFETCH(double, sigma);
    QImage mask(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            mask.scanLine(y)[x] = uchar((x * 37 + y * 91 + x * y * 13) % 256);

    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> kernel;
    double total = 0;
    for (int i = -reach; i <= reach; ++i)
        total += kernel.emplace_back(std::exp(-double(i * i) / (2 * sigma * sigma)));
    const auto value = [&](int x, int y) {
        return x < 0 || y < 0 || x >= size.width() || y >= size.height() ? 0.0
                                                                         : double(mask.constScanLine(y)[x]);
    };
    QImage blurred = mask;
    gaussianBlurAlpha(blurred, sigma);

    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            double sum = 0;
            for (int j = -reach; j <= reach; ++j)
                for (int i = -reach; i <= reach; ++i)
                    sum += kernel[size_t(j + reach)] * kernel[size_t(i + reach)] * value(x + i, y + j);
            const int expected = int(std::lround(sum / (total * total)));
            const int actual = blurred.constScanLine(y)[x];
            QVERIFY2(
                std::abs(actual - expected) <= 1,
                qPrintable(QStringLiteral("(%1, %2): %3, not %4").arg(x).arg(y).arg(actual).arg(expected)));
        }
}

QTEST_MAIN(TestBlur)
#include "test_blur.moc"
