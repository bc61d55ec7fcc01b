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
        ShortcutRouter::shared().setKeyboardLayout(keyboard);

        QWidget window;
        window.resize(200, 100);
        auto* button = new QPushButton(&window);
        int ran = 0;
        ShortcutRouter::shared().add({.owner = button,
                                      .chord = {Qt::Key(chordKey), chordModifiers},
                                      .action = [&ran] { ++ran; },
                                      .shown = false});
        QVERIFY(showActive(window));

        // As the window system delivers it: the shortcut check first, then the press. A punctuation keysym is
        // its Latin-1 code, as is the Qt key.
        const QString text = QChar(char16_t(produced));
        QKeyEvent check(QEvent::ShortcutOverride, produced, chordModifiers, keycode, quint32(produced), 0,
                        text);
        QCoreApplication::sendEvent(&window, &check);
        QKeyEvent press(QEvent::KeyPress, produced, chordModifiers, keycode, quint32(produced), 0, text);
        QCoreApplication::sendEvent(&window, &press);

        QCOMPARE(ran, runs ? 1 : 0);
    }
};

QTEST_MAIN(TestKeyboardLayouts)
#include "test_keyboardlayouts.moc"
