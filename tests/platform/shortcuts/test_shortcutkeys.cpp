/*
 * Checks the conversions from a Qt key combination to an X11 key symbol, to the portal's trigger
 * notation and to the text shown to users, and then the modifier bits that X11 grabs and key
 * events use. The functions are called directly with fixed values, so neither a display nor a bus
 * is needed. Each combination row feeds one key through all three conversions, which keeps the
 * notations in step.
 */
#include "platform/shortcuts/ShortcutKeys.h"
#include "platform/shortcuts/X11Modifiers.h"

#include <QtTest>

using namespace kairu;

namespace {
// Most rows use these three modifiers; Meta is written LOGO for the portal and Super for users.
constexpr auto ctrlAltSuper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
} // namespace

class TestShortcutKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The X11 symbol and the desktop portal's notation of a combination, and the text users read.
    void combinations_data()
    {
        QTest::addColumn<QKeyCombination>("combination");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<QString>("portal");
        QTest::addColumn<QString>("text");
        // The symbol is the unshifted one, 0x73 for a small s, and the portal's key name follows
        // it, while the user's text shows a capital.
        QTest::newRow("letter") << QKeyCombination(ctrlAltSuper, Qt::Key_S) << 0x73u << "CTRL+ALT+LOGO+s"
                                << "Ctrl+Alt+Super+S";
        QTest::newRow("equals") << QKeyCombination(ctrlAltSuper, Qt::Key_Equal) << 0x3du
                                << "CTRL+ALT+LOGO+equal"
                                << "Ctrl+Alt+Super+=";
        QTest::newRow("backtick") << QKeyCombination(ctrlAltSuper, Qt::Key_QuoteLeft) << 0x60u
                                  << "CTRL+ALT+LOGO+grave"
                                  << "Ctrl+Alt+Super+`";
        QTest::newRow("comma") << QKeyCombination(ctrlAltSuper, Qt::Key_Comma) << 0x2cu
                               << "CTRL+ALT+LOGO+comma"
                               << "Ctrl+Alt+Super+,";
        QTest::newRow("period") << QKeyCombination(ctrlAltSuper, Qt::Key_Period) << 0x2eu
                                << "CTRL+ALT+LOGO+period"
                                << "Ctrl+Alt+Super+.";
        // Shift is named first here but comes after Ctrl in both texts: the output order is fixed.
        // The symbol stays that of the digit 7, not of the character Shift would give.
        QTest::newRow("digit with shift")
            << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_7) << 0x37u << "CTRL+SHIFT+7"
            << "Ctrl+Shift+7";
        QTest::newRow("function key") << QKeyCombination(Qt::AltModifier, Qt::Key_F12) << 0xffc9u << "ALT+F12"
                                      << "Alt+F12";
        QTest::newRow("arrow") << QKeyCombination(Qt::MetaModifier, Qt::Key_Up) << 0xff52u << "LOGO+Up"
                               << "Super+Up";
        QTest::newRow("page down") << QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown) << 0xff56u
                                   << "CTRL+Page_Down"
                                   << "Ctrl+PgDown";
    }

    void combinations()
    {
        QFETCH(QKeyCombination, combination);
        QFETCH(uint, keysym);
        QFETCH(QString, portal);
        QFETCH(QString, text);
        // A missing symbol falls back to a default one, so the row fails in the comparison instead
        // of reading an empty optional.
        QCOMPARE(keySymbol(combination.key()).value_or(KeySymbol{}).keysym, keysym);
        QCOMPARE(portalShortcutTrigger(combination), portal);
        QCOMPARE(globalShortcutText(combination), text);
    }

    // A key with no symbol cannot be offered to the desktop.
    void keysWithoutSymbol()
    {
        QVERIFY(!keySymbol(Qt::Key_unknown));
        QVERIFY(!keySymbol(Qt::Key_VolumeUp));
        // The whole trigger is empty; a leftover "CTRL+" would be a trigger without a key.
        QCOMPARE(portalShortcutTrigger(QKeyCombination(Qt::ControlModifier, Qt::Key_VolumeUp)), QString());
    }

    // The server's bits follow the keymap's placement of Alt and Super; a key event's state counts only
    // the combination's modifiers, whatever the locks, buttons and keyboard group.
    void modifierBits()
    {
        // Alt, Super and Num Lock sit on other bits than in the default masks, so code with fixed
        // positions would fail below.
        X11ModifierMasks moved;
        moved.alt = 1 << 5;
        moved.super = 1 << 7;
        moved.numLock = 1 << 3;
        // With the default masks Ctrl is bit 2, Alt bit 3 and Super bit 6: 4 + 8 + 64 = 76. With
        // the moved ones and Shift it is 1 + 4 + 32 + 128 = 165.
        QCOMPARE(x11Modifiers(ctrlAltSuper, X11ModifierMasks{}), quint16((1 << 2) | (1 << 3) | (1 << 6)));
        QCOMPARE(x11Modifiers(ctrlAltSuper | Qt::ShiftModifier, moved),
                 quint16((1 << 0) | (1 << 2) | (1 << 5) | (1 << 7)));
        // X11 matches a grab's modifiers exactly, so each lock state needs its own variant: none,
        // Caps Lock (2), Num Lock (8) and both (10).
        QCOMPARE(lockVariants(moved), (QList<quint16>{0, 1 << 1, 1 << 3, (1 << 1) | (1 << 3)}));
        // Bit 3 is Num Lock in this keymap, though it is Alt by default; 0x2000 is the keyboard
        // group and 0x100 a mouse button. Only 4 + 32 + 128 = 164 may remain.
        const quint16 pressedWithLocksAndGroup =
            (1 << 2) | (1 << 5) | (1 << 7) | (1 << 1) | (1 << 3) | 0x2000 | 0x100;
        QCOMPARE(combinationState(pressedWithLocksAndGroup, moved), quint16((1 << 2) | (1 << 5) | (1 << 7)));
    }
};

QTEST_GUILESS_MAIN(TestShortcutKeys)
#include "test_shortcutkeys.moc"
