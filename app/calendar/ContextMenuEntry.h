#pragma once

#include <QString>

namespace kairu {

// One row of a block's context menu: what it reads, its icon, whether it warns, and what it does.
struct ContextMenuEntry
{
    enum class Action { startSession, addSessionFromCalendarData, edit, delete_ };
    enum class Variant { Default, Danger };

    // A localisation key; a session's start row carries its composed text, which reads as itself.
    QString title;
    // An image of the app's icon set.
    QString systemImage;
    Variant variant = Variant::Default;
    Action action = Action::startSession;

    friend bool operator==(const ContextMenuEntry&, const ContextMenuEntry&) = default;
};

} // namespace kairu
