#pragma once

#include <QString>
#include <QVariantMap>

namespace kairu {

// Something the user was doing, handed to the app to continue (a main-window page, an intent run elsewhere).
struct UserActivity
{
    QString activityType;
    QVariantMap userInfo;
};

// Continues user activities handed to the app. The handling comes with the automation issue; until then
// nothing is handled.
class UserActivityHandler
{
public:
    // Whether the activity was handled.
    bool handleUserActivityInteraction(const UserActivity&) { return false; }
};

} // namespace kairu
