/*
 * Turns timer events, window-tracker reminders and weekly reminders into requests to the
 * notification centre, and withdraws them again. Identifiers tie the two halves together: requests
 * are named from their type or weekday, and clear and clearDailyReminders rebuild the same names,
 * so no list of what was added is kept here. register_ takes one of three paths: a numbered
 * series, a single delayed request or an immediate one.
 */
#include "app/notify/AppNotificationService.h"

#include "app/model/Localization.h"
#include "app/model/project/ProjectServicable.h"
#include "app/notify/types/NotificationCategories.h"
#include "platform/notifications/NotificationCenter.h"

#include <QLoggingCategory>
#include <cmath>

namespace kairu {

namespace {

// The scheduling echo; off unless asked for ("kairu.notify.debug=true").
Q_LOGGING_CATEGORY(lcNotify, "kairu.notify", QtInfoMsg)

using Kind = localNotificationType::Kind;

// A series is never shown sooner than this after it is scheduled.
constexpr double kSeriesFloorSeconds = 60;
// The shortest ending-soon lead, and the time that must remain beyond it.
constexpr double kMinimumLeadSeconds = 60;
// A notification due now still goes through the centre's timer.
constexpr double kImmediateSeconds = 0.1;

// Whole seconds toward zero; a number that is not finite counts as none.
qint64 wholeSeconds(double seconds)
{
    // Tested first because clamping does not remove NaN, and converting NaN to an integer is
    // undefined.
    if (!std::isfinite(seconds))
        return 0;
    // The clamp keeps the value within what qint64 can hold. The conversion drops the fraction, so
    // 89.9 gives 89 and -0.5 gives 0.
    return qint64(std::clamp(seconds, -1e12, 1e12));
}

// The kinds that are scheduled as numbered repeats. Both register_ and clear ask this, and they
// must agree, or clear would look for identifiers that were never used.
bool isSeries(Kind kind)
{
    return kind == Kind::sessionEnded || kind == Kind::sessionPaused || kind == Kind::restEnded;
}

NotificationContent contentOf(const localNotificationType& type, QString body)
{
    // A type without a sound or category gets an empty string there. userInfo starts empty;
    // sendReminderToStart fills it in afterwards.
    return NotificationContent{type.title(),
                               std::move(body),
                               type.sound().value_or(QString()),
                               type.category().value_or(QString()),
                               {}};
}

QString kindName(const localNotificationType& type)
{
    // Takes the text after the last dot, for the log only: "a.b.rest" gives "rest", and an id
    // without a dot is returned whole.
    return type.id().section(u'.', -1);
}

} // namespace

AppNotificationService::AppNotificationService(std::shared_ptr<NotificationCenter> center,
                                               const ProjectServicable& projectService)
    : m_center(std::move(center)), m_projectService(projectService)
{
    m_center->setCategories(AppNotificationCategory::all());
}

void AppNotificationService::register_(const localNotificationType& type, const QString& taskName,
                                       const QString& projectName, double secondRemaining,
                                       double relativeSecondElapsed, double overflowSecondInterval,
                                       double endingSoonDurationSecond)
{
    // A remaining time that is not finite counts as already due, which keeps NaN out of the
    // comparisons and delays below.
    if (!std::isfinite(secondRemaining))
        secondRemaining = 0;
    const qint64 elapsed = wholeSeconds(relativeSecondElapsed);
    NotificationContent content =
        contentOf(type, type.body(taskName, projectName, wholeSeconds(secondRemaining), elapsed));

    // A pause withdraws the session's end.
    if (type.kind() == Kind::sessionPaused)
        clear(localNotificationType::session());

    if (isSeries(type.kind())) {
        const double interval = std::isfinite(overflowSecondInterval) ? overflowSecondInterval : 0;
        // Repeat k falls k intervals after the end. With 1500 seconds remaining and an interval of
        // 300, the first two repeats of a session end are due in 1800 and 2100 seconds, and their
        // bodies are given 300 and 600 seconds. This replaces the body built above.
        for (int k = 1; k <= iterationCount; ++k) {
            const double overrun = k * interval;
            content.body = type.body(taskName, projectName, wholeSeconds(overrun), elapsed);
            // A pause has no end to wait for, so its repeats count from now: an interval of 300
            // gives 300, 600 and so on, whatever secondRemaining is.
            const double delay = type.kind() == Kind::sessionPaused ? overrun : overrun + secondRemaining;
            schedule(type, iterationIdentifierName(type.id(), k), content, taskName,
                     std::max(delay, kSeriesFloorSeconds));
        }
        return;
    }
    // A timer kind outside the series gets a single request under its plain id, which is the name
    // clear uses for it.
    if (localNotificationType::timerNotifications().contains(type)) {
        double delay = secondRemaining <= 0 ? kImmediateSeconds : secondRemaining;
        if (type.kind() == Kind::sessionEndingSoon || type.kind() == Kind::restEndingSoon) {
            const double lead = std::isfinite(endingSoonDurationSecond)
                                    ? std::max(endingSoonDurationSecond, kMinimumLeadSeconds)
                                    : kMinimumLeadSeconds;
            // Too little time left means no notice at all. With a lead of 60, 120 seconds
            // remaining schedules nothing, while 300 gives a delay of 240. Past this test the
            // subtraction always leaves more than 60 seconds.
            if (delay <= lead + kMinimumLeadSeconds)
                return;
            delay -= lead;
        }
        schedule(type, type.id(), content, taskName, delay);
        return;
    }
    // The remaining kinds carry no trigger, unlike those that go through schedule.
    m_center->add(NotificationRequest{type.id(), content, {}});
    qCDebug(lcNotify).noquote() << "NOTIFICATION" << kindName(type) << "now" << content.body;
}

void AppNotificationService::schedule(const localNotificationType& type, const QString& identifier,
                                      const NotificationContent& content, const QString& taskName,
                                      double delay)
{
    m_center->add(NotificationRequest{identifier, content, IntervalTrigger{delay}});
    const QString plus(26, u'+');
    qCDebug(lcNotify).noquote() << "NOTIFICATION" << kindName(type) << delay << content.body;
    qCDebug(lcNotify).noquote() << plus;
    qCDebug(lcNotify).noquote() << "NOTIF SCHEDULED" << kindName(type) << taskName << delay;
    qCDebug(lcNotify).noquote() << plus;
}

void AppNotificationService::clear(const localNotificationType& type)
{
    QStringList identifiers;
    if (isSeries(type.kind())) {
        // Covers number 0 as well as the numbers from 1 that register_ hands out, so the whole
        // range is withdrawn even if only part of the series was scheduled.
        for (int k = 0; k <= iterationCount; ++k)
            identifiers << iterationIdentifierName(type.id(), k);
    } else {
        identifiers << type.id();
    }
    // Both calls are needed, since part of a series may already be on screen while the rest is
    // still waiting.
    m_center->removePendingRequests(identifiers);
    m_center->removeDeliveredNotifications(identifiers);
}

QFuture<void> AppNotificationService::clearTimerNotifications()
{
    // Delivered notifications all go, daily reminders included. Among the pending ones, reminders
    // are taken out of the list first, because removing them would silence the coming weeks until
    // they are registered again.
    m_center->removeAllDeliveredNotifications();
    QStringList timers = m_center->pendingRequestIdentifiers();
    timers.removeIf([](const QString& identifier) { return identifier.contains(REMINDER_IDENTIFIER); });
    m_center->removePendingRequests(timers);
    // The work is already done at this point, so callers get a finished future.
    return QtFuture::makeReadyFuture();
}

void AppNotificationService::clearAll()
{
    m_center->removeAllDeliveredNotifications();
    m_center->removeAllPendingRequests();
}

void AppNotificationService::sendReminderToStart(const QString& intention, const QString& projectId,
                                                 const QString& keyword)
{
    // The project is looked up only for the title in the text.
    const QString projectName =
        m_projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(projectId).title;
    const auto type = localNotificationType::windowTracker(intention, projectName, keyword);
    NotificationContent content = contentOf(type, type.body({}, {}, 0, 0));
    // The id received, not a fallback category's: the answer starts the session the tracker meant.
    content.userInfo = {{QStringLiteral("intention"), intention}, {QStringLiteral("projectId"), projectId}};
    m_center->add(NotificationRequest{type.id(), content, {}});
}

void AppNotificationService::registerDailyReminder(const DailyReminder& reminder, const QDateTime& notBefore)
{
    // Must come before the loop: a weekday that has been switched off gets no new request, so its
    // old one would otherwise stay.
    clearDailyReminders();
    const NotificationContent content{localizedString(QStringLiteral("$lets_get_focused")),
                                      localizedString(QStringLiteral("$lets_get_focused_details")),
                                      QStringLiteral("confident.wav"),
                                      {},
                                      {}};
    // Only the local time of day counts; the calendar date in the reminder is ignored.
    const QTime time = reminder.date.toLocalTime().time();
    // A list shorter than a week leaves the other days off, and extra entries are ignored. The cap
    // also keeps the identifiers within the range that clearDailyReminders rebuilds.
    const int days = std::min<int>(int(reminder.weekdays.size()), DailyReminder::kWeekdayCount);
    for (int i = 0; i < days; ++i) {
        if (!reminder.weekdays[i])
            continue;
        // Entries count from 0 and weekdays from 1, so entry 0 becomes weekday 1 and entry 6
        // weekday 7, with the same number in the identifier.
        m_center->add(NotificationRequest{iterationIdentifierName(REMINDER_IDENTIFIER, i + 1), content,
                                          WeeklyTrigger{i + 1, time.hour(), time.minute(), notBefore}});
    }
}

void AppNotificationService::clearDailyReminders()
{
    QStringList identifiers;
    for (int i = 0; i <= DailyReminder::kWeekdayCount; ++i)
        identifiers << iterationIdentifierName(REMINDER_IDENTIFIER, i);
    m_center->removePendingRequests(identifiers);
    m_center->removeDeliveredNotifications(identifiers);
}

} // namespace kairu
