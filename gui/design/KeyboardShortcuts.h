#pragma once

#include "gui/design/KSDisableVariant.h"
#include "platform/ui/KeyChord.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kairu {

class AppState;
class KSRoot;

// The in-app key combinations, one per screen need, in the order of the table in KeyboardShortcuts.cpp.
enum class KSModifier {
    KSEscape,
    KSEnter,
    KSCommandEnter,
    KSSpace,
    KSLeft,
    KSRight,
    KSUp,
    KSDown,
    KSTab,
    KSDelete,
    KSOptUp,
    KSOptDown,
    KSCmdCtrlOptUp,
    KSCmdCtrlOptDown,
    KSCommandI,
    KSCommandComma,
    KSOptN,
    KSCMDOpt0,
    KSCMDOpt1,
    KSCMDOpt2,
    KSCMDOpt3,
    KSCommandShiftDot,
    KSCommandShiftComma,
    KSCommandShiftP,
    KSCommandShiftM,
    KSCommandShiftX,
    KSCommandShiftF,
    KSCommandShiftE,
    KSCommandShiftB,
    KSCommandShiftC,
    KSCommand1,
    KSCommand2,
    KSCommand3,
    KSCommand4,
    KSCommand5,
    KSCommand6,
    KSCommand7,
    KSCommand8,
    KSCommand9,
};

// One in-app key combination: its key, its modifier keys, whether the widget it is put on stays visible, and
// the conditions that switch it off when the screen gives none.
struct KSRow
{
    KSModifier modifier;
    const char* name;
    Qt::Key key;
    ui::EventModifiers modifiers;
    bool shown;
    KSDisableList defaultDisableList;
    bool takesDisableList; // whether a screen may pass its own conditions

    ui::KeyChord chord() const { return ui::keyChord(key, modifiers); }
};

// Every in-app key combination of the app; each binding is made from one row.
const QList<KSRow>& ksTable();
const KSRow& ksRow(KSModifier modifier);

// Puts the combination on `view`: a KSRoot with the row's key, visibility and disable list (or
// `disableKSWhen` where the row takes one). `action` is what the key runs; by default it clicks the view.
KSRoot* applyKS(KSModifier modifier, QWidget* view, const AppState& appState,
                std::optional<KSDisableList> disableKSWhen = std::nullopt, std::function<void()> action = {});

// The menus' numbered items: index 1 to 9 gives Ctrl+1 to Ctrl+9; any other index leaves the view as it is
// and gives no root.
KSRoot* mapIndexToKSCommandNumber(int index, QWidget* view, const AppState& appState);

// The combination as shown to users ("Ctrl+Shift+."), in the names of this desktop's keys.
QString ksText(KSModifier modifier);

// A text input switches the shortcuts listing `inputIsFocused` off while it has keyboard focus.
void disableShortcutsWhileFocused(QWidget* input, AppState& appState);
// Whether `widget` is such an input.
bool disablesShortcutsWhileFocused(const QWidget* widget);

} // namespace kairu
