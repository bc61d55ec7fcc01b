#pragma once

#include "app/automation/AppIntentServices.h"
#include "app/automation/IntentResult.h"
#include "app/automation/IntentsDBusTypes.h"
#include "app/automation/LegacyIntentServices.h"
#include "app/automation/ProjectQuery.h"
#include "app/automation/SessionQuery.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/automation/types/LegacyIntent.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace kairu {

// The intents interface on the session bus, served on the GUI thread. A call that waits for a command is
// answered later (a delayed reply), so the event loop never waits for a caller. Errors on the bus:
// ".Error.Transition" when the timer's state refuses the command and ".Error.General" for any other
// failure, both with the text the user would read; ".Error.InvalidArgument" for a parameter of the wrong
// type or shape (nothing runs); ".Error.Cancelled" for a call still waiting when the service goes.
class KairuAppShortcutsProvider;
struct UserActivity;

class IntentsService final : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    IntentsService(AppIntentServicesProvider services, QDBusConnection bus, IntentsBusNames names,
                   QObject* parent = nullptr);
    ~IntentsService() override;

    // Serves the interface at the object path and takes the well-known name. A name held elsewhere, or no
    // bus, is logged once and nothing is served.
    bool start();
    const IntentsBusNames& names() const { return m_names; }
    // `kind` is "Transition", "General", "InvalidArgument" or "Cancelled".
    QString errorName(const QString& kind) const;
    // The interface the adaptor was generated for.
    static QString adaptorInterface();
    // Announces each refresh of the category list on the bus.
    void watchAppShortcutParameters(const KairuAppShortcutsProvider& provider);
    // Where an activity handed to the app goes (the application delegate's continue step). Until one is
    // given, nothing is continued.
    using UserActivityContinuation = std::function<bool(const UserActivity&)>;
    void setUserActivityContinuation(UserActivityContinuation continuation);

public Q_SLOTS:
    QString StartSession(const QVariantMap& parameters);
    QString StartRecentSession();
    QString TogglePauseSession();
    QString StopWorking();
    QString AbandonSession();
    QString TakeABreak();
    QString ContextualAction();
    QString PerformIntent(const QString& typeName, const QVariantMap& parameters);
    QList<ProjectEntity> CategoryEntities(const QStringList& identifiers);
    QList<ProjectEntity> SuggestedCategories();
    QList<ProjectEntity> SearchCategories(const QString& text);
    QList<ProjectEntity> FindCategories(const QList<ComparatorTriple>& comparators, const QString& mode,
                                        const QStringList& sortedBy, int limit);
    QString UpdateCurrentIntention();
    QString UpdateCurrentSession(const QVariantMap& parameters);
    QString IncrementTimerByFive();
    QString DecrementTimerByFive();
    QString CurrentSessionTitle(QString& dialog);
    QString CurrentSessionCategoryTitle(QString& dialog);
    QString CurrentSessionState(QString& dialog);
    QString CurrentSessionStartDate(QString& dialog);
    QString CurrentSessionNotes(QString& dialog);
    qlonglong CurrentSessionTotalSecond(QString& dialog);
    qlonglong CurrentSessionSecondRemaining(QString& dialog);
    QString CurrentSessionInJSON(QString& dialog);
    qlonglong TotalFocusTime(const QString& period, QString& dialog);
    QList<SessionTaskEntity> SessionEntities(const QStringList& identifiers);
    QList<SessionTaskEntity> SuggestedSessions();
    QList<SessionTaskEntity> FindSessions(const QList<SessionComparatorTriple>& comparators,
                                          const QString& mode, const QStringList& sortedBy, int limit);
    QList<AppShortcut> AppShortcuts();
    // The older intents: a caller (the platform, the intents extension) asks the app itself for a handler.
    int HandleLegacyIntent(const QString& className, const QVariantMap& parameters, QVariantMap& response);
    QVariantList ResolveLegacyParameter(const QString& className, const QString& parameter,
                                        const QVariantMap& parameters);
    QVariantList LegacyParameterOptions(const QString& className, const QString& parameter);
    bool ContinueUserActivity(const QString& activityType, const QVariantMap& activity);

Q_SIGNALS:
    void AppShortcutParametersChanged();

private:
    QString perform(const QString& typeName, const QVariantMap& parameters);
    // Answers `sessions` when it ends, without waiting for it here.
    void replyLater(QFuture<QList<SessionTaskEntity>> sessions);
    SessionQuery sessionQuery() const;
    template <class Comparator> struct CheckedFind
    {
        bool any = false; // "or"
        QList<Comparator> comparators;
    };
    // A find's mode and tests as callers sent them; a refusal is answered with .InvalidArgument and gives
    // none.
    template <class Comparator, class Triple, class ValueOf>
    std::optional<CheckedFind<Comparator>> checkedFind(const QList<Triple>& triples, const QString& mode,
                                                       ValueOf valueOf);
    void finish(quint64 call, const QDBusMessage& reply);
    // The decoded request, or none after an .InvalidArgument reply.
    std::shared_ptr<const LegacyIntent> legacyIntent(const QString& className, const QVariantMap& parameters);
    LegacyIntentServices legacyServices() const;
    // Registers the call for a delayed reply; its number.
    quint64 waitForReply();

    AppIntentServicesProvider m_services;
    // Over the app group's mirrored list, read anew at every call.
    ProjectQuery m_projects;
    QDBusConnection m_bus;
    IntentsBusNames m_names;
    bool m_registered = false;
    // Calls whose reply is still owed, by a number of their own.
    QHash<quint64, QDBusMessage> m_waiting;
    quint64 m_nextCall = 0;
    UserActivityContinuation m_continueUserActivity;
};

} // namespace kairu
