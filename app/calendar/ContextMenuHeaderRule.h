#pragma once

#include <QString>

namespace kairu {

// When a menu's header row scrolls: notes longer than this many characters (as the user counts them).
inline constexpr int contextMenuNotesLimit = 300;

// Whether `notes` hold more than `contextMenuNotesLimit` user-perceived characters.
bool notesExceedContextMenuLimit(const QString& notes);
// Whether `notes` break a line anywhere.
bool notesHaveLineBreak(const QString& notes);

} // namespace kairu
