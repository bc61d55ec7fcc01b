#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>

namespace kairu {

// The ways from an extension back into the app: a link of the app's scheme, or an App Intent the app
// performs.
class AppChannel
{
public:
    virtual ~AppChannel() = default;
    // Opens the link in the app; false when it was refused (another scheme) or could not be handed on.
    virtual bool openURL(const QUrl& url) = 0;
    // Has the app perform the intent of that type name; the future ends with true once the app answered
    // without error, false otherwise. Never waits on the caller's thread.
    virtual QFuture<bool> performIntent(const QString& typeName) = 0;
};

} // namespace kairu
