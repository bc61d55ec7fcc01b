#pragma once

#include "app/calendar/ContextMenuEntry.h"

#include <QList>
#include <functional>

class QVBoxLayout;
class QWidget;

namespace kairu {

class AppState;
class ContextMenuHeader;
enum class KSModifier;

// The parts both block menus are made of.
namespace ContextMenuRows {

inline constexpr int padding = 24;

// The header, a divider and the entries' rows padded 24 on every side, one column without spacing; a row
// runs its entry's action.
void layOut(QWidget* menu, ContextMenuHeader* header, const QList<ContextMenuEntry>& entries,
            const std::function<void(ContextMenuEntry::Action)>& run);

// An invisible one-point control named `title` whose key runs `action` while the menu is shown.
void bindHiddenKey(QWidget* menu, const AppState& appState, KSModifier modifier, const QString& title,
                   std::function<void()> action);

} // namespace ContextMenuRows

} // namespace kairu
