/*
 * Checks that a path kept as ready-made pixels can stand in for drawing the path. The main test
 * paints the same path over two equal backgrounds, once with QPainter and once by laying the
 * picture down, and expects identical images. The picture holds the opacity, while its place comes
 * from the painter's translation plus an offset given to draw. Another test limits drawing to an
 * exposed rectangle, and the last goes through painter states that PathPicture::fits must accept
 * or refuse.
 */
#include "platform/ui/Paint.h"
#include "platform/ui/PathPicture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;

namespace {

// Something to blend onto in every pixel: opaque, translucent and clear parts in changing colours.
QImage background(QImage::Format format)
{
    QImage image(160, 120, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 160, 120);
    gradient.setColorAt(0, QColor(255, 0, 0, 255));
    gradient.setColorAt(0.5, QColor(20, 200, 90, 120));
    gradient.setColorAt(1, QColor(0, 0, 255, 30));
    // The gradient stops at row 99, so below it only the stripes are painted and the gaps between
    // them stay as filled.
    painter.fillRect(QRect(0, 0, 160, 100), gradient);
    for (int x = 0; x < 160; x += 12)
        painter.fillRect(QRect(x, 0, 5, 120), QColor(250, 240, 10, 200));
    return image;
}

// Two separate lines: one at y = 0 and a short one at y = 30. On whole coordinates a pen 1 wide
// covers half of the row on either side, so each line paints two rows.
QPainterPath hourMarks()
{
    QPainterPath path;
    path.moveTo(42, 0);
    path.lineTo(150, 0);
    path.moveTo(0, 30);
    path.lineTo(14, 30);
    return path;
}

// Goes through the data table as an int and is cast back, so it needs no metatype.
enum class Kind { stroke, fill };

} // namespace

class TestPathPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laidDownAsDrawn_data();
    void laidDownAsDrawn();
    void onlyWhereExposed();
    void fits_data();
    void fits();
};

// The kept pixels laid down anywhere a whole pixel away give what drawing the path there gives, pixel for
// pixel, on what was there before.
void TestPathPicture::laidDownAsDrawn_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QPoint>("translation");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QImage::Format>("format");

    const auto pm = QImage::Format_ARGB32_Premultiplied;
    const QPen grey(QColor(199, 199, 204), 1);
    // The radius of 8 is more than half the width of 4, so it is capped at 2; the fractional
    // position leaves every edge partly covering its pixels.
    const QPainterPath bar = continuousRoundedRect(QRectF(100.37, 20.61, 4, 30.2), 8);
    QPainterPath diagonal;
    diagonal.moveTo(3.25, 2.5);
    diagonal.lineTo(40.7, 31.1);
    diagonal.lineTo(10, 44);
    QPainterPath ring;
    ring.addEllipse(QRectF(5.5, 5.25, 33.3, 21));

    QTest::newRow("hour marks at 0.4") << hourMarks() << int(Kind::stroke) << grey << QColor() << 0.4
                                       << QPoint(0, 22) << QPoint(0, 60) << pm;
    // 22 - 22 = 0 puts the first line on the image's top edge, so its upper row is cut off.
    QTest::newRow("hour marks above the top") << hourMarks() << int(Kind::stroke) << grey << QColor() << 0.4
                                              << QPoint(0, 22) << QPoint(0, -22) << pm;
    QTest::newRow("hour marks on opaque pixels")
        << hourMarks() << int(Kind::stroke) << grey << QColor() << 0.4 << QPoint(3, 5) << QPoint(-2, 41)
        << QImage::Format_RGB32;
    QTest::newRow("rounded bar off the pixel grid")
        << bar << int(Kind::fill) << QPen(Qt::NoPen) << QColor(142, 142, 147) << 1.0 << QPoint(-60, 7)
        << QPoint(0, 0) << pm;
    QTest::newRow("translucent bar moved")
        << bar << int(Kind::fill) << QPen(Qt::NoPen) << QColor(229, 57, 53, 150) << 1.0 << QPoint(-90, 0)
        << QPoint(13, 37) << pm;
    // Square caps and the mitred corner reach beyond the path's own points, so the kept pixels
    // need more room than its bounding box.
    QTest::newRow("thick mitred stroke")
        << diagonal << int(Kind::stroke)
        << QPen(QColor(30, 30, 30), 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) << QColor() << 0.7
        << QPoint(10, 10) << QPoint(50, 40) << pm;
    QTest::newRow("ellipse filled") << ring << int(Kind::fill) << QPen(Qt::NoPen) << QColor(10, 132, 255)
                                    << 0.55 << QPoint(0, 0) << QPoint(99, 70) << pm;
}

void TestPathPicture::laidDownAsDrawn()
{
    QFETCH(QPainterPath, path);
    QFETCH(int, kind);
    QFETCH(QPen, pen);
    QFETCH(QColor, color);
    QFETCH(double, opacity);
    QFETCH(QPoint, translation);
    QFETCH(QPoint, offset);
    QFETCH(QImage::Format, format);

    // The opacity goes into the kept pixels here, because fits refuses a painter with an opacity
    // of its own. The reference below sets it on the painter instead.
    const PathPicture picture = Kind(kind) == Kind::stroke ? PathPicture::stroked(path, pen, opacity)
                                                           : PathPicture::filled(path, color, opacity);
    QVERIFY(!picture.isNull());
    QImage drawn = background(format);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(translation + offset);
        painter.setOpacity(opacity);
        if (Kind(kind) == Kind::stroke)
            painter.strokePath(path, pen);
        else
            painter.fillPath(path, color);
    }
    QImage laid = background(format);
    {
        QPainter painter(&laid);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the translation is on the painter; the offset goes to draw, and the sum must match
        // the reference. The huge exposed rectangle leaves nothing out.
        painter.translate(translation);
        QVERIFY(PathPicture::fits(painter));
        picture.draw(painter, offset, QRect(-1000, -1000, 2000, 2000));
    }
    // Without this, two untouched backgrounds would compare equal and the test would pass with
    // nothing painted.
    QVERIFY(drawn != background(format));
    QCOMPARE(laid, drawn);
}

// Strips away from the exposed part are left out; the part itself is as drawn.
void TestPathPicture::onlyWhereExposed()
{
    const QPen grey(QColor(120, 120, 128), 1);
    const PathPicture picture = PathPicture::stroked(hourMarks(), grey, 1);
    // The pen's default square caps and half width add 0.5 all round: -0.5 to 150.5 and -0.5 to
    // 30.5. Rounded out to whole pixels that is -1 to 150 and -1 to 30, so 152 by 32.
    QCOMPARE(picture.bounds(), QRect(-1, -1, 152, 32));
    QImage laid(160, 120, QImage::Format_ARGB32_Premultiplied);
    laid.fill(Qt::transparent);
    {
        QPainter painter(&laid);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter has no clip, so draw itself has to leave out the hour line: only rows 35 to
        // 44 are exposed.
        picture.draw(painter, QPoint(0, 10), QRect(0, 35, 160, 10));
    }
    // The tick's rows (39 and 40) are there, the hour line's (9 and 10) not.
    QVERIFY(qAlpha(laid.pixel(5, 40)) > 0);
    QCOMPARE(qAlpha(laid.pixel(100, 10)), 0);
    QCOMPARE(qAlpha(laid.pixel(100, 9)), 0);
}

// Painters that would not put the kept pixels down as drawing would are told so.
void TestPathPicture::fits_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("translation");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<bool>("sourceOver");
    QTest::addColumn<bool>("fits");

    const auto pm = QImage::Format_ARGB32_Premultiplied;
    const QPointF whole(3, -7);
    // This row fits; each refused row below changes just one thing from it.
    QTest::newRow("moved by whole pixels") << pm << 1.0 << whole << true << 1.0 << false << true << true;
    QTest::newRow("opaque pixels") << QImage::Format_RGB32 << 1.0 << whole << true << 1.0 << false << true
                                   << true;
    QTest::newRow("moved by half a pixel")
        << pm << 1.0 << QPointF(0.5, 0) << true << 1.0 << false << true << false;
    QTest::newRow("twice the pixels") << pm << 2.0 << whole << true << 1.0 << false << true << false;
    QTest::newRow("not antialiased") << pm << 1.0 << whole << false << 1.0 << false << true << false;
    QTest::newRow("translucent painter") << pm << 1.0 << whole << true << 0.5 << false << true << false;
    QTest::newRow("clipped") << pm << 1.0 << whole << true << 1.0 << true << true << false;
    QTest::newRow("another blend") << pm << 1.0 << whole << true << 1.0 << false << false << false;
    QTest::newRow("16-bit pixels") << QImage::Format_RGB16 << 1.0 << whole << true << 1.0 << false << true
                                   << false;
    QTest::newRow("unpremultiplied pixels")
        << QImage::Format_ARGB32 << 1.0 << whole << true << 1.0 << false << true << false;
}

void TestPathPicture::fits()
{
    QFETCH(QImage::Format, format);
    QFETCH(qreal, ratio);
    QFETCH(QPointF, translation);
    QFETCH(bool, antialiased);
    QFETCH(double, opacity);
    QFETCH(bool, clipped);
    QFETCH(bool, sourceOver);
    QFETCH(bool, fits);
    // The pixels stay unset: only the painter's state is asked about, and nothing is painted.
    QImage image(40, 40, format);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.translate(translation);
    painter.setOpacity(opacity);
    if (clipped)
        painter.setClipRect(QRect(0, 0, 10, 10));
    if (!sourceOver)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    QCOMPARE(PathPicture::fits(painter), fits);
}

QTEST_MAIN(TestPathPicture)
#include "test_pathpicture.moc"
