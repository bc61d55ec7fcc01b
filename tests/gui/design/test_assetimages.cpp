/*
 * Renders assets into images and judges them by their pixels. Catalogue entries must leave a
 * minimum of ink, icons must come out in the tint alone, pictures must keep colours of their own,
 * and a name without an asset must paint nothing and log a warning. Exact colours are read back
 * with opaqueColours, amounts of ink with coveredPixels.
 */
#include "app/design/AssetCatalogue.h"
#include "gui/design/AssetImages.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>

using namespace kairu;

namespace {

// The colours of the fully covered pixels.
QSet<QRgb> opaqueColours(const QImage& image)
{
    // Partly covered edge pixels carry another alpha, so their QRgb differs from the tint's even
    // where the hue is the same. Skipping them lets a tinted icon come down to one entry.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

class TestAssetImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void everyAssetDraws();
    void iconsTakeTheTintPicturesKeepTheirColours_data();
    void iconsTakeTheTintPicturesKeepTheirColours();
    void missingAssetDrawsNothing();
};

void TestAssetImages::everyAssetDraws()
{
    for (const CatalogueImage& entry : catalogueImages()) {
        const QPixmap picture =
            assetPixmap(ImageResource{entry.name, resourceBundle()}, QSizeF(32, 32), 1, Qt::black);
        QVERIFY2(!picture.isNull(), qPrintable(entry.name));
        // A pixmap that exists but is blank would pass the null check, so some ink is asked for
        // too.
        QVERIFY2(coveredPixels(picture.toImage()) > 30, qPrintable(entry.name));
    }
}

void TestAssetImages::iconsTakeTheTintPicturesKeepTheirColours_data()
{
    QTest::addColumn<ImageResource>("resource");
    QTest::addColumn<bool>("tinted");
    QTest::newRow("coffee") << ImageResource::coffee() << true;
    QTest::newRow("instagram") << ImageResource::instagram() << true;
    QTest::newRow("Bolt") << ImageResource::bolt() << true;
    QTest::newRow("appicon") << ImageResource::appicon() << false;
    QTest::newRow("qr code") << ImageResource::iosDownloadQrCode() << false;
    QTest::newRow("onboarding-log") << ImageResource::onboardingLog() << false;
}

void TestAssetImages::iconsTakeTheTintPicturesKeepTheirColours()
{
    QFETCH(ImageResource, resource);
    QFETCH(bool, tinted);
    const QColor tint(0x1B, 0x7F, 0x9E); // a colour none of the own pictures uses
    const QSet<QRgb> colours = opaqueColours(assetPixmap(resource, QSizeF(64, 64), 1, tint).toImage());
    QVERIFY(!colours.isEmpty());
    // A tinted icon gives a set of exactly one colour. A picture must lack the tint and show at
    // least two colours, since a single flat one could still be the result of tinting.
    if (tinted)
        QCOMPARE(colours, QSet<QRgb>{tint.rgba()});
    else
        QVERIFY(!colours.contains(tint.rgba()) && colours.size() > 1);
}

void TestAssetImages::missingAssetDrawsNothing()
{
    // The expected warning is registered before the paint that logs it; QtTest fails the test if
    // it never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no-such-image"));
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so a count of 0 means something only after this
    // fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintAsset(painter, QRectF(0, 0, 20, 20),
               ImageResource{QStringLiteral("no-such-image"), resourceBundle()}, Qt::black);
    painter.end();
    QCOMPARE(coveredPixels(image), 0);
}

QTEST_MAIN(TestAssetImages)
#include "test_assetimages.moc"
