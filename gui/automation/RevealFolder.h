#pragma once

#include <QString>

namespace kairu {

// Shows `folder` in the desktop's file manager (org.freedesktop.FileManager1); where none answers, opens it
// with the desktop's handler of folders. Returns at once.
void revealFolder(const QString& folder);

} // namespace kairu
