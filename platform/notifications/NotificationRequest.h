#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <variant>

namespace kairu {

// A button of a notification. Servers draw no difference for a destructive one; it is kept for the table.
struct NotificationAction
{
    QString identifier;
    QString title;
    bool destructive = false;
    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// The buttons a notification of this category shows, in order.
struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions;
    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

struct NotificationContent
{
    QString title;
    // Plain text; escaped where the server reads markup.
    QString body;
    // A shipped sound file's name ("confident.wav"); empty: silent.
    QString sound;
    // Empty: no buttons.
    QString categoryIdentifier;
    // Carried with the request and handed back with the user's answer.
    QVariantMap userInfo;
    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

// Shown once, `seconds` after it was added.
struct IntervalTrigger
{
    double seconds = 0;
    friend bool operator==(const IntervalTrigger&, const IntervalTrigger&) = default;
};

// Shown every week at a local time: weekday 1 (Sunday) to 7 (Saturday), hour and minute of the local clock.
struct WeeklyTrigger
{
    int weekday = 1;
    int hour = 0;
    int minute = 0;
    // Never shown before this moment; none: no bound. Lets a caller skip the current week's time.
    QDateTime notBefore = {};
    bool isValid() const
    {
        return weekday >= 1 && weekday <= 7 && hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
    }
    friend bool operator==(const WeeklyTrigger&, const WeeklyTrigger&) = default;
};

// No trigger: shown at once.
using NotificationTrigger = std::variant<std::monostate, IntervalTrigger, WeeklyTrigger>;

struct NotificationRequest
{
    QString identifier;
    NotificationContent content;
    NotificationTrigger trigger;
    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// The user pressed a button of a notification this process showed.
struct NotificationCenterResponse
{
    QString requestIdentifier;
    QString categoryIdentifier;
    QString actionIdentifier;
    QVariantMap userInfo;
    friend bool operator==(const NotificationCenterResponse&, const NotificationCenterResponse&) = default;
};

// The first local time after `after`, and not before the trigger's bound, that matches the trigger. A time
// the clock skips (the spring change) fires when the clock reaches the next minute that exists; a time it
// passes twice fires the first time.
QDateTime nextFireDate(const WeeklyTrigger& trigger, const QDateTime& after);

} // namespace kairu

Q_DECLARE_METATYPE(kairu::NotificationCenterResponse)
