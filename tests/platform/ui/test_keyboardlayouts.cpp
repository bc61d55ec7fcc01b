// The app's punctuation shortcuts on other keyboards: key events as each layout makes them (its keycode, the
// character it produced, the modifiers) through the real router with that layout read by xkbcommon. A
// shortcut answers to the key printed with its character, never to another key whose shifted character
// happens to match the US one.
#include "platform/ui/KeyboardLayout.h"
#include "platform/ui/ShortcutRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;

namespace {

// XKB keycodes of the bottom row's keys right of M on a US keyboard (AB07 to AB09) and the extra key left of
// Z on ISO keyboards (LSGT).
constexpr quint32 keyAB07 = 58;
constexpr quint32 keyAB08 = 59;
constexpr quint32 keyAB09 = 60;
constexpr quint32 keyLSGT = 94;

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class TestKeyboardLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ShortcutRouter::shared().setKeyboardLayout(nullptr); }

    void punctuationShortcuts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("chordKey");
        QTest::addColumn<Qt::KeyboardModifiers>("chordModifiers");
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<int>("produced"); // the character the layout gives the press, as a check of the row
        QTest::addColumn<bool>("runs");
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        for (const char* layout : {"us", "gb"}) {
            QTest::addRow("%s: Ctrl+Shift+.", layout)
                << layout << int(Qt::Key_Period) << ctrlShift << keyAB09 << int(Qt::Key_Greater) << true;
            QTest::addRow("%s: Ctrl+Shift+,", layout)
                << layout << int(Qt::Key_Comma) << ctrlShift << keyAB08 << int(Qt::Key_Less) << true;
            QTest::addRow("%s: Ctrl+,", layout)
                << layout << int(Qt::Key_Comma) << ctrl << keyAB08 << int(Qt::Key_Comma) << true;
        }
        QTest::newRow("de: Ctrl+Shift+. gives a colon")
            << "de" << int(Qt::Key_Period) << ctrlShift << keyAB09 << int(Qt::Key_Colon) << true;
        QTest::newRow("de: Ctrl+Shift+, gives a semicolon")
            << "de" << int(Qt::Key_Comma) << ctrlShift << keyAB08 << int(Qt::Key_Semicolon) << true;
        QTest::newRow("de: Ctrl+,") << "de" << int(Qt::Key_Comma) << ctrl << keyAB08 << int(Qt::Key_Comma)
                                    << true;
        QTest::newRow("de: Ctrl+Shift+< gives > but is not Ctrl+Shift+.")
            << "de" << int(Qt::Key_Period) << ctrlShift << keyLSGT << int(Qt::Key_Greater) << false;
        QTest::newRow("fr: Ctrl+Shift+. on the semicolon key")
            << "fr" << int(Qt::Key_Period) << ctrlShift << keyAB08 << int(Qt::Key_Period) << true;
        QTest::newRow("fr: Ctrl+Shift+, gives a question mark")
            << "fr" << int(Qt::Key_Comma) << ctrlShift << keyAB07 << int(Qt::Key_Question) << true;
        QTest::newRow("fr: Ctrl+,") << "fr" << int(Qt::Key_Comma) << ctrl << keyAB07 << int(Qt::Key_Comma)
                                    << true;
        QTest::newRow("fr: Ctrl+Shift+: gives / but is not Ctrl+Shift+.")
            << "fr" << int(Qt::Key_Period) << ctrlShift << keyAB09 << int(Qt::Key_Slash) << false;
    }

    void punctuationShortcuts()
    {
        QFETCH(QString, layout);
        QFETCH(int, chordKey);
        QFETCH(Qt::KeyboardModifiers, chordModifiers);
        QFETCH(quint32, keycode);
        QFETCH(int, produced);
        QFETCH(bool, runs);
        std::shared_ptr<const KeyboardLayout> keyboard = XkbKeyboardLayout::named(layout);
        if (!keyboard)
            QSKIP("XKB does not know the layout (xkb-data is missing)");
        const KeyLevels levels = keyboard->levels(keycode, 0);
        const bool shift = chordModifiers.testFlag(Qt::ShiftModifier);
        QCOMPARE(shift ? levels.shifted : levels.base, produced);

        QCOMPARE(timesRun(keyboard, {Qt::Key(chordKey), chordModifiers}, keycode, produced), runs ? 1 : 0);
    }

    // A press whose character is not the one the keymap gives its key: Qt's Latin stand-in while a non-Latin
    // layout is in use, or a keymap other than the one typed with. The layout is not trusted then, and the
    // common layout's shifted characters decide, so no shortcut runs for another's key.
    void keymapDisagreeing_data()
    {
        QTest::addColumn<QString>("layout"); // the keymap the router reads
        QTest::addColumn<int>("chordKey");
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<int>("produced");
        QTest::addColumn<bool>("runs");
        QTest::newRow("ru: Ctrl+Shift+. as Qt's Latin stand-in >")
            << "ru" << int(Qt::Key_Period) << keyAB09 << int(Qt::Key_Greater) << true;
        QTest::newRow("ru: Ctrl+Shift+, as Qt's Latin stand-in <")
            << "ru" << int(Qt::Key_Comma) << keyAB08 << int(Qt::Key_Less) << true;
        QTest::newRow("us keymap, French Ctrl+Shift+. is itself")
            << "us" << int(Qt::Key_Period) << keyAB08 << int(Qt::Key_Period) << true;
        QTest::newRow("us keymap, French Ctrl+Shift+. is not Ctrl+Shift+,")
            << "us" << int(Qt::Key_Comma) << keyAB08 << int(Qt::Key_Period) << false;
    }

    void keymapDisagreeing()
    {
        QFETCH(QString, layout);
        QFETCH(int, chordKey);
        QFETCH(quint32, keycode);
        QFETCH(int, produced);
        QFETCH(bool, runs);
        std::shared_ptr<const KeyboardLayout> keyboard = XkbKeyboardLayout::named(layout);
        if (!keyboard)
            QSKIP("XKB does not know the layout (xkb-data is missing)");
        QVERIFY(keyboard->levels(keycode, 0).shifted != produced);
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

        QCOMPARE(timesRun(keyboard, {Qt::Key(chordKey), ctrlShift}, keycode, produced), runs ? 1 : 0);
    }

private:
    // How often a binding of `chord` runs for one press of `keycode` producing `produced`, with the router
    // reading `keyboard`.
    static int timesRun(std::shared_ptr<const KeyboardLayout> keyboard, KeyChord chord, quint32 keycode,
                        int produced)
    {
        ShortcutRouter::shared().setKeyboardLayout(std::move(keyboard));
        QWidget window;
        window.resize(200, 100);
        auto* button = new QPushButton(&window);
        int ran = 0;
        ShortcutRouter::shared().add(
            {.owner = button, .chord = chord, .action = [&ran] { ++ran; }, .shown = false});
        if (!showActive(window))
            return -1;
        // As the window system delivers it: the shortcut check first, then the press. A punctuation keysym is
        // its Latin-1 code, as is the Qt key.
        const QString text = QChar(char16_t(produced));
        QKeyEvent check(QEvent::ShortcutOverride, produced, chord.modifiers, keycode, quint32(produced), 0,
                        text);
        QCoreApplication::sendEvent(&window, &check);
        QKeyEvent press(QEvent::KeyPress, produced, chord.modifiers, keycode, quint32(produced), 0, text);
        QCoreApplication::sendEvent(&window, &press);
        return ran;
    }
};

QTEST_MAIN(TestKeyboardLayouts)
#include "test_keyboardlayouts.moc"
