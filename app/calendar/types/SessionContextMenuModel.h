#pragma once

#include "app/model/session/SessionTaskStruct.h"

namespace kairu {

// The stored session or break whose context menu is open; the main window shows the menu while the app state
// holds one. A copy, so it stays valid when the session changes or goes meanwhile. The page the item sits on
// and the source of the click come with the menus themselves.
struct SessionContextMenuModel
{
    SessionTaskStruct task;

    // Another id means another item: the menu's content is replaced, not kept.
    const QString& id() const { return task.id; }
};

} // namespace kairu
