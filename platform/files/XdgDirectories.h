#pragma once

#include <QString>
#include <QStringList>

namespace kairu::xdg {

// The folder an XDG base directory variable ("XDG_STATE_HOME", ...) names, or `fallback` when it is unset,
// empty or relative: the XDG Base Directory rules say such a value is to be ignored, and a relative one would
// put our files wherever the program happened to start.
QString baseDirectory(const char* variable, const QString& fallback);
// The absolute folders of an XDG directory list variable ("XDG_DATA_DIRS", ...), relative entries left out;
// `fallback` when none is left.
QStringList directoryList(const char* variable, const QStringList& fallback);

} // namespace kairu::xdg
