#pragma once

#include <QLoggingCategory>
#include <QString>

namespace kairu {

Q_DECLARE_LOGGING_CATEGORY(lcLinkOpener)

// Opens a link given as text in the desktop's handler for it. Only web and mail links open; a caller that
// must open one other scheme (a callback into another app, say) names it for that call, but script, file
// and data links never open. A mail link loses any "attach"/"attachment" parameter. Text that is no URL, or
// a scheme not allowed, opens nothing and only writes a debug line naming the scheme (never the rest, which
// may hold tokens). Never fails towards the caller.
void openURL(const QString& text, const QString& allowedScheme = {});

} // namespace kairu
