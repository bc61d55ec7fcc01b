/*
 * Binds shortcut rows to plain red buttons in a real window, sends key presses and counts the
 * clicks that result. The tests that press keys build their own Fixture, attach shortcuts with
 * applyKS or mapIndexToKSCommandNumber, show the window and then call press(), so the bindings,
 * the app state and the counters start fresh. The app state carries two flags, one for typing and
 * one for an overlay, and the tests flip them to see when a shortcut lets its key through to the
 * screen. The debug flags are different: they live in a manager shared by the whole process, so a
 * test that turns one off has to turn it on again.
 */
#include "app/growth/DebugFlagManager.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/KSRoot.h"
#include "gui/design/KeyboardShortcuts.h"
#include "platform/ui/Layer.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;

// The test data keeps its values in QVariants, so this type must be known to the meta-type system
// before addColumn and QFETCH can use it. The macro has to stand outside any namespace and needs
// the full name.
Q_DECLARE_METATYPE(kairu::KSDisableList)

namespace {

// A red button that counts its clicks, by mouse or by key.
class RedButton final : public QAbstractButton
{
public:
    // The parent owns the button, so the tests create these with new and never delete them.
    explicit RedButton(QWidget* parent) : QAbstractButton(parent)
    {
        // Qt emits clicked for a mouse click and for a click made from code, so one counter covers
        // both ways of running the button.
        connect(this, &QAbstractButton::clicked, [this] { ++clicks; });
    }
    int clicks = 0;

protected:
    // QAbstractButton leaves paintEvent pure virtual. A flat red fill also lets a single pixel
    // tell a drawn button from the white screen behind it.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Paints white and notes the keys (not the modifier keys held with them) that reach it while it has focus.
class Screen final : public QWidget
{
public:
    // A plain QWidget takes focus neither by Tab nor by click. StrongFocus accepts both, as a view
    // that handles keys would.
    Screen() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
    void keyPressEvent(QKeyEvent* event) override
    {
        // QTest sends a press for each held modifier before the key itself. Without this filter
        // Ctrl+Alt+0 would leave three entries in the list instead of one, and comparisons with a
        // single expected key would fail.
        static const QList<int> modifierKeys{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
        if (!modifierKeys.contains(event->key()))
            keys << event->key();
    }
};

// An active window (the screen) with a button on it, over a fresh app state.
struct Fixture
{
    // Members are set up in the order of their declaration, not of this list: state must be
    // declared before appState, because the reference comes from state.make().
    Fixture() : appState(state.make())
    {
        screen.resize(200, 120);
        button = new RedButton(&screen);
        // The button covers x 20 to 99 and y 20 to 59, so its middle is at (60, 40), the point
        // that the pixel and mouse checks use.
        button->setGeometry(20, 20, 80, 40);
    }

    // Gives false when the window doesn't become active in time or the screen doesn't get the
    // focus. Callers wrap it in QVERIFY, so a desktop that refuses activation fails here and not
    // later as a missing click.
    bool show()
    {
        screen.show();
        screen.activateWindow();
        if (!QTest::qWaitForWindowActive(&screen))
            return false;
        // Puts the keys on the screen itself and not on a child such as a line edit, so that a key
        // which runs nothing ends up in its list.
        screen.setFocus();
        return screen.hasFocus();
    }

    // Presses the key on the screen; the clicks it gave the button.
    int press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Returning the difference lets one fixture take many presses without resetting the
        // counter. Clicks on other buttons aren't seen here; tests with a second button read its
        // counter directly.
        const int before = button->clicks;
        QTest::keyClick(&screen, Qt::Key(key), modifiers);
        return button->clicks - before;
    }

    double opacity() const
    {
        // The cast gives null both for no effect and for an effect of another type, so a button
        // without a Layer counts as fully opaque.
        auto* layer = qobject_cast<Layer*>(button->graphicsEffect());
        return layer ? layer->state().opacity : 1.0;
    }

    // Destruction runs in reverse order: the screen and its child widgets go first, while the app
    // state they were given still exists. Moving state below screen would break that.
    test::AppStateFixture state;
    AppState& appState;
    Screen screen;
    RedButton* button;
};

} // namespace

// QTest pairs a slot with the one of the same name ending in _data, and runs it once for each row
// that the data slot adds.
class TestKeyboardShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyRow_data();
    void everyRow();
    void disableLists_data();
    void disableLists();
    void conditionFollowsTheAppStateWithoutRebuilding();
    void hiddenOrShownContent_data();
    void hiddenOrShownContent();
    void visibleContentLooksDisabledWhileOff();
    void debugFlagOffShowsNothing();
    void commandNumbers_data();
    void commandNumbers();
    void textInputSwitchesShortcutsOff();
    void combinationText_data();
    void combinationText();
};

void TestKeyboardShortcuts::initTestCase()
{
    initViewTests();
    // Must come before the manager below is built, so that values saved by an earlier run can't
    // decide the checks.
    test::AppStateFixture::clearDefaults();
    const DebugFlagManager fresh;
    // A flag missing from the map reads as false and fails just like one that is off, with its
    // name in the message. The size check after the loop then rules out entries beyond the enum's
    // own cases.
    for (DebugFlagVariant variant : enumAllCases<DebugFlagVariant>())
        QVERIFY2(fresh.state().value(variant, false), qPrintable(toString(variant)));
    QCOMPARE(fresh.state().size(), 4);
}

// The key presses of every row, written from the list of in-app keys (command is Ctrl, option Alt, control
// Super), with whether the row's widget stays visible and whether the key works while typing and under an
// overlay.
void TestKeyboardShortcuts::everyRow_data()
{
    QTest::addColumn<KSModifier>("modifier");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("whileTyping");
    QTest::addColumn<bool>("underOverlay");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlAltSuper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    using M = KSModifier;
    // Takes the values in column order and turns the key into an int, because QTest stops the run
    // when a value's type differs from its column's type.
    auto row = [](const char* name, M modifier, Qt::Key key, Qt::KeyboardModifiers modifiers, bool shown,
                  bool whileTyping, bool underOverlay) {
        QTest::newRow(name) << modifier << int(key) << modifiers << shown << whileTyping << underOverlay;
    };
    // The three flags at the end read: widget visible, works while typing, works under an overlay.
    // KSEscape has none of them, KSUp only the last, and KSCommandEnter works in both situations
    // while its widget stays hidden.
    row("KSEscape", M::KSEscape, Qt::Key_Escape, none, false, false, false);
    row("KSEnter", M::KSEnter, Qt::Key_Return, none, false, false, false);
    row("KSCommandEnter", M::KSCommandEnter, Qt::Key_Return, ctrl, false, true, true);
    row("KSSpace", M::KSSpace, Qt::Key_Space, none, false, false, false);
    row("KSLeft", M::KSLeft, Qt::Key_Left, none, false, false, false);
    row("KSRight", M::KSRight, Qt::Key_Right, none, false, false, false);
    row("KSUp", M::KSUp, Qt::Key_Up, none, false, false, true);
    row("KSDown", M::KSDown, Qt::Key_Down, none, false, false, true);
    row("KSTab", M::KSTab, Qt::Key_Tab, none, false, false, true);
    row("KSDelete", M::KSDelete, Qt::Key_Backspace, none, false, false, true);
    row("KSOptUp", M::KSOptUp, Qt::Key_Up, alt, false, false, true);
    row("KSOptDown", M::KSOptDown, Qt::Key_Down, alt, false, false, true);
    row("KSCmdCtrlOptUp", M::KSCmdCtrlOptUp, Qt::Key_Up, ctrlAltSuper, false, false, true);
    row("KSCmdCtrlOptDown", M::KSCmdCtrlOptDown, Qt::Key_Down, ctrlAltSuper, false, false, true);
    row("KSCommandI", M::KSCommandI, Qt::Key_I, ctrl, false, false, true);
    row("KSCommandComma", M::KSCommandComma, Qt::Key_Comma, ctrl, false, false, true);
    row("KSOptN", M::KSOptN, Qt::Key_N, alt, false, false, true);
    row("KSCMDOpt0", M::KSCMDOpt0, Qt::Key_0, ctrlAlt, false, false, true);
    row("KSCMDOpt1", M::KSCMDOpt1, Qt::Key_1, ctrlAlt, false, false, true);
    row("KSCMDOpt2", M::KSCMDOpt2, Qt::Key_2, ctrlAlt, false, false, true);
    row("KSCMDOpt3", M::KSCMDOpt3, Qt::Key_3, ctrlAlt, false, false, true);
    // With Shift held, the dot key of a US layout arrives as Greater and the comma key as Less, so
    // the event's key is what is listed here, not the unshifted character.
    row("KSCommandShiftDot", M::KSCommandShiftDot, Qt::Key_Greater, ctrlShift, false, false, true);
    row("KSCommandShiftComma", M::KSCommandShiftComma, Qt::Key_Less, ctrlShift, false, false, true);
    row("KSCommandShiftP", M::KSCommandShiftP, Qt::Key_P, ctrlShift, false, false, true);
    row("KSCommandShiftM", M::KSCommandShiftM, Qt::Key_M, ctrlShift, false, false, true);
    row("KSCommandShiftX", M::KSCommandShiftX, Qt::Key_X, ctrlShift, false, false, true);
    row("KSCommandShiftF", M::KSCommandShiftF, Qt::Key_F, ctrlShift, false, false, true);
    row("KSCommandShiftE", M::KSCommandShiftE, Qt::Key_E, ctrlShift, false, false, true);
    row("KSCommandShiftB", M::KSCommandShiftB, Qt::Key_B, ctrlShift, false, false, true);
    row("KSCommandShiftC", M::KSCommandShiftC, Qt::Key_C, ctrlShift, false, false, true);
    // The nine Ctrl+digit rows are the ones whose widget stays visible.
    row("KSCommand1", M::KSCommand1, Qt::Key_1, ctrl, true, true, true);
    row("KSCommand2", M::KSCommand2, Qt::Key_2, ctrl, true, true, true);
    row("KSCommand3", M::KSCommand3, Qt::Key_3, ctrl, true, true, true);
    row("KSCommand4", M::KSCommand4, Qt::Key_4, ctrl, true, true, true);
    row("KSCommand5", M::KSCommand5, Qt::Key_5, ctrl, true, true, true);
    row("KSCommand6", M::KSCommand6, Qt::Key_6, ctrl, true, true, true);
    row("KSCommand7", M::KSCommand7, Qt::Key_7, ctrl, true, true, true);
    row("KSCommand8", M::KSCommand8, Qt::Key_8, ctrl, true, true, true);
    row("KSCommand9", M::KSCommand9, Qt::Key_9, ctrl, true, true, true);
    // The same rows answering the other keys they stand for.
    row("KSEnter by keypad Enter", M::KSEnter, Qt::Key_Enter, Qt::KeypadModifier, false, false, false);
    // This tag, like its neighbours for other keys, still begins with the name of the table row,
    // which the name check in everyRow() relies on.
    row("KSCommandEnter by keypad Enter", M::KSCommandEnter, Qt::Key_Enter, ctrl | Qt::KeypadModifier, false,
        true, true);
    row("KSDelete by Delete", M::KSDelete, Qt::Key_Delete, none, false, false, true);
}

void TestKeyboardShortcuts::everyRow()
{
    QFETCH(KSModifier, modifier);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, shown);
    QFETCH(bool, whileTyping);
    QFETCH(bool, underOverlay);
    // The data holds 39 entries from KSEscape to KSCommand9, one for each table row, and three
    // more for alternative keys. A row added to the table fails here until the data has caught up.
    QCOMPARE(ksTable().size(), 39);
    // Guards against an enum value paired with the wrong name. It compares only the start, since
    // tags such as "KSDelete by Delete" carry more text.
    QVERIFY(QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String(ksRow(modifier).name)));
    Fixture f;
    applyKS(modifier, f.button, f.appState);
    QVERIFY(f.show());

    // Hidden means transparent, not removed: the next line expects the key to work at opacity 0
    // too.
    QCOMPARE(f.opacity(), shown ? 1.0 : 0.0);
    QCOMPARE(f.press(key, modifiers), 1);
    // The exclusive or adds Shift where it is missing and drops it where it is present: Ctrl+1
    // becomes Ctrl+Shift+1, and Ctrl+Shift+P becomes Ctrl+P.
    QCOMPARE(f.press(key, modifiers ^ Qt::ShiftModifier), 0); // the modifiers must match
    f.appState.setTemporarilyDisableKeyboardShortcut(true);
    QCOMPARE(f.press(key, modifiers), whileTyping ? 1 : 0);
    // Typing is switched off again before the overlay goes on, so each flag is tested alone.
    f.appState.setTemporarilyDisableKeyboardShortcut(false);
    f.appState.setAnyOverlayViewisShown(true);
    // Earlier presses that ran nothing, such as the one with Shift flipped, have already reached
    // the screen. They must go before the last check compares the whole list.
    f.screen.keys.clear();
    QCOMPARE(f.press(key, modifiers), underOverlay ? 1 : 0);
    // A key that runs nothing goes on to the screen.
    QCOMPARE(f.screen.keys, underOverlay ? QList<int>{} : QList<int>{key});
}

void TestKeyboardShortcuts::disableLists_data()
{
    QTest::addColumn<KSDisableList>("list");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<bool>("fires");
    const auto typing = KSDisableVariant::inputIsFocused();
    const auto overlay = KSDisableVariant::overlayViewIsShown();
    // Flags count only when the list names them: an empty list keeps the shortcut on even with
    // both set.
    QTest::newRow("empty list, both flags on") << KSDisableList{} << true << true << true;
    QTest::newRow("override true") << KSDisableList{KSDisableVariant::override_(true)} << false << false
                                   << false;
    QTest::newRow("override false, both flags on")
        << KSDisableList{KSDisableVariant::override_(false)} << true << true << true;
    QTest::newRow("typing and overlay, overlay on")
        << KSDisableList{typing, overlay} << false << true << false;
    QTest::newRow("typing and overlay, typing on")
        << KSDisableList{typing, overlay} << true << false << false;
    QTest::newRow("typing only, overlay on") << KSDisableList{typing} << false << true << true;
    // A false entry at the front doesn't settle the matter. The typing entry after it is still
    // looked at and switches the shortcut off.
    QTest::newRow("override false then typing, typing on")
        << KSDisableList{KSDisableVariant::override_(false), typing} << true << false << false;
}

void TestKeyboardShortcuts::disableLists()
{
    QFETCH(KSDisableList, list);
    QFETCH(bool, typing);
    QFETCH(bool, overlay);
    QFETCH(bool, fires);
    Fixture f;
    // An explicit list takes the place of the conditions that KSEscape has by default; the next
    // line reads it back from the returned root.
    const KSRoot* root = applyKS(KSModifier::KSEscape, f.button, f.appState, list);
    QCOMPARE(root->disableVariant(), list);
    f.appState.setTemporarilyDisableKeyboardShortcut(typing);
    f.appState.setAnyOverlayViewisShown(overlay);
    QVERIFY(f.show());

    // Compares the state the root reports as well as the effect of a real key press, so the two
    // can't drift apart unnoticed.
    QCOMPARE(root->isDisabled(), !fires);
    QCOMPARE(f.press(Qt::Key_Escape), fires ? 1 : 0);
}

// The shortcut is applied once and the flags change while the window is up, so a condition read
// only at creation would fail. The presses must give 0, 1, 0 and 1 clicks.
void TestKeyboardShortcuts::conditionFollowsTheAppStateWithoutRebuilding()
{
    Fixture f;
    applyKS(KSModifier::KSEscape, f.button, f.appState); // off while typing or under an overlay
    QVERIFY(f.show());

    f.appState.setAnyOverlayViewisShown(true);
    QCOMPARE(f.press(Qt::Key_Escape), 0);
    // A refused key isn't swallowed: it goes on to the focused screen.
    QCOMPARE(f.screen.keys, QList<int>{Qt::Key_Escape});
    f.appState.setAnyOverlayViewisShown(false);
    QCOMPARE(f.press(Qt::Key_Escape), 1);
    f.appState.setTemporarilyDisableKeyboardShortcut(true);
    QCOMPARE(f.press(Qt::Key_Escape), 0);
    f.appState.setTemporarilyDisableKeyboardShortcut(false);
    QCOMPARE(f.press(Qt::Key_Escape), 1);
}

void TestKeyboardShortcuts::hiddenOrShownContent_data()
{
    QTest::addColumn<KSModifier>("modifier");
    QTest::addColumn<QColor>("drawn");
    QTest::addColumn<int>("clicksByMouse");
    // White is the screen showing through the transparent button; the click at that spot must not
    // reach it.
    QTest::newRow("hidden: invisible and ignores clicks") << KSModifier::KSEscape << QColor(Qt::white) << 0;
    QTest::newRow("shown: drawn and clickable") << KSModifier::KSCommand1 << QColor(Qt::red) << 1;
}

void TestKeyboardShortcuts::hiddenOrShownContent()
{
    QFETCH(KSModifier, modifier);
    QFETCH(QColor, drawn);
    QFETCH(int, clicksByMouse);
    Fixture f;
    const KSRow& row = ksRow(modifier);
    applyKS(modifier, f.button, f.appState);
    QVERIFY(f.show());

    const QImage image = grabView(f.screen, Appearance::light);
    // The helper returns an empty string when the pixels match. Otherwise its text appears in the
    // failure message. (150, 40) lies to the right of the button, which ends before x = 100.
    QCOMPARE(checkPixels(image, {{"button", {60, 40}, drawn}, {"beside", {150, 40}, Qt::white}}), QString());
    saveScreenshot(f.screen, QString::fromLatin1(row.name));
    QCOMPARE(f.button->geometry(), QRect(20, 20, 80, 40)); // its place is kept either way
    // Sent to the window and not to the button, so that Qt itself picks the widget under the
    // point. A click sent straight to the button would bypass that choice.
    QTest::mouseClick(f.screen.windowHandle(), Qt::LeftButton, {}, QPoint(60, 40));
    QCOMPARE(f.button->clicks, clicksByMouse);
    // Uses the row's own key and modifiers, and shows that the key runs the hidden button which
    // the mouse has just missed.
    QCOMPARE(f.press(row.key, toQtModifiers(row.modifiers)), 1);
}

void TestKeyboardShortcuts::visibleContentLooksDisabledWhileOff()
{
    Fixture f;
    // With both buttons under the same condition, this one shows that the end of the overlay
    // restores what a widget had before: f.button is enabled again, while this one stays disabled.
    auto* own = new RedButton(&f.screen); // disabled by its screen: stays so
    own->setEnabled(false);
    new KSRoot(f.appState, f.button, {Qt::Key_1, Qt::ControlModifier}, true,
               {KSDisableVariant::overlayViewIsShown()});
    new KSRoot(f.appState, own, {Qt::Key_2, Qt::ControlModifier}, true,
               {KSDisableVariant::overlayViewIsShown()});

    f.appState.setAnyOverlayViewisShown(true);
    QVERIFY(!f.button->isEnabled());
    f.appState.setAnyOverlayViewisShown(false);
    QVERIFY(f.button->isEnabled());
    QVERIFY(!own->isEnabled());
}

void TestKeyboardShortcuts::debugFlagOffShowsNothing()
{
    Fixture f;
    auto* hiddenButton = new RedButton(&f.screen);
    applyKS(KSModifier::KSCommand1, f.button, f.appState);
    applyKS(KSModifier::KSEscape, hiddenButton, f.appState);
    QVERIFY(f.show());
    DebugFlagManager& flags = DebugFlagManager::shared();

    // The map names a single flag. The check on showTimer below shows that setState merges it into
    // the others and doesn't replace them.
    flags.setState({{DebugFlagVariant::showKeyboardShortcuts, false}});
    QVERIFY(f.button->isHidden()); // not drawn, even the visible item
    QCOMPARE(f.press(Qt::Key_1, Qt::ControlModifier), 0);
    QTest::keyClick(&f.screen, Qt::Key_Escape);
    QCOMPARE(hiddenButton->clicks, 0);
    QVERIFY(flags.isOn(DebugFlagVariant::showTimer)); // the other flags stay

    // Proves that the shortcuts come back without being applied again. It also leaves the shared
    // manager switched on for the tests that run after this one.
    flags.setState({{DebugFlagVariant::showKeyboardShortcuts, true}});
    QVERIFY(f.button->isVisible());
    QCOMPARE(f.press(Qt::Key_1, Qt::ControlModifier), 1);
    QTest::keyClick(&f.screen, Qt::Key_Escape);
    QCOMPARE(hiddenButton->clicks, 1);
}

void TestKeyboardShortcuts::commandNumbers_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("number"); // 0: no shortcut
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("6 (the tab bar's more item)") << 6 << 6;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("10") << 10 << 0;
}

void TestKeyboardShortcuts::commandNumbers()
{
    QFETCH(int, index);
    QFETCH(int, number);
    Fixture f;
    // Outside 1 to 9 the result is null and no shortcut is made, but the button stays visible and
    // opaque.
    const KSRoot* root = mapIndexToKSCommandNumber(index, f.button, f.appState);
    QVERIFY(f.show());

    QCOMPARE(root != nullptr, number != 0);
    QVERIFY(f.button->isVisible());
    QCOMPARE(f.opacity(), 1.0);
    // Tries the nine digits, not just the expected one, so an extra binding would show up too. For
    // index 6 only Ctrl+6 may click; for index 10 nothing may. Adding n to Key_0 works because the
    // digit key codes follow one another.
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(f.press(Qt::Key_0 + n, Qt::ControlModifier), n == number ? 1 : 0);
}

void TestKeyboardShortcuts::textInputSwitchesShortcutsOff()
{
    Fixture f;
    auto* field = new QLineEdit(&f.screen);
    field->setGeometry(20, 70, 100, 24);
    // Ties the typing flag to the field's focus. The test never sets the flag itself, it only
    // moves the focus.
    disableShortcutsWhileFocused(field, f.appState);
    auto* submit = new RedButton(&f.screen);
    applyKS(KSModifier::KSEscape, f.button, f.appState);
    applyKS(KSModifier::KSCommandEnter, submit, f.appState);
    QVERIFY(f.show());

    field->setFocus();
    QVERIFY(f.appState.temporarilyDisableKeyboardShortcut());
    // Goes to the field, which has the focus now, as a user's key would. press() would send it to
    // the screen instead.
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.button->clicks, 0);
    QCOMPARE(submit->clicks, 1); // Ctrl+Return works while typing

    // Taking the focus from the field must clear the flag, after which Escape works again.
    f.screen.setFocus();
    QVERIFY(!f.appState.temporarilyDisableKeyboardShortcut());
    QCOMPARE(f.press(Qt::Key_Escape), 1);
}

void TestKeyboardShortcuts::combinationText_data()
{
    QTest::addColumn<KSModifier>("modifier");
    QTest::addColumn<QString>("expected");
    QTest::newRow("escape") << KSModifier::KSEscape << "Esc";
    QTest::newRow("command enter") << KSModifier::KSCommandEnter << "Ctrl+Return";
    QTest::newRow("command control option up") << KSModifier::KSCmdCtrlOptUp << "Ctrl+Alt+Super+Up";
    // The row listens for the Greater key, but the text shows the plain dot because Shift is
    // already spelled out before it.
    QTest::newRow("command shift dot") << KSModifier::KSCommandShiftDot << "Ctrl+Shift+.";
    QTest::newRow("command option 2") << KSModifier::KSCMDOpt2 << "Ctrl+Alt+2";
    QTest::newRow("delete") << KSModifier::KSDelete << "Backspace";
}

void TestKeyboardShortcuts::combinationText()
{
    QFETCH(KSModifier, modifier);
    QFETCH(QString, expected);
    QCOMPARE(ksText(modifier), expected);
}

// Supplies main(). The moc include after it is needed because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(TestKeyboardShortcuts)
#include "test_keyboardshortcuts.moc"
