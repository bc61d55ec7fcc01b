/*
 * Draws symbols by name or by file and judges them by their pixels, sizes and cache keys. Most
 * tests use the picture that Icons returns; others paint into a transparent image, so that
 * whatever is covered came from the symbol. Drawn pictures are kept between calls, and cacheKey()
 * tells a kept picture from a newly drawn one. The last test goes through the Symbol widget
 * instead, in light and dark appearance.
 */
#include "platform/ui/FreedMemory.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Symbol.h"
#include "support/WarningCounter.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>
#include <cmath>

using namespace kairu;
using ui::Icons;

class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs initTestCase once before the other slots, so the view test setup is in place for
    // all of them.
    void initTestCase() { initViewTests(); }
    void everySymbolOfTheTableDraws();
    void interfaceSymbolsAreMapped_data();
    void interfaceSymbolsAreMapped();
    void tintedSymbolPixels();
    void fillVariantIsFilled();
    void drawnPicturesAreCached();
    void releasedPicturesAreDrawnAgainAlike();
    void missingSymbolDrawsNothingAndLogsOnce();
    void symbolViewTakesTheBoxOfItsFont();
};

void TestIcons::everySymbolOfTheTableDraws()
{
    const QStringList names = Icons::symbolNames();
    // Without a lower bound, an empty table would pass, since the loop below would check nothing.
    QVERIFY(names.size() >= 14);
    for (const QString& name : names) {
        const QPixmap picture = Icons::symbol(name, 24, 1, Qt::black);
        QVERIFY2(!picture.isNull(), qPrintable(name));
        // A picture can be valid and still blank, so some pixels must be covered as well.
        QVERIFY2(coveredPixels(picture.toImage()) > 20, qPrintable(name));
    }
}

void TestIcons::interfaceSymbolsAreMapped_data()
{
    QTest::addColumn<QString>("name");
    // Each name becomes its own row, so a failure tells which symbol is not mapped.
    for (const char* name :
         {"xmark", "checkmark", "chevron.left", "chevron.right", "chevron.up", "chevron.down",
          "chevron.up.chevron.down", "ellipsis.circle", "exclamationmark.octagon", "slider.horizontal.3",
          "square.and.arrow.up", "line.3.horizontal", "play.fill", "pause.fill", "arrow.up.right",
          "chevron.right.2", "person.fill"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestIcons::interfaceSymbolsAreMapped()
{
    QFETCH(QString, name);
    QVERIFY(Icons::symbolNames().contains(name));
    QVERIFY(!Icons::symbolFile(name).isEmpty());
}

void TestIcons::tintedSymbolPixels()
{
    // The cross of "xmark" is drawn in the tint, its corners stay clear: a template image keeps only
    // coverage.
    const QColor tint(0xCC, 0x41, 0x54);
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the clear corners checked below depend on this
    // fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The box equals the image, so the points checked below are also positions within the symbol.
    Icons::paintSymbol(painter, QRectF(0, 0, 48, 48), QStringLiteral("xmark"), tint);
    painter.end();
    const QString failures = checkPixels(image, {{"centre of the cross", {24, 24}, tint},
                                                 {"top left corner", {1, 1}, Qt::transparent},
                                                 {"middle of the top edge", {24, 2}, Qt::transparent}});
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
    // Every covered pixel has the tint's hue, whatever the SVG's own colour.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only opaque pixels are compared: at the soft edges, premultiplied storage rounds the
            // colour, so an exact match cannot be expected there.
            if (pixel.alpha() == 255)
                QCOMPARE(pixel.rgb(), tint.rgb());
        }
    }
}

void TestIcons::fillVariantIsFilled()
{
    const QString play = Icons::symbolFile(QStringLiteral("play.fill"));
    // The same file is drawn here without filling, so the two pictures differ only by the fill
    // that symbol() applies for this name.
    const QImage outline = Icons::pixmap(play, QSizeF(48, 48), 1, Qt::black, false).toImage();
    const QImage filled = Icons::symbol(QStringLiteral("play.fill"), 48, 1, Qt::black).toImage();
    // The middle of the triangle is empty in the outline and covered in the filled symbol.
    const QPoint inside(21, 24);
    QCOMPARE(qAlpha(outline.pixel(inside)), 0);
    QCOMPARE(qAlpha(filled.pixel(inside)), 255);
    QVERIFY(coveredPixels(filled) > coveredPixels(outline));
}

void TestIcons::drawnPicturesAreCached()
{
    const QPixmap first = Icons::symbol(QStringLiteral("checkmark"), 20, 2, Qt::red);
    QCOMPARE(first.devicePixelRatio(), 2.0);
    // The size is given in logical units: 20 at a ratio of 2 makes 40 device pixels a side.
    QCOMPARE(first.size(), QSize(40, 40));
    // Equal cache keys mean that both pixmaps share the same data, so the second call drew
    // nothing.
    QCOMPARE(Icons::symbol(QStringLiteral("checkmark"), 20, 2, Qt::red).cacheKey(), first.cacheKey());
    // Tint and pixel ratio must both tell pictures apart, or a view would get one in the wrong
    // colour or resolution.
    QVERIFY(Icons::symbol(QStringLiteral("checkmark"), 20, 2, Qt::blue).cacheKey() != first.cacheKey());
    QVERIFY(Icons::symbol(QStringLiteral("checkmark"), 20, 1, Qt::red).cacheKey() != first.cacheKey());
}

void TestIcons::releasedPicturesAreDrawnAgainAlike()
{
    // This copy keeps its own reference to the data, so it can still be compared after the
    // release.
    const QPixmap first = Icons::symbol(QStringLiteral("checkmark"), 20, 2, Qt::red);
    ui::releaseKeptPictures();
    const QPixmap again = Icons::symbol(QStringLiteral("checkmark"), 20, 2, Qt::red);
    // A different key shows that the picture was drawn anew; the comparisons after it show that it
    // looks the same.
    QVERIFY(again.cacheKey() != first.cacheKey());
    QCOMPARE(again.devicePixelRatio(), first.devicePixelRatio());
    QCOMPARE(again.toImage(), first.toImage());
}

void TestIcons::missingSymbolDrawsNothingAndLogsOnce()
{
    const WarningCounter warnings("kairu.ui.icons");
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int i = 0; i < 3; ++i)
        Icons::paintSymbol(painter, QRectF(0, 0, 30, 30), QStringLiteral("no.such.symbol"), Qt::black);
    Icons::paint(painter, QRectF(0, 0, 30, 30), QStringLiteral(":/kairu/symbols/missing.svg"), Qt::black);
    Icons::paint(painter, QRectF(0, 0, 30, 30), QStringLiteral(":/kairu/symbols/missing.svg"), Qt::black);
    painter.end();
    QCOMPARE(coveredPixels(image), 0);
    // One warning for the unknown name, painted three times, and one for the missing file, painted
    // twice.
    QCOMPARE(warnings.count(), 2);
    QVERIFY(Icons::symbol(QStringLiteral("no.such.symbol"), 20, 1, Qt::black).isNull());
}

void TestIcons::symbolViewTakesTheBoxOfItsFont()
{
    ui::TextStyle style;
    style.size = 15;
    style.color = {QColor(0x20, 0x40, 0x60), QColor(0xE0, 0xD0, 0xC0)};
    ui::Symbol symbol(QStringLiteral("xmark"), style);
    // The hint is the font size times 1.2, square: 15 gives 18.
    QCOMPARE(symbol.sizeHint(), QSize(18, 18)); // 15 × 1.2
    symbol.resize(symbol.sizeHint());
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        const QImage image = grabView(symbol, appearance);
        // The expected colour is resolved for the same appearance the view is grabbed in, so a
        // symbol that kept its light colour in the dark would fail.
        const QColor expected = style.color.resolved(appearance == ui::Appearance::dark);
        QVERIFY2(findColor(image, image.rect(), expected, 2), qPrintable(expected.name()));
    }
}

// Pixmaps and widgets need a full application object, which this macro creates.
QTEST_MAIN(TestIcons)
#include "test_icons.moc"
