/*
 * Keeps notification requests on timers and shows them through the desktop's notification server
 * over D-Bus. A request goes from add() into the pending map, whose timer leads to fire() and
 * show(), or straight to show() when it has no trigger date. Showing waits until the server's
 * capabilities are known and then sends Notify; the id in the reply links the identifier to what
 * is on screen, for later actions, closings and removals. Serial numbers expose replies to
 * showings withdrawn or replaced meanwhile, and a new owner of the server's name voids the ids
 * held.
 */
#include "platform/notifications/DBusNotificationCenter.h"

#include "platform/time/Clock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPromise>
#include <QScopeGuard>
#include <cmath>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcCenter, "kairu.notifications")

// The desktop protocol's normal urgency: shown like any message, not kept on screen.
constexpr uchar kNormalUrgency = 1;
// The server decides how long a notification stays.
constexpr int kServerDefaultTimeout = -1;
// A server that does not answer within this time is taken as absent for those notifications.
constexpr int kCallTimeoutMs = 10'000;

constexpr qint64 kLongestTimerMs = 24LL * 3600 * 1000;

// A repeating request comes back no sooner than this after it was shown. Its next week is further away
// whatever the clocks do; a change of time zone, a restart or a new registration of the same request
// may come sooner and must not show that day's notification twice.
constexpr qint64 kRepeatQuietSeconds = 2 * 24 * 3600;

// The later of two bounds; an invalid one is no bound.
QDateTime laterBound(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return std::max(a, b);
}

// Milliseconds of a delay in seconds; a negative or unusable one is none, a huge one ten years.
qint64 delayMs(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // The cap is applied before the conversion, because a double too large for qint64 has no
    // defined result. 2.5 seconds give 2500.
    return qint64(std::min(seconds, 10.0 * 365 * 24 * 3600) * 1000);
}

} // namespace

const QString DBusNotificationCenter::service = QStringLiteral("org.freedesktop.Notifications");
const QString DBusNotificationCenter::objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString DBusNotificationCenter::interface = QStringLiteral("org.freedesktop.Notifications");

DBusNotificationCenter::DBusNotificationCenter(QDBusConnection bus, const Clock& clock, Scheduler& scheduler,
                                               Options options, QObject* parent)
    : NotificationCenter(parent), m_bus(std::move(bus)), m_clock(clock), m_scheduler(scheduler),
      m_options(std::move(options)), m_file(m_options.scheduleFile),
      m_ownerWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DBusNotificationCenter::onOwnerChanged);
    if (m_bus.isConnected()) {
        // Both slots take the message as their last argument because they compare its sender with
        // the owner that showed the notifications.
        m_bus.connect(service, objectPath, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString, QDBusMessage)));
        m_bus.connect(service, objectPath, interface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
    }
    loadSchedule();
}

DBusNotificationCenter::~DBusNotificationCenter() = default;

// A category is looked up when its notification is sent, so requests still pending use the set in
// force by then.
void DBusNotificationCenter::setCategories(const QList<NotificationCategory>& categories)
{
    m_categories.clear();
    for (const NotificationCategory& category : categories)
        m_categories.insert(category.identifier, category);
}

// Replaces a pending request of the same identifier, whatever its trigger was. The schedule file
// is written only when a weekly request came or went.
void DBusNotificationCenter::add(const NotificationRequest& request)
{
    const auto old = m_pending.find(request.identifier);
    const bool wasRepeating =
        old != m_pending.end() && std::holds_alternative<WeeklyTrigger>(old->second.request.trigger);
    // Erased before the new trigger is checked, so a refused weekly request still ends the one it
    // was to replace; that is why the refusal below may have to save.
    if (old != m_pending.end())
        m_pending.erase(old);

    std::optional<QDateTime> fireDate;
    // An interval of zero or less does not skip the pending map: it becomes a request due now.
    if (const auto* interval = std::get_if<IntervalTrigger>(&request.trigger))
        fireDate = m_clock.now().addMSecs(delayMs(interval->seconds));
    NotificationRequest armed = request;
    if (auto* weekly = std::get_if<WeeklyTrigger>(&armed.trigger)) {
        if (!weekly->isValid()) {
            qCWarning(lcCenter) << "A weekly notification at an impossible time was refused:"
                                << request.identifier;
            if (wasRepeating)
                saveSchedule();
            return;
        }
        // Brings in the bound left by an earlier showing. Shown on Monday at 09:00 and added again
        // that day, the request has a bound of Wednesday 09:00, which leaves next Monday
        // untouched.
        weekly->notBefore = laterBound(weekly->notBefore, m_repeatQuietUntil.value(request.identifier));
        fireDate = nextFireDate(*weekly, m_clock.now());
    }

    if (fireDate) {
        auto [it, _] = m_pending.insert_or_assign(request.identifier, Pending{armed, *fireDate, {}});
        arm(it->second);
    } else {
        show(request);
    }
    if (wasRepeating || std::holds_alternative<WeeklyTrigger>(request.trigger))
        saveSchedule();
}

void DBusNotificationCenter::removePendingRequests(const QStringList& identifiers)
{
    bool repeatingRemoved = false;
    for (const QString& identifier : identifiers) {
        const auto it = m_pending.find(identifier);
        if (it == m_pending.end())
            continue;
        repeatingRemoved |= std::holds_alternative<WeeklyTrigger>(it->second.request.trigger);
        m_pending.erase(it);
    }
    // The file holds weekly requests only, so removing others leaves it as it is.
    if (repeatingRemoved)
        saveSchedule();
}

void DBusNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        // Dropping the serial also withdraws a showing that is not on screen yet: one still
        // waiting is not sent, and one already sent is closed when its reply finds no matching
        // serial.
        m_latestShow.remove(identifier);
        if (const auto id = m_shownIds.find(identifier); id != m_shownIds.end()) {
            close(*id);
            m_shown.remove(*id);
            m_shownIds.erase(id);
        }
    }
}

void DBusNotificationCenter::removeAllPendingRequests()
{
    const bool hadRepeating = std::any_of(m_pending.begin(), m_pending.end(), [](const auto& entry) {
        return std::holds_alternative<WeeklyTrigger>(entry.second.request.trigger);
    });
    m_pending.clear();
    if (hadRepeating)
        saveSchedule();
}

void DBusNotificationCenter::removeAllDeliveredNotifications()
{
    // A showing without a reply yet may have only a serial, so the keys of both maps are needed.
    // An identifier found in both is handled twice, the second time without effect. The joined
    // list is a copy, which lets the removal change the maps.
    removeDeliveredNotifications(m_shownIds.keys() + m_latestShow.keys());
}

QStringList DBusNotificationCenter::pendingRequestIdentifiers() const
{
    QStringList identifiers;
    for (const auto& [identifier, _] : m_pending)
        identifiers << identifier;
    return identifiers;
}

std::optional<QDateTime> DBusNotificationCenter::fireDate(const QString& identifier) const
{
    const auto it = m_pending.find(identifier);
    if (it == m_pending.end())
        return std::nullopt;
    return it->second.fireDate;
}

// Interval requests keep their absolute date and only get a new timer. An overdue date is left as
// it is, and arm() turns it into a delay of 0.
void DBusNotificationCenter::rearm()
{
    const QDateTime now = m_clock.now();
    for (auto& [identifier, pending] : m_pending) {
        // A weekly time missed while asleep is still shown; one still ahead follows the zone now in force.
        if (const auto* weekly = std::get_if<WeeklyTrigger>(&pending.request.trigger);
            weekly && pending.fireDate > now)
            pending.fireDate = nextFireDate(*weekly, now);
        arm(pending);
    }
}

void DBusNotificationCenter::arm(Pending& pending)
{
    // A far request wakes once a day and looks again: timers take no more than days.
    const qint64 delay = std::clamp<qint64>(m_clock.now().msecsTo(pending.fireDate), 0, kLongestTimerMs);
    // The timer carries the identifier and not a reference to the entry: fire() looks it up again
    // and does nothing when the entry is gone.
    pending.timer = m_scheduler.after(
        std::chrono::milliseconds(delay),
        [this, identifier = pending.request.identifier] { fire(identifier); }, TimerPrecision::Precise);
}

void DBusNotificationCenter::fire(const QString& identifier)
{
    const auto it = m_pending.find(identifier);
    if (it == m_pending.end())
        return;
    // Reached when the wait was cut to a day or the clock was set back. A request 30 hours ahead
    // wakes after 24, finds 6 left and is armed for those.
    if (m_clock.now() < it->second.fireDate) {
        arm(it->second);
        return;
    }
    // A copy of the request as it fell due, because its entry is changed or erased below before
    // show() runs.
    const NotificationRequest request = it->second.request;
    if (auto* weekly = std::get_if<WeeklyTrigger>(&it->second.request.trigger)) {
        const QDateTime quietUntil = m_clock.now().addSecs(kRepeatQuietSeconds);
        m_repeatQuietUntil.insert(identifier, quietUntil);
        // The later bound wins, so a start date further ahead that came with the request is not
        // shortened.
        weekly->notBefore = laterBound(weekly->notBefore, quietUntil);
        it->second.fireDate = nextFireDate(*weekly, m_clock.now());
        arm(it->second);
        saveSchedule(); // so a restart keeps the quiet time
    } else {
        m_pending.erase(it);
    }
    show(request);
}

void DBusNotificationCenter::show(const NotificationRequest& request)
{
    // Every showing takes a new serial and becomes the latest of its identifier, which makes
    // earlier unanswered ones stale. After two showings with serials 1 and 2, a reply for 1 no
    // longer matches.
    const quint64 serial = m_nextSerial++;
    m_latestShow.insert(request.identifier, serial);
    if (m_capabilities) {
        sendNotify(request, serial);
        return;
    }
    m_waiting.append({request, serial});
    readCapabilities();
}

void DBusNotificationCenter::readCapabilities()
{
    // One call serves all the requests waiting; another starts only after this one was answered or
    // timed out.
    if (m_readingCapabilities)
        return;
    m_readingCapabilities = true;
    const auto message =
        QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("GetCapabilities"));
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DBusNotificationCenter::onCapabilities);
}

void DBusNotificationCenter::onCapabilities(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    m_readingCapabilities = false;
    const QDBusPendingReply<QStringList> reply = *call;
    // Taken out of the member first, so a request shown from a callback below starts a new round
    // and does not change the list being walked.
    auto waiting = std::exchange(m_waiting, {});
    // Asked last, after the sends below.
    const auto askAfterSends = qScopeGuard([this, answers = std::exchange(m_answersAfterWaiting, {})] {
        for (const auto& answer : answers)
            askServer(answer);
    });
    // The capabilities stay unknown after an error, so the next showing asks again and finds a
    // server started in the meantime.
    if (reply.isError()) {
        warnOnce(QStringLiteral("No notification server answers (%1); notifications are not shown.")
                     .arg(reply.error().message()));
        // The sound still tells that a timer ended.
        for (const auto& [request, serial] : waiting) {
            // An identifier without an entry gives 0 here, and serials start at 1, so a withdrawn
            // showing does not match.
            if (m_latestShow.value(request.identifier) == serial) {
                m_latestShow.remove(request.identifier);
                if (!request.content.sound.isEmpty() && m_options.playSound)
                    m_options.playSound(request.content.sound);
            }
        }
        return;
    }
    const QStringList list = reply.value();
    m_capabilities = Capabilities{list.contains(u"actions"_qs), list.contains(u"body-markup"_qs),
                                  list.contains(u"sound"_qs)};
    // The sender of the reply is the unique name of the server that answered. Ids given by another
    // owner mean nothing to it and are dropped.
    const QString owner = reply.reply().service();
    if (owner != m_owner) {
        forgetShown();
        m_owner = owner;
    }
    // When several showings of one identifier waited, only the newest still matches and is sent.
    for (const auto& [request, serial] : waiting)
        if (m_latestShow.value(request.identifier) == serial)
            sendNotify(request, serial);
}

// The capabilities must be known here, as they are read without a check; show() and
// onCapabilities() both see to that before calling.
void DBusNotificationCenter::sendNotify(const NotificationRequest& request, quint64 serial)
{
    const NotificationContent& content = request.content;
    // The protocol wants one flat list with key and title in turn. The key is what ActionInvoked
    // later brings back.
    QStringList actions;
    if (m_capabilities->actions) {
        for (const NotificationAction& action : m_categories.value(content.categoryIdentifier).actions)
            actions << action.identifier << action.title;
    }
    QVariantMap hints{{u"urgency"_qs, QVariant::fromValue(kNormalUrgency)}};
    if (!m_options.desktopEntry.isEmpty())
        hints.insert(u"desktop-entry"_qs, m_options.desktopEntry);
    if (!content.sound.isEmpty()) {
        // Either the server gets a path or the app plays the sound itself, never both, so it is
        // not heard twice. A server able to play sounds still leaves it to the app when no path is
        // known.
        const QString path = m_capabilities->sound && m_options.soundFilePath
                                 ? m_options.soundFilePath(content.sound)
                                 : QString();
        if (!path.isEmpty())
            hints.insert(u"sound-file"_qs, path);
        else if (m_options.playSound)
            m_options.playSound(content.sound);
    }
    auto message = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("Notify"));
    // The second argument is the id to replace, with 0 asking for a new notification. The body is
    // escaped only for servers that read markup; on others an ampersand would appear as its escape
    // code.
    message << m_options.appName << m_shownIds.value(request.identifier, 0u) << QString() << content.title
            << (m_capabilities->bodyMarkup ? content.body.toHtmlEscaped() : content.body) << actions << hints
            << kServerDefaultTimeout;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    // The handler holds its own copy of what identifies the showing, since the request may be gone
    // when the reply comes.
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, serial, shown = Shown{request.identifier, content.categoryIdentifier, content.userInfo}](
                QDBusPendingCallWatcher* finished) { onNotifyReply(finished, shown, serial); });
}

void DBusNotificationCenter::onNotifyReply(QDBusPendingCallWatcher* call, const Shown& shown, quint64 serial)
{
    call->deleteLater();
    const QString& identifier = shown.identifier;
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        warnOnce(QStringLiteral("The notification server refused a notification: %1")
                     .arg(reply.error().message()));
        // Only this showing's own entry is cleared; a newer one of the same identifier may still
        // be waiting for its reply.
        if (m_latestShow.value(identifier) == serial)
            m_latestShow.remove(identifier);
        return;
    }
    const uint id = reply.value();
    const QString owner = reply.reply().service();
    // Covers a reply that arrives before onOwnerChanged() has told of the new server: the old ids
    // go before the new one is recorded.
    if (owner != m_owner) {
        forgetShown();
        m_owner = owner;
    }
    // Withdrawn or replaced while the server was answering.
    if (m_latestShow.value(identifier) != serial) {
        close(id);
        return;
    }
    m_latestShow.remove(identifier);
    // The server may answer a replacement with a new id. The old id must then be forgotten, or a
    // late closing signal for it would remove the identifier's link to the new one.
    if (const auto previous = m_shownIds.find(identifier); previous != m_shownIds.end() && *previous != id)
        m_shown.remove(*previous);
    m_shown.insert(id, shown);
    m_shownIds.insert(identifier, id);
}

// Sent without waiting for a reply. The maps are left to the caller, and a closing signal for an
// id already dropped from them is ignored.
void DBusNotificationCenter::close(uint id)
{
    auto message =
        QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("CloseNotification"));
    message << id;
    m_bus.send(message);
}

void DBusNotificationCenter::forgetShown()
{
    // The maps mirror each other, id to notification and identifier to id, so they are emptied
    // together.
    m_shown.clear();
    m_shownIds.clear();
}

void DBusNotificationCenter::onActionInvoked(uint id, const QString& actionKey, const QDBusMessage& message)
{
    // Ids are unique only within one server, so the same number from another sender may mean a
    // different notification.
    if (message.service() != m_owner)
        return;
    // The signal may concern notifications of other programs, whose ids are not found here. The
    // entry stays after an action and goes when the server reports the closing.
    const auto it = m_shown.constFind(id);
    if (it == m_shown.constEnd())
        return;
    Q_EMIT responded(
        NotificationCenterResponse{it->identifier, it->categoryIdentifier, actionKey, it->userInfo});
}

void DBusNotificationCenter::onNotificationClosed(uint id, uint, const QDBusMessage& message)
{
    if (message.service() != m_owner)
        return;
    const auto it = m_shown.find(id);
    if (it == m_shown.end())
        return;
    // The identifier is read from the entry, so the entry itself is erased last.
    m_shownIds.remove(it->identifier);
    m_shown.erase(it);
}

void DBusNotificationCenter::onOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    // The old server's notifications and their ids went with it; the new one is asked what it can do.
    if (newOwner != m_owner) {
        // Skipped when a reply has already brought the new owner's name, because the ids held are
        // then the new server's own.
        forgetShown();
        m_owner.clear();
        m_capabilities.reset();
    }
    // Emitted both for a server that came and for one that left, which D-Bus reports as an empty
    // new owner.
    Q_EMIT serverChanged();
}

QFuture<bool> DBusNotificationCenter::serverAnswers()
{
    if (!m_bus.isConnected())
        return QtFuture::makeReadyFuture(false);
    // Shared because the promise has to outlive this call: it is kept by the waiting list or by
    // the reply handler that completes it.
    auto answer = std::make_shared<QPromise<bool>>();
    answer->start();
    // The bus keeps one sender's calls in order, but notifications waiting for the capabilities are not sent
    // yet: an answer now could come before the server has them.
    if (m_readingCapabilities)
        m_answersAfterWaiting.append(answer);
    else
        askServer(answer);
    return answer->future();
}

void DBusNotificationCenter::askServer(const std::shared_ptr<QPromise<bool>>& answer)
{
    const auto message = QDBusMessage::createMethodCall(service, objectPath, interface,
                                                        QStringLiteral("GetServerInformation"));
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [answer](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // A timeout arrives as an error just as a refusal does, so either gives false.
        answer->addResult(!call->isError());
        answer->finish();
    });
}

void DBusNotificationCenter::saveSchedule()
{
    if (m_options.scheduleFile.isEmpty())
        return;
    QList<NotificationRequest> repeating;
    for (const auto& [_, pending] : m_pending)
        if (std::holds_alternative<WeeklyTrigger>(pending.request.trigger))
            repeating.append(pending.request);
    // The whole list is written anew each time. Each request carries its notBefore, from which
    // loadSchedule() refills the quiet times.
    m_file.save(repeating);
}

void DBusNotificationCenter::loadSchedule()
{
    if (m_options.scheduleFile.isEmpty())
        return;
    const auto stored = m_file.load();
    if (!stored) {
        qCWarning(lcCenter).noquote() << "The notification schedule was set aside:" << stored.error();
        return;
    }
    for (const NotificationRequest& request : *stored) {
        // std::get throws for another kind of trigger, so this relies on the file giving back
        // weekly requests only, the one kind saveSchedule() hands it.
        const auto& weekly = std::get<WeeklyTrigger>(request.trigger);
        if (weekly.notBefore.isValid())
            m_repeatQuietUntil.insert(request.identifier, weekly.notBefore);
        // The due date is computed afresh from the current time and the stored bound.
        auto [it, _] = m_pending.insert_or_assign(request.identifier,
                                                  Pending{request, nextFireDate(weekly, m_clock.now()), {}});
        arm(it->second);
    }
}

void DBusNotificationCenter::warnOnce(const QString& message)
{
    // The text before the first bracket or colon is the kind of warning. Two refusals that differ
    // only in the error after the colon are thus logged once, with the first error.
    const QString kind = message.section(u'(', 0, 0).section(u':', 0, 0);
    if (m_warned.contains(kind))
        return;
    m_warned.insert(kind);
    qCWarning(lcCenter).noquote() << message;
}

} // namespace kairu
