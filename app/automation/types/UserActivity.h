#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

namespace kairu {

class LegacyIntent;

// The activity types the app itself publishes.
enum class UserActivityType { Pagination };
QString toString(UserActivityType type);

// What the user is doing (the page the main window shows), or a request handed to the app to carry on
// (an intent run elsewhere). There is no hand-off between devices on this desktop: being current only marks
// the one activity the app offers now.
struct UserActivity
{
    UserActivity() = default;
    UserActivity(QString activityType, QVariantMap userInfo)
        : activityType(std::move(activityType)), userInfo(std::move(userInfo))
    {
    }

    QString activityType;
    QString title;
    QVariantMap userInfo;
    bool isEligibleForHandoff = false;
    bool needsSave = false;
    // The intent of its interaction, when the activity carries an intent handed on to the app.
    std::shared_ptr<const LegacyIntent> interactionIntent;

    void becomeCurrent() { m_current = true; }
    void resignCurrent() { m_current = false; }
    bool isCurrent() const { return m_current; }

private:
    bool m_current = false;
};

// Keeps the app's current activity.
class UserActivityStoreable
{
public:
    virtual ~UserActivityStoreable() = default;
    virtual void setActivity(std::shared_ptr<UserActivity> activity) = 0;
};

} // namespace kairu
