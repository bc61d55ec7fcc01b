/*
 * Checks how shortcuts written with command, option, control and shift become Qt chords, which key
 * presses such a chord accepts, and how it reads as text. The tests are table-driven: QTest runs
 * each _data slot first and then its partner once per row. Matching is tested on chords built
 * straight from Qt modifiers, so a wrong modifier mapping shows up in the mapping and text tests
 * and not there.
 */
#include "platform/ui/KeyChord.h"

#include <QTest>

using namespace kairu::ui;

// Lets the flags type be used as a test column. The macro specialises a global template, so it
// stands outside any namespace and spells the type in full.
Q_DECLARE_METATYPE(kairu::ui::EventModifiers)

class TestKeyChord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modifierMapping_data();
    void modifierMapping();
    void matching_data();
    void matching();
    void text_data();
    void text();
};

void TestKeyChord::modifierMapping_data()
{
    QTest::addColumn<EventModifiers>("modifiers");
    QTest::addColumn<Qt::KeyboardModifiers>("expected");
    // Cells must have exactly the column's type, and a single enumerator is not yet a flags value,
    // hence the explicit conversions.
    QTest::newRow("command is Ctrl") << EventModifiers(EventModifier::command)
                                     << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("option is Alt") << EventModifiers(EventModifier::option)
                                   << Qt::KeyboardModifiers(Qt::AltModifier);
    // The names cross over here: command takes Qt's Control, so control has to go to Meta, the
    // Super key.
    QTest::newRow("control is Super")
        << EventModifiers(EventModifier::control) << Qt::KeyboardModifiers(Qt::MetaModifier);
    QTest::newRow("shift") << EventModifiers(EventModifier::shift)
                           << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("all four") << (EventModifier::command | EventModifier::option | EventModifier::control |
                                  EventModifier::shift)
                              << (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                                  Qt::ShiftModifier);
    QTest::newRow("none") << EventModifiers() << Qt::KeyboardModifiers();
}

void TestKeyChord::modifierMapping()
{
    QFETCH(EventModifiers, modifiers);
    QFETCH(Qt::KeyboardModifiers, expected);
    QCOMPARE(toQtModifiers(modifiers), expected);
}

void TestKeyChord::matching_data()
{
    // Keys are plain ints because a key event reports its key as one. The first pair of columns is
    // the chord, the second the press.
    QTest::addColumn<int>("chordKey");
    QTest::addColumn<Qt::KeyboardModifiers>("chordModifiers");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<Qt::KeyboardModifiers>("pressedModifiers");
    QTest::addColumn<bool>("expected");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("same key") << int(Qt::Key_Escape) << none << int(Qt::Key_Escape) << none << true;
    // Modifiers must agree exactly: one too many fails here, one too few in the next row.
    QTest::newRow("extra modifier") << int(Qt::Key_Escape) << none << int(Qt::Key_Escape) << ctrl << false;
    QTest::newRow("missing modifier") << int(Qt::Key_Return) << ctrl << int(Qt::Key_Return) << none << false;
    // Two differences are bridged at once: Enter stands in for Return, and the keypad flag is
    // ignored.
    QTest::newRow("keypad Enter is Return") << int(Qt::Key_Return) << none << int(Qt::Key_Enter)
                                            << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    // Ignoring the keypad flag must leave the other modifiers in force, so Ctrl still has to
    // match.
    QTest::newRow("keypad Ctrl+Enter is Ctrl+Return") << int(Qt::Key_Return) << ctrl << int(Qt::Key_Enter)
                                                      << (Qt::ControlModifier | Qt::KeypadModifier) << true;
    QTest::newRow("Return is not Enter's chord")
        << int(Qt::Key_Enter) << none << int(Qt::Key_Return) << none << false;
    QTest::newRow("delete by Backspace")
        << int(Qt::Key_Backspace) << none << int(Qt::Key_Backspace) << none << true;
    // A Backspace chord accepts both deleting keys.
    QTest::newRow("delete by Delete")
        << int(Qt::Key_Backspace) << none << int(Qt::Key_Delete) << none << true;
    // With Shift held, Qt reports the character produced, so on a US layout the comma key arrives
    // as Key_Less and must be led back to the comma.
    QTest::newRow("Ctrl+Shift+comma arrives as <")
        << int(Qt::Key_Comma) << ctrlShift << int(Qt::Key_Less) << ctrlShift << true;
    QTest::newRow("Ctrl+Shift+period arrives as >")
        << int(Qt::Key_Period) << ctrlShift << int(Qt::Key_Greater) << ctrlShift << true;
    // The unshifted form has to match too, since a press may also arrive under the chord's own
    // key.
    QTest::newRow("Ctrl+Shift+comma as comma")
        << int(Qt::Key_Comma) << ctrlShift << int(Qt::Key_Comma) << ctrlShift << true;
    // The shifted character counts as the comma only while Shift is held.
    QTest::newRow("< without Shift is not Ctrl+comma")
        << int(Qt::Key_Comma) << ctrl << int(Qt::Key_Less) << ctrl << false;
    QTest::newRow("Ctrl+Shift+P keeps its letter")
        << int(Qt::Key_P) << ctrlShift << int(Qt::Key_P) << ctrlShift << true;
    // Qt may set the keypad flag on arrow keys, so it must not count as an extra modifier.
    QTest::newRow("arrow with keypad flag")
        << int(Qt::Key_Up) << none << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("other key") << int(Qt::Key_Up) << none << int(Qt::Key_Down) << none << false;
}

void TestKeyChord::matching()
{
    QFETCH(int, chordKey);
    QFETCH(Qt::KeyboardModifiers, chordModifiers);
    QFETCH(int, pressed);
    QFETCH(Qt::KeyboardModifiers, pressedModifiers);
    QFETCH(bool, expected);
    QCOMPARE(matches({Qt::Key(chordKey), chordModifiers}, pressed, pressedModifiers), expected);
}

void TestKeyChord::text_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<EventModifiers>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("escape") << int(Qt::Key_Escape) << EventModifiers() << "Esc";
    QTest::newRow("command return") << int(Qt::Key_Return) << EventModifiers(EventModifier::command)
                                    << "Ctrl+Return";
    // The text follows a fixed order, not the order of the flags: control is named second here,
    // yet Super comes last before the key.
    QTest::newRow("all four, in the desktop's order")
        << int(Qt::Key_Up)
        << (EventModifier::command | EventModifier::control | EventModifier::option | EventModifier::shift)
        << "Ctrl+Alt+Shift+Super+Up";
    // The key is shown as declared, a comma, and not as the < that Shift would produce.
    QTest::newRow("command shift comma")
        << int(Qt::Key_Comma) << (EventModifier::command | EventModifier::shift) << "Ctrl+Shift+,";
    QTest::newRow("option n") << int(Qt::Key_N) << EventModifiers(EventModifier::option) << "Alt+N";
    // Only Backspace is named, although a press of Delete matches this chord as well.
    QTest::newRow("delete") << int(Qt::Key_Backspace) << EventModifiers() << "Backspace";
}

void TestKeyChord::text()
{
    QFETCH(int, key);
    QFETCH(EventModifiers, modifiers);
    QFETCH(QString, expected);
    // Goes the whole way from declared modifiers through keyChord to text, so the modifier mapping
    // is covered here too.
    QCOMPARE(shortcutText(keyChord(Qt::Key(key), modifiers)), expected);
}

QTEST_MAIN(TestKeyChord)
#include "test_keychord.moc"
