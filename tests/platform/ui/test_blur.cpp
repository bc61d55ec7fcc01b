#include "platform/ui/Blur.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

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

QTEST_MAIN(TestBlur)
#include "test_blur.moc"
