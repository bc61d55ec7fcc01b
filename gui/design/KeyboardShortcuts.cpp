/*
 * Holds the table of in-app key combinations and binds them to widgets. A KSModifier value is the
 * index of its row in ksTable(); ksRow() looks it up, and applyKS() turns the row into a KSRoot
 * attached to the view, while ksText() makes the user's label from the same row. The last two
 * functions mark text inputs and report their focus to AppState, whose flag KSRoot reads for the
 * `inputIsFocused` condition.
 */
#include "gui/design/KeyboardShortcuts.h"

#include "app/settings/appstate/AppState.h"
#include "gui/design/KSRoot.h"
#include "platform/ui/Focus.h"

#include <QPointer>
#include <QWidget>

namespace kairu {

namespace {

using ui::EventModifier;
// These four name the table's two bool columns: whether the widget stays visible, and whether a
// screen may replace the row's disable list.
constexpr bool hidden = false;
constexpr bool shown = true;
constexpr bool takesList = true;
constexpr bool fixedList = false;
constexpr ui::EventModifiers none{};
constexpr ui::EventModifiers command{EventModifier::command};
constexpr ui::EventModifiers option{EventModifier::option};
constexpr ui::EventModifiers commandOption = EventModifier::command | EventModifier::option;
constexpr ui::EventModifiers commandShift = EventModifier::command | EventModifier::shift;
constexpr ui::EventModifiers commandControlOption =
    EventModifier::command | EventModifier::control | EventModifier::option;

// Default conditions for the rows. `typing` leaves a key working under an overlay,
// `typingOrOverlay` stops it there too, and `never` keeps it working even while a text input has
// focus.
const KSDisableList typing{KSDisableVariant::inputIsFocused()};
const KSDisableList typingOrOverlay{KSDisableVariant::inputIsFocused(),
                                    KSDisableVariant::overlayViewIsShown()};
const KSDisableList never{};

} // namespace

// The app's final list of in-app keys. Command is Ctrl, option is Alt, control is Super (KeyChord.h).
// Ctrl+Alt+Super+Up/Down (KSCmdCtrlOptUp/Down) may be taken by a desktop's workspace switching, which then
// wins: the key never reaches the app.
const QList<KSRow>& ksTable()
{
    using M = KSModifier;
    // Rows must stand in the order of KSModifier, without gaps, because ksRow() indexes by the
    // enum value; a new combination goes into both at the same position. The table is built on the
    // first call and copies the lists above, so they must be initialised by then.
    static const QList<KSRow> table{
        {M::KSEscape, "KSEscape", Qt::Key_Escape, none, hidden, typingOrOverlay, takesList},
        {M::KSEnter, "KSEnter", Qt::Key_Return, none, hidden, typingOrOverlay, takesList},
        {M::KSCommandEnter, "KSCommandEnter", Qt::Key_Return, command, hidden, never, takesList},
        {M::KSSpace, "KSSpace", Qt::Key_Space, none, hidden, typingOrOverlay, fixedList},
        {M::KSLeft, "KSLeft", Qt::Key_Left, none, hidden, typingOrOverlay, fixedList},
        {M::KSRight, "KSRight", Qt::Key_Right, none, hidden, typingOrOverlay, fixedList},
        {M::KSUp, "KSUp", Qt::Key_Up, none, hidden, typing, fixedList},
        {M::KSDown, "KSDown", Qt::Key_Down, none, hidden, typing, fixedList},
        {M::KSTab, "KSTab", Qt::Key_Tab, none, hidden, typing, fixedList},
        {M::KSDelete, "KSDelete", Qt::Key_Backspace, none, hidden, typing, fixedList},
        {M::KSOptUp, "KSOptUp", Qt::Key_Up, option, hidden, typing, fixedList},
        {M::KSOptDown, "KSOptDown", Qt::Key_Down, option, hidden, typing, fixedList},
        {M::KSCmdCtrlOptUp, "KSCmdCtrlOptUp", Qt::Key_Up, commandControlOption, hidden, typing, fixedList},
        {M::KSCmdCtrlOptDown, "KSCmdCtrlOptDown", Qt::Key_Down, commandControlOption, hidden, typing,
         fixedList},
        {M::KSCommandI, "KSCommandI", Qt::Key_I, command, hidden, typing, fixedList},
        {M::KSCommandComma, "KSCommandComma", Qt::Key_Comma, command, hidden, typing, fixedList},
        {M::KSOptN, "KSOptN", Qt::Key_N, option, hidden, typing, fixedList},
        {M::KSCMDOpt0, "KSCMDOpt0", Qt::Key_0, commandOption, hidden, typing, fixedList},
        {M::KSCMDOpt1, "KSCMDOpt1", Qt::Key_1, commandOption, hidden, typing, fixedList},
        {M::KSCMDOpt2, "KSCMDOpt2", Qt::Key_2, commandOption, hidden, typing, fixedList},
        {M::KSCMDOpt3, "KSCMDOpt3", Qt::Key_3, commandOption, hidden, typing, fixedList},
        {M::KSCommandShiftDot, "KSCommandShiftDot", Qt::Key_Period, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftComma, "KSCommandShiftComma", Qt::Key_Comma, commandShift, hidden, typing,
         fixedList},
        {M::KSCommandShiftP, "KSCommandShiftP", Qt::Key_P, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftM, "KSCommandShiftM", Qt::Key_M, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftX, "KSCommandShiftX", Qt::Key_X, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftF, "KSCommandShiftF", Qt::Key_F, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftE, "KSCommandShiftE", Qt::Key_E, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftB, "KSCommandShiftB", Qt::Key_B, commandShift, hidden, typing, fixedList},
        {M::KSCommandShiftC, "KSCommandShiftC", Qt::Key_C, commandShift, hidden, typing, fixedList},
        {M::KSCommand1, "KSCommand1", Qt::Key_1, command, shown, never, fixedList},
        {M::KSCommand2, "KSCommand2", Qt::Key_2, command, shown, never, fixedList},
        {M::KSCommand3, "KSCommand3", Qt::Key_3, command, shown, never, fixedList},
        {M::KSCommand4, "KSCommand4", Qt::Key_4, command, shown, never, fixedList},
        {M::KSCommand5, "KSCommand5", Qt::Key_5, command, shown, never, fixedList},
        {M::KSCommand6, "KSCommand6", Qt::Key_6, command, shown, never, fixedList},
        {M::KSCommand7, "KSCommand7", Qt::Key_7, command, shown, never, fixedList},
        {M::KSCommand8, "KSCommand8", Qt::Key_8, command, shown, never, fixedList},
        {M::KSCommand9, "KSCommand9", Qt::Key_9, command, shown, never, fixedList},
    };
    return table;
}

const KSRow& ksRow(KSModifier modifier)
{
    // KSLeft has the value 4 and so picks the fifth row. The assertion catches a row out of order
    // in debug builds only; elsewhere a misplaced row would silently give another combination's
    // key.
    const KSRow& row = ksTable().at(static_cast<qsizetype>(modifier));
    Q_ASSERT(row.modifier == modifier);
    return row;
}

// The new root is a child of `view`, so the caller must not delete it with the view as well.
// `view` must not be null, as KSRoot uses it at once.
KSRoot* applyKS(KSModifier modifier, QWidget* view, const AppState& appState,
                std::optional<KSDisableList> disableKSWhen, std::function<void()> action)
{
    const KSRow& row = ksRow(modifier);
    // Passing a list for a fixed row is a caller's mistake: it asserts in debug builds, and
    // otherwise the row's own list is used.
    Q_ASSERT_X(!disableKSWhen || row.takesDisableList, "applyKS", row.name);
    // An empty list is not the same as no list: std::nullopt takes the row's default, while an
    // empty list means that no condition switches the key off.
    KSDisableList list = disableKSWhen && row.takesDisableList ? *disableKSWhen : row.defaultDisableList;
    return new KSRoot(appState, view, row.chord(), row.shown, std::move(list), std::move(action));
}

KSRoot* mapIndexToKSCommandNumber(int index, QWidget* view, const AppState& appState)
{
    if (index < 1 || index > 9)
        return nullptr;
    // Relies on KSCommand1 to KSCommand9 being consecutive in the enum: index 3 gives KSCommand1 +
    // 2, which is KSCommand3.
    const auto modifier = static_cast<KSModifier>(static_cast<int>(KSModifier::KSCommand1) + index - 1);
    return applyKS(modifier, view, appState);
}

QString ksText(KSModifier modifier)
{
    // Text and binding use the same chord, so a changed row changes both.
    return ui::shortcutText(ksRow(modifier).chord());
}

namespace {

// A dynamic property, so that an input of any widget class can carry the mark without a common
// base class.
const char* const blocksShortcutsProperty = "kairuBlocksShortcutsWhileFocused";

} // namespace

void disableShortcutsWhileFocused(QWidget* input, AppState& appState)
{
    input->setProperty(blocksShortcutsProperty, true);
    // The pointer is guarded because the input may outlive the app state; a focus change after
    // that does nothing. The flag belongs to the whole AppState, not to this input.
    ui::onFocusChange(input, [state = QPointer<AppState>(&appState)](bool focused) {
        if (state)
            state->setTemporarilyDisableKeyboardShortcut(focused);
    });
}

bool disablesShortcutsWhileFocused(const QWidget* widget)
{
    // A widget without the property yields an invalid QVariant, which reads as false; null gives
    // false as well.
    return widget && widget->property(blocksShortcutsProperty).toBool();
}

} // namespace kairu
