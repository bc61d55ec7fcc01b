#pragma once

#include "platform/notifications/NotificationCenter.h"
#include "platform/notifications/NotificationScheduleFile.h"
#include "platform/time/Scheduler.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace kairu {

class Clock;

// The notification centre over the desktop's notification server (org.freedesktop.Notifications). Pending
// requests are our own timers at absolute times, kept while the app runs; the repeating ones are also kept in
// a file and armed again at the next start. Answers from the server count only when they come from the
// current owner of its name and name a notification this process showed and still tracks.
class DBusNotificationCenter final : public NotificationCenter
{
    Q_OBJECT

public:
    struct Options
    {
        QString appName;
        // The desktop file's name without ".desktop", so the server shows the app's name and icon.
        QString desktopEntry;
        // Where the repeating requests are kept.
        QString scheduleFile;
        // The full path of a shipped sound, for servers that play sounds themselves; empty when unknown.
        std::function<QString(const QString& fileName)> soundFilePath;
        // Plays a shipped sound when the server does not.
        std::function<void(const QString& fileName)> playSound;
    };

    static const QString service;
    static const QString objectPath;
    static const QString interface;

    DBusNotificationCenter(QDBusConnection bus, const Clock& clock, Scheduler& scheduler, Options options,
                           QObject* parent = nullptr);
    ~DBusNotificationCenter() override;

    void setCategories(const QList<NotificationCategory>& categories) override;
    void add(const NotificationRequest& request) override;
    void removePendingRequests(const QStringList& identifiers) override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;
    void removeAllPendingRequests() override;
    void removeAllDeliveredNotifications() override;
    QStringList pendingRequestIdentifiers() const override;

    // When each pending request is due; none for an unknown identifier.
    std::optional<QDateTime> fireDate(const QString& identifier) const;
    // Each timer set again from the clock, the weekly ones at their local time in the zone now in force. A
    // request that fell due meanwhile is shown at once.
    void rearm() override;
    // Asks the server for its name and version: false when no owner of the name answers in time. Asked after
    // every notification shown before it was sent, so the answer also means the server has those.
    QFuture<bool> serverAnswers() override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey, const QDBusMessage& message);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage& message);
    void onOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    struct Pending
    {
        NotificationRequest request;
        QDateTime fireDate;
        Cancellable timer;
    };
    // A notification the server showed for us.
    struct Shown
    {
        QString identifier;
        QString categoryIdentifier;
        QVariantMap userInfo;
    };
    struct Capabilities
    {
        bool actions = false;
        bool bodyMarkup = false;
        bool sound = false;
    };

    void arm(Pending& pending);
    void fire(const QString& identifier);
    void show(const NotificationRequest& request);
    void sendNotify(const NotificationRequest& request, quint64 serial);
    void onNotifyReply(QDBusPendingCallWatcher* call, const Shown& shown, quint64 serial);
    void readCapabilities();
    void askServer(const std::shared_ptr<QPromise<bool>>& answer);
    void onCapabilities(QDBusPendingCallWatcher* call);
    void close(uint id);
    void forgetShown();
    void saveSchedule();
    void loadSchedule();
    void warnOnce(const QString& message);

    QDBusConnection m_bus;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    Options m_options;
    NotificationScheduleFile m_file;
    QDBusServiceWatcher m_ownerWatcher;
    QHash<QString, NotificationCategory> m_categories;
    std::map<QString, Pending> m_pending;
    // The bound of each repeating request, kept when it is removed: added again, it is not shown sooner.
    QHash<QString, QDateTime> m_repeatQuietUntil;
    // Capabilities of the current owner; none until read.
    std::optional<Capabilities> m_capabilities;
    bool m_readingCapabilities = false;
    // Shown while the capabilities were read.
    QList<std::pair<NotificationRequest, quint64>> m_waiting;
    // Answers asked for while notifications waited: asked once those are sent.
    QList<std::shared_ptr<QPromise<bool>>> m_answersAfterWaiting;
    // The unique name that showed what `m_shown` holds.
    QString m_owner;
    QHash<uint, Shown> m_shown;
    QHash<QString, uint> m_shownIds;
    // The newest show of each identifier not yet withdrawn; an answer for an older one closes it again.
    QHash<QString, quint64> m_latestShow;
    quint64 m_nextSerial = 1;
    QSet<QString> m_warned;
};

} // namespace kairu
