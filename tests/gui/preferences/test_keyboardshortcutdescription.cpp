/*
 * Checks the layout of one description row: a title at the leading side and key caps lined up at
 * the trailing one. The single test builds the row with three keys, fixes its width at 360, forces
 * the layout and then compares cap texts, gaps and edges with exact numbers.
 */
#include "app/model/Localization.h"
#include "gui/preferences/KeyboardShortcutDescription.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QLayout>
#include <QTest>

using namespace kairu;
using Key = KeyboardShortcutKeyView::Variant;
using Kind = Key::Kind;

class TestKeyboardShortcutDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void capsAtTheTrailingSideInOrder();
};

void TestKeyboardShortcutDescription::capsAtTheTrailingSideInOrder()
{
    test::VirtualAnimator time;
    KeyboardShortcutDescription row(time.animator, QStringLiteral("$session"),
                                    {Key(Kind::Command), Key(Kind::Plus), Key::Raw("k")});
    row.resize(360, row.sizeHint().height());
    row.show();
    row.layout()->activate();
    QCoreApplication::sendPostedEvents();
    QStringList texts;
    for (const KeyboardShortcutKeyView* key : row.keys())
        texts << key->variant().id();
    QCOMPARE(texts, (QStringList{"Ctrl", "+", "K"}));
    const QList<KeyboardShortcutKeyView*>& keys = row.keys();
    // QRect::right() is x + width - 1, so the extra 1 turns the difference into the real gap: a
    // cap at x 10, 20 wide, has right() 29, and a neighbour at 34 gives 34 - 29 - 1 = 4.
    QCOMPARE(keys.at(1)->x() - keys.at(0)->geometry().right() - 1, 4);
    QCOMPARE(keys.at(2)->x() - keys.at(1)->geometry().right() - 1, 4);
    QCOMPARE(keys.at(2)->mapTo(&row, QPoint(keys.at(2)->width(), 0)).x(), 360 - SettingAnyItem::itemPadding);
    // The title at the leading side, no hover.
    QCOMPARE(row.findChild<ui::Text*>()->mapTo(&row, QPoint()).x(), SettingAnyItem::itemPadding);
    QVERIFY(!row.isHovered());
    saveScreenshot(row, QStringLiteral("description"));
}

QTEST_MAIN(TestKeyboardShortcutDescription)
#include "test_keyboardshortcutdescription.moc"
