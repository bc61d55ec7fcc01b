/*
 * Checks the colour and shadow that the text of a calendar block is given. Each test fills a
 * BlockRecipe, has makeBlock turn it into a block with the shared categories, and wraps that block
 * in the modifier under test. The modifier is then asked for its colour and shadow as values,
 * applied to a text style, or made to paint into an image whose pixels are read back. The last
 * route confirms that the values reach the picture.
 */
#include "CalendarBlocks.h"

#include "app/model/Localization.h"
#include "gui/calendar/CalendarItemModelTextModifier.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;

// QTest::addColumn and QFETCH below need Appearance known as a metatype; the macro has to stand at
// global scope and ahead of their use.
Q_DECLARE_METATYPE(kairu::ui::Appearance)

class TestCalendarItemModelTextModifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textLook_data();
    void textLook();
    void paleEventsReadOnTheirFill();
    void styleCarriesBothAppearances();
    void shadowIsDrawnUnderFilledBlocksOnly_data();
    void shadowIsDrawnUnderFilledBlocksOnly();

private:
    CalendarCategories m_categories;
};

// Events, stored or being drawn, take their block colour, 0.4 darker in light and 0.3 lighter in dark;
// every other block is white with a black shadow at half opacity, radius 2, whatever the appearance.
void TestCalendarItemModelTextModifier::textLook_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("calendarColor");
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<bool>("shadow");
    // (255, 224, 102) - 102 and (26, 35, 126) + 76.5, each channel kept within 0…255.
    QTest::newRow("pale event, light")
        << "event" << paleYellow << Appearance::light << QColor(153, 122, 0) << false;
    // Blue gives 102 + 76.5 = 178.5, which falls between two whole values; red and green pass 255
    // and stop there.
    QTest::newRow("pale event, dark")
        << "event" << paleYellow << Appearance::dark << QColor(255, 255, 178) << false;
    // Here the lower bound is reached: 26 - 102 and 35 - 102 both become 0, and blue keeps 126 -
    // 102 = 24.
    QTest::newRow("dark event, light")
        << "event" << darkNavy << Appearance::light << QColor(0, 0, 24) << false;
    QTest::newRow("dark event, dark")
        << "event" << darkNavy << Appearance::dark << QColor(102, 111, 202) << false;
    QTest::newRow("drawn event, light")
        << "unknown" << paleYellow << Appearance::light << QColor(153, 122, 0) << false;
    QTest::newRow("drawn event, dark")
        << "unknown" << darkNavy << Appearance::dark << QColor(102, 111, 202) << false;
    // The calendar colour is pale yellow here too, so a kind that took it by mistake would give
    // (153, 122, 0) or (255, 255, 178) and miss white.
    for (const QString& kind : {"focus", "break", "pause", "unknownSession", "todo", "projected", "meta"})
        for (Appearance appearance : {Appearance::light, Appearance::dark})
            QTest::addRow("%s, %s", qPrintable(kind), appearance == Appearance::light ? "light" : "dark")
                << kind << paleYellow << appearance << QColor(Qt::white) << true;
}

void TestCalendarItemModelTextModifier::textLook()
{
    QFETCH(QString, kind);
    QFETCH(QColor, calendarColor);
    QFETCH(Appearance, appearance);
    QFETCH(QColor, expected);
    QFETCH(bool, shadow);
    BlockRecipe recipe;
    recipe.kind = kind;
    recipe.calendarColor = calendarColor;
    const NewCalendarItemModel block = makeBlock(recipe, m_categories);
    const CalendarItemModelTextModifier modifier(block);
    // One step of tolerance covers the halves, such as 178.5, whichever way they are rounded.
    QVERIFY2(colorsMatch(modifier.color(appearance), expected, 1),
             qPrintable(modifier.color(appearance).name()));
    QCOMPARE(modifier.color(appearance).alpha(), 255);
    // QCOMPARE leaves the function on a mismatch, so the shadow is dereferenced below only once it
    // is known to exist.
    QCOMPARE(modifier.shadow().has_value(), shadow);
    if (shadow) {
        // rgb() reports the colour as opaque, so the shadow's opacity needs the separate check
        // that follows.
        QCOMPARE(modifier.shadow()->color.rgb(), QColor(Qt::black).rgb());
        QCOMPARE(modifier.shadow()->color.alpha(), 128);
        QCOMPARE(modifier.shadow()->radius, 2.0);
        QCOMPARE(modifier.shadow()->offset, QPointF());
    }
}

// A pale calendar colour reads darker than itself in light and lighter in dark.
void TestCalendarItemModelTextModifier::paleEventsReadOnTheirFill()
{
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("event");
    recipe.calendarColor = paleYellow;
    const NewCalendarItemModel block = makeBlock(recipe, m_categories);
    const CalendarItemModelTextModifier modifier(block);
    // lightness() is the mean of the largest and smallest channel: about 178 for (255, 224, 102),
    // 76 for (153, 122, 0) and 216 for (255, 255, 178).
    QVERIFY(modifier.color(Appearance::light).lightness() < paleYellow.lightness());
    QVERIFY(modifier.color(Appearance::dark).lightness() > paleYellow.lightness());
}

// The style holds the colour of each appearance, so text painted later follows a change of appearance.
void TestCalendarItemModelTextModifier::styleCarriesBothAppearances()
{
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("event");
    const NewCalendarItemModel block = makeBlock(recipe, m_categories);
    const CalendarItemModelTextModifier modifier(block);
    ui::TextStyle base;
    base.size = 12;
    base.weight = ui::FontWeight::bold;
    // apply replaces the colour and must leave the size and weight as they were, hence the values
    // set on the base.
    const ui::TextStyle styled = modifier.apply(base);
    QCOMPARE(styled.color.light, modifier.color(Appearance::light));
    QCOMPARE(styled.color.dark, modifier.color(Appearance::dark));
    QCOMPARE(styled.size, 12.0);
    QCOMPARE(styled.weight, ui::FontWeight::bold);
}

// Painted on a transparent picture: white text on a filled block leaves a grey halo around its glyphs; an
// event's text has none, only its own colour.
void TestCalendarItemModelTextModifier::shadowIsDrawnUnderFilledBlocksOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("session") << "focus";
    QTest::newRow("event") << "event";
}

void TestCalendarItemModelTextModifier::shadowIsDrawnUnderFilledBlocksOnly()
{
    QFETCH(QString, kind);
    BlockRecipe recipe;
    recipe.kind = kind;
    const NewCalendarItemModel block = makeBlock(recipe, m_categories);
    const CalendarItemModelTextModifier modifier(block);
    ui::TextStyle style;
    style.size = 12;
    style.weight = ui::FontWeight::bold;
    const ui::TextLayout layout(QStringLiteral("I"), style);
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        modifier.draw(painter, layout, QPointF(10, 6), Appearance::light);
    }
    // The casts cut the fraction off, so one pixel is added to take in a partly covered last
    // column and row.
    const QRect glyphs(10, 6, int(layout.size().width()) + 1, int(layout.size().height()) + 1);
    // Left of the glyph's box, within the blur's reach.
    const QColor halo = image.pixelColor(8, 6 + int(layout.size().height() / 2));
    if (kind == u"focus") {
        // Checked before the channels, because a fully transparent pixel also reads as black and
        // would pass the next line.
        QVERIFY(halo.alpha() > 0);
        QVERIFY(halo.red() < 20 && halo.green() < 20 && halo.blue() < 20);
        QVERIFY(findColor(image, glyphs, Qt::white, 10));
    } else {
        QCOMPARE(halo.alpha(), 0);
        QVERIFY(findColor(image, glyphs, modifier.color(Appearance::light), 10));
    }
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestCalendarItemModelTextModifier)
#include "test_calendaritemmodeltextmodifier.moc"
