// The pixmap cache's own count, which Qt declares for its tests only.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include "ShellTest.h"
#include "gui/shell/KeptPixmapIconEngine.h"
#include "gui/shell/MacProgressPie.h"
#include "gui/shell/StatusNotifierItem.h"

#include <QPainter>

using namespace kairu;

namespace {

QPixmap filled(int side, qreal ratio, QColor color)
{
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    return pixmap;
}

// A red icon drawn at 22 pixels and a blue one at 44, for pixel ratios 1 and 2.
QList<QPixmap> twoPixmaps()
{
    return {filled(22, 1.0, Qt::red), filled(44, 2.0, Qt::blue)};
}

QIcon twoSizes()
{
    return KeptPixmapIconEngine::icon(twoPixmaps());
}

// Qt's own icon of the same pixmaps, which the kept one answers as.
QIcon qtTwoSizes()
{
    QIcon icon;
    for (const QPixmap& pixmap : twoPixmaps())
        icon.addPixmap(pixmap);
    return icon;
}

} // namespace

class TestKeptPixmapIconEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The pixmap drawn for the size asked for, else the nearest one scaled, with the pixel ratio Qt's own
    // icon gives it.
    void pixmap_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("color");
        QTest::newRow("as drawn, ratio 1") << 22 << 1.0 << 22 << QColor(Qt::red);
        QTest::newRow("as drawn, ratio 2") << 22 << 2.0 << 44 << QColor(Qt::blue);
        QTest::newRow("smaller, ratio 1: scaled down") << 16 << 1.0 << 16 << QColor(Qt::red);
        QTest::newRow("smaller, ratio 2: scaled down") << 16 << 2.0 << 32 << QColor(Qt::blue);
        QTest::newRow("larger, ratio 1: never scaled up") << 30 << 1.0 << 22 << QColor(Qt::red);
        QTest::newRow("ratio 3: the highest ratio's") << 22 << 3.0 << 44 << QColor(Qt::blue);
    }
    void pixmap()
    {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QFETCH(int, pixels);
        QFETCH(QColor, color);
        const QIcon icon = twoSizes();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.actualSize(QSize(side, side)), qtTwoSizes().actualSize(QSize(side, side)));
        const QImage image = icon.pixmap(QSize(side, side), ratio).toImage();
        QCOMPARE(image.size(), QSize(pixels, pixels));
        QCOMPARE(image.pixelColor(pixels / 2, pixels / 2), color);
        const QPixmap qts = qtTwoSizes().pixmap(QSize(side, side), ratio);
        QCOMPARE(image.devicePixelRatio(), qts.devicePixelRatio());
        QCOMPARE(image.size(), qts.size());
    }

    void paintsThePixmapForTheDevicesRatio()
    {
        QImage target(QSize(44, 44), QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(2.0);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        twoSizes().paint(&painter, QRect(0, 0, 22, 22));
        painter.end();
        QCOMPARE(target.pixelColor(22, 22), QColor(Qt::blue));
    }

    void emptyAndOtherModes()
    {
        QVERIFY(KeptPixmapIconEngine::icon({}).isNull());
        QVERIFY(KeptPixmapIconEngine::icon({QPixmap()}).isNull());
        // The disabled look is Qt's, made from the same pixmaps.
        const QImage disabled = twoSizes().pixmap(QSize(22, 22), 1.0, QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(22, 22));
        QVERIFY(disabled.pixelColor(11, 11) != QColor(Qt::red));
    }

    // The tray's pie changes every second: neither handing it to the bus nor painting it may fill the shared
    // pixmap cache, whose flush timer would otherwise wake the app every thirty seconds.
    void trayPieStaysOutOfThePixmapCache()
    {
        QPixmapCache::clear();
        QCOMPARE(QPixmapCache::totalUsed(), 0);
        for (const double progress : {0.1, 0.2, 0.3}) {
            const QIcon icon = MacProgressPie().drawProgressMenuBarButton(progress, false);
            QCOMPARE(StatusNotifierItem::toDBusImages(icon).size(), 2);
            QImage target(QSize(22, 22), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&target);
            icon.paint(&painter, target.rect());
        }
        QCOMPARE(QPixmapCache::totalUsed(), 0);
    }
};

KAIRU_SHELL_TEST_MAIN(TestKeptPixmapIconEngine)
#include "test_keptpixmapiconengine.moc"
