/*
 * Checks the small caps that picture keyboard keys: their captions, sizes, equality and colours.
 * Captions and sizes are read from the variant and from sizeHint() without showing anything, while
 * the colour checks render caps on a known ground and look for pixels. Caps come in two sorts,
 * fixed kinds such as Shift and raw text, and the tests keep these apart even where the captions
 * look alike.
 */
#include "app/design/Palette.h"
#include "gui/design/KeyboardShortcutKeyView.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QHBoxLayout>
#include <QTest>

using namespace kairu;
using ui::Appearance;
using Key = KeyboardShortcutKeyView::Variant;
using Kind = Key::Kind;

// Lets a key variant travel through the test data table, which stores its values as QVariants.
Q_DECLARE_METATYPE(kairu::KeyboardShortcutKeyView::Variant)

class TestKeyCaps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void caps_data();
    void caps();
    void equality();
    void plusHasNoCap();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestKeyCaps::caps_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width"); // in whole points, in the bundled font: never under 28 but for "+"
    // This desktop's names for the modifier keys; the other caps as drawn everywhere.
    QTest::newRow("command") << Key(Kind::Command) << "Ctrl" << 32;
    QTest::newRow("shift") << Key(Kind::Shift) << "Shift" << 39;
    QTest::newRow("option") << Key(Kind::Opt) << "Alt" << 29;
    QTest::newRow("control") << Key(Kind::Ctrl) << "Super" << 45;
    QTest::newRow("return") << Key(Kind::Return) << QStringLiteral("Return \u21A9") << 64;
    QTest::newRow("escape") << Key(Kind::Esc) << "Esc" << 33;
    QTest::newRow("plus") << Key(Kind::Plus) << "+" << 8;
    QTest::newRow("left") << Key(Kind::Left) << QStringLiteral("\u2190") << 28;
    QTest::newRow("down") << Key(Kind::Down) << QStringLiteral("\u2193") << 28;
    // Raw text is shown in capitals, so "k" gives "K". Its cap has the minimum width of 28.
    QTest::newRow("raw letter") << Key::Raw("k") << "K" << 28;
    // Not the same cap as the escape kind above: raw text gives "ESC" at 35 points, the kind gives
    // "Esc" at 33.
    QTest::newRow("raw esc") << Key::Raw("esc") << "ESC" << 35;
    QTest::newRow("raw word") << Key::Raw("space bar") << "SPACE BAR" << 75;
}

void TestKeyCaps::caps()
{
    QFETCH(Key, key);
    QFETCH(QString, text);
    QFETCH(int, width);
    // The id is the caption as drawn, after any change to capitals.
    QCOMPARE(key.id(), text);
    KeyboardShortcutKeyView cap(key);
    QCOMPARE(cap.sizeHint().width(), width);
    // One line of 11-point text with 4 points above and below; "+" alone has no padding.
    QCOMPARE(cap.sizeHint().height(), key == Key(Kind::Plus) ? 14 : 22);
}

void TestKeyCaps::equality()
{
    QCOMPARE(Key::Raw("k"), Key::Raw("k"));
    // Raw variants compare by the text they were given, so these two differ although "k" is
    // captioned "K".
    QVERIFY(Key::Raw("k") != Key::Raw("K"));
    QVERIFY(Key::Raw("esc") != Key(Kind::Esc));
    QCOMPARE(Key(Kind::Up), Key(Kind::Up));
    QVERIFY(Key(Kind::Up) != Key(Kind::Down));
}

void TestKeyCaps::plusHasNoCap()
{
    // On a blue ground: a bare "+" shows no white and no outline; a cap is white inside a light grey line.
    test::Host host(QSize(100, 40), ui::NamedColor::fixed(Qt::blue));
    auto* plus = host.place(new KeyboardShortcutKeyView(Key(Kind::Plus)), QPoint(10, 10));
    auto* escape = host.place(new KeyboardShortcutKeyView(Key(Kind::Esc)), QPoint(40, 10));
    const QImage image = grabView(host, Appearance::light);
    // Searches the whole area of the plus sign, so a stray piece of cap or outline anywhere in it
    // fails the test.
    QVERIFY(!findColor(image, plus->geometry(), DSWhite().resolved(false), 2));
    QVERIFY(!findColor(image, plus->geometry(), DSLightGray().resolved(false), 2));
    // The escape cap sits at (40, 10). The points are 3 inside its corner for the fill, on its top
    // edge for the outline, and 2 above that edge, where the blue ground must still show.
    QCOMPARE(checkPixels(image,
                         {{"fill", QPoint(43, 13), DSWhite().resolved(false)},
                          {"outline", QPoint(40 + escape->width() / 2, 10), DSLightGray().resolved(false)},
                          {"past the outline", QPoint(40 + escape->width() / 2, 8), Qt::blue}},
                         24),
             QString());
}

void TestKeyCaps::screenshots()
{
    QFETCH(Appearance, appearance);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const Key& key :
         {Key(Kind::Command), Key(Kind::Plus), Key::Raw("k"), Key(Kind::Shift), Key(Kind::Opt),
          Key(Kind::Ctrl), Key(Kind::Return), Key(Kind::Esc), Key(Kind::Left), Key(Kind::Up)})
        layout->addWidget(new KeyboardShortcutKeyView(key));
    // The stretch takes up the spare width, so the caps stay together at the left.
    layout->addStretch(1);
    test::Backdrop backdrop(row, 12, 420);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("keycaps"));
    // Finds the cap added first, the Ctrl one. Its rectangle is then mapped to the backdrop, since
    // the image uses the backdrop's coordinates.
    auto* first = row->findChild<KeyboardShortcutKeyView*>();
    QVERIFY(findColor(image, QRect(first->mapTo(&backdrop, QPoint()), first->size()),
                      ui::color(DSDarkGray(), &backdrop), 40));
}

// Provides the program's entry point; the moc output included next belongs to the Q_OBJECT class
// above.
QTEST_MAIN(TestKeyCaps)
#include "test_keycaps.moc"
