#include "app/design/Palette.h"
#include "gui/design/KeyboardShortcutKeyView.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QHBoxLayout>
#include <QTest>

using namespace kairu;
using ui::Appearance;
using Key = KeyboardShortcutKeyView::Variant;
using Kind = Key::Kind;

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
    QTest::addColumn<int>("width"); // in whole points, as laid out
    // This desktop's names for the modifier keys; the other caps as drawn everywhere.
    QTest::newRow("command") << Key(Kind::Command) << "Ctrl" << 0;
    QTest::newRow("shift") << Key(Kind::Shift) << "Shift" << 0;
    QTest::newRow("option") << Key(Kind::Opt) << "Alt" << 0;
    QTest::newRow("control") << Key(Kind::Ctrl) << "Super" << 0;
    QTest::newRow("return") << Key(Kind::Return) << QStringLiteral("Return \u21A9") << 0;
    QTest::newRow("escape") << Key(Kind::Esc) << "Esc" << 0;
    QTest::newRow("plus") << Key(Kind::Plus) << "+" << 0;
    QTest::newRow("left") << Key(Kind::Left) << QStringLiteral("\u2190") << 0;
    QTest::newRow("down") << Key(Kind::Down) << QStringLiteral("\u2193") << 0;
    QTest::newRow("raw letter") << Key::Raw("k") << "K" << 0;
    QTest::newRow("raw esc") << Key::Raw("esc") << "ESC" << 0;
    QTest::newRow("raw word") << Key::Raw("space bar") << "SPACE BAR" << 0;
}

void TestKeyCaps::caps()
{
    QFETCH(Key, key);
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(key.id(), text);
    KeyboardShortcutKeyView cap(key);
    qDebug() << text << cap.sizeHint();
    QCOMPARE(cap.sizeHint().width(), width);
}

void TestKeyCaps::equality()
{
    QCOMPARE(Key::Raw("k"), Key::Raw("k"));
    QVERIFY(Key::Raw("k") != Key::Raw("K"));
    QVERIFY(Key::Raw("esc") != Key(Kind::Esc));
    QCOMPARE(Key(Kind::Up), Key(Kind::Up));
    QVERIFY(Key(Kind::Up) != Key(Kind::Down));
}

void TestKeyCaps::plusHasNoCap()
{
    KeyboardShortcutKeyView plus(Key(Kind::Plus));
    KeyboardShortcutKeyView escape(Key(Kind::Esc));
    plus.resize(plus.sizeHint());
    escape.resize(escape.sizeHint());
    // A bare "+" is narrower than the least cap and has no fill; a cap fills its corners' inside in white.
    QVERIFY(plus.width() < 28);
    QCOMPARE(escape.height(), plus.height() + 8);
    const QImage bare = grabView(plus, Appearance::light);
    const QImage capped = grabView(escape, Appearance::light);
    QVERIFY(!findColor(bare, bare.rect(), DSWhite().resolved(false), 2));
    QCOMPARE(checkPixels(capped, {{"fill", QPoint(3, 3), DSWhite().resolved(false)},
                                  {"outline", QPoint(escape.width() / 2, 0), DSLightGray().resolved(false)}},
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
    for (const Key& key : {Key(Kind::Command), Key(Kind::Plus), Key::Raw("k"), Key(Kind::Shift), Key(Kind::Opt),
                           Key(Kind::Ctrl), Key(Kind::Return), Key(Kind::Esc), Key(Kind::Left), Key(Kind::Up)})
        layout->addWidget(new KeyboardShortcutKeyView(key));
    layout->addStretch(1);
    test::Backdrop backdrop(row, 12, 420);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("keycaps"));
    auto* first = row->findChild<KeyboardShortcutKeyView*>();
    QVERIFY(findColor(image, QRect(first->mapTo(&backdrop, QPoint()), first->size()),
                      ui::color(DSDarkGray(), &backdrop), 40));
}

QTEST_MAIN(TestKeyCaps)
#include "test_keycaps.moc"
