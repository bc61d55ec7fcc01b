#pragma once

#include "platform/codable/EnumText.h"

#include <QObject>
#include <QVariant>

namespace kairu {

enum class SessionNotificationName { OnScreenFocus, OnDayChange, OnTimerTick };
KAIRU_ENUM_TEXT(SessionNotificationName, {SessionNotificationName::OnScreenFocus, "OnScreenFocus"},
                {SessionNotificationName::OnDayChange, "OnDayChange"},
                {SessionNotificationName::OnTimerTick, "OnTimerTick"})

// The in-process bus on which services built far apart meet: the app coming to the screen, the calendar day
// changing. A post is delivered at once on the posting thread to receivers of that thread; receivers on
// other threads choose their own delivery through the connection type.
class SessionNotification : public QObject
{
    Q_OBJECT

public:
    using SessionNotificationName = kairu::SessionNotificationName;

    static SessionNotification& shared();

    // `object` is optional: an invalid QVariant means the notification carries none.
    void post(SessionNotificationName name, const QVariant& object = {});

Q_SIGNALS:
    // Every post, whatever its name.
    void posted(kairu::SessionNotificationName name, const QVariant& object);
    void onScreenFocus(const QVariant& object);
    void onDayChange(const QVariant& object);
    void onTimerTick(const QVariant& object);

private:
    SessionNotification() = default;
};

} // namespace kairu
