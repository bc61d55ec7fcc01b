/*
 * Serves the intents on the session bus through the generated adaptor, which passes incoming calls
 * to the slots here. Commands go by type name to perform; category look-ups answer in the return
 * value; session queries and some of the older intents' calls answer later. A call that is
 * answered later is kept in m_waiting under a number until finish sends its reply, or until the
 * destructor answers it with an error. The services are asked for anew through the provider
 * instead of being kept. Nothing is reachable until start has registered both the object and the
 * name.
 */
#include "app/automation/IntentsService.h"

#include "IntentsAdaptor.h"
#include "app/automation/AppIntentCatalogue.h"
#include "app/automation/DBusPlainValue.h"
#include "app/automation/KairuAppShortcutsProvider.h"
#include "app/automation/LegacyIntentSteps.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "app/automation/types/UserActivity.h"
#include "app/store/DataController.h"
#include "platform/time/WhenFinished.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaClassInfo>
#include <memory>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcIntents, "kairu.automation.intents")

} // namespace

IntentsService::IntentsService(AppIntentServicesProvider services, QDBusConnection bus, IntentsBusNames names,
                               QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_bus(std::move(bus)), m_names(std::move(names))
{
    // QtDBus must know the types before the adaptor's methods can carry them.
    registerIntentsDBusTypes();
    // Becomes a child of this object, which deletes it; ExportAdaptors in start finds it there.
    new IntentsAdaptor(this);
}

// Calls still waiting get an error now, so their callers don't sit until their own time-out. The
// bus name is given up before the object, so the name never stands without its object.
IntentsService::~IntentsService()
{
    for (const QDBusMessage& call : std::as_const(m_waiting))
        m_bus.send(call.createErrorReply(errorName(QStringLiteral("Cancelled")),
                                         QStringLiteral("Kairu quit before the command ended")));
    if (m_registered) {
        m_bus.unregisterService(m_names.serviceName);
        m_bus.unregisterObject(m_names.objectPath);
    }
}

// Reads the interface name that was built into the generated adaptor, for start to compare with
// the configured one.
QString IntentsService::adaptorInterface()
{
    const QMetaObject& meta = IntentsAdaptor::staticMetaObject;
    return QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
}

// The object is registered before the name, so whoever sees the name appear can call it at once.
// Each failure logs its reason and gives false, with nothing from this attempt left on the bus.
bool IntentsService::start()
{
    if (!m_bus.isConnected()) {
        qCWarning(lcIntents) << "no session bus; intents are not served";
        return false;
    }
    // The adaptor is generated from the build's identifier; one set in the environment names another bus.
    if (adaptorInterface() != m_names.interfaceName) {
        qCWarning(lcIntents) << "this build serves" << adaptorInterface() << "not" << m_names.interfaceName
                             << "; intents are not served";
        return false;
    }
    if (!m_bus.registerObject(m_names.objectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcIntents) << "the path" << m_names.objectPath << "is taken; intents are not served";
        return false;
    }
    if (!m_bus.registerService(m_names.serviceName)) {
        qCWarning(lcIntents) << "the name" << m_names.serviceName
                             << "is held by another process; intents are not served";
        // Takes the object back, since the destructor cleans up only when m_registered is set.
        m_bus.unregisterObject(m_names.objectPath);
        return false;
    }
    m_registered = true;
    return true;
}

// Qt drops the connection when either object goes, so the provider need not outlive the service.
void IntentsService::watchAppShortcutParameters(const KairuAppShortcutsProvider& provider)
{
    connect(&provider, &KairuAppShortcutsProvider::appShortcutParametersChanged, this,
            &IntentsService::AppShortcutParametersChanged);
}

// Replaces an earlier continuation. While none is set, ContinueUserActivity answers false and a
// command handed on by HandleLegacyIntent goes no further.
void IntentsService::setUserActivityContinuation(UserActivityContinuation continuation)
{
    m_continueUserActivity = std::move(continuation);
}

// With the service name "x.y", the kind "Transition" gives "x.y.Error.Transition".
QString IntentsService::errorName(const QString& kind) const
{
    return m_names.serviceName + QStringLiteral(".Error.") + kind;
}

// Like the other commands below, this returns the empty text from perform, which is not sent: the
// dialog follows in the delayed reply.
QString IntentsService::StartSession(const QVariantMap& parameters)
{
    return perform(QStringLiteral("StartSessionAppIntent"), parameters);
}

QString IntentsService::StartRecentSession()
{
    return perform(QStringLiteral("StartRecentSessionAppIntent"), {});
}

QString IntentsService::TogglePauseSession()
{
    return perform(QStringLiteral("TogglePauseSessionAppIntent"), {});
}

QString IntentsService::StopWorking()
{
    return perform(QStringLiteral("StopWorkingAppIntent"), {});
}

QString IntentsService::AbandonSession()
{
    return perform(QStringLiteral("AbandonSessionAppIntent"), {});
}

QString IntentsService::TakeABreak()
{
    return perform(QStringLiteral("TakeABreakAppIntent"), {});
}

QString IntentsService::ContextualAction()
{
    return perform(QStringLiteral("ContextualActionAppIntent"), {});
}

// Takes the type name from the caller; one that the catalogue refuses is answered with
// InvalidArgument by perform.
QString IntentsService::PerformIntent(const QString& typeName, const QVariantMap& parameters)
{
    return perform(typeName, parameters);
}

// The category look-ups return their lists directly, so QtDBus sends the return value as the reply
// and m_waiting is not involved.
QList<ProjectEntity> IntentsService::CategoryEntities(const QStringList& identifiers)
{
    return m_projects.entities(identifiers);
}

QList<ProjectEntity> IntentsService::SuggestedCategories()
{
    return m_projects.suggestedEntities();
}

QList<ProjectEntity> IntentsService::SearchCategories(const QString& text)
{
    return m_projects.entities(text);
}

// Checks the mode first, then turns the triples into comparators in order, stopping at the first
// bad one. A failure has already sent its error reply when this gives none, so the caller just
// returns. valueOf hides that one kind of triple holds a text and the other a variant.
template <class Comparator, class Triple, class ValueOf>
std::optional<IntentsService::CheckedFind<Comparator>>
IntentsService::checkedFind(const QList<Triple>& triples, const QString& mode, ValueOf valueOf)
{
    // "or" gives true and "and" gives false; anything else, "OR" included, is refused.
    const bool any = mode == u"or";
    if (!any && mode != u"and") {
        sendErrorReply(errorName(QStringLiteral("InvalidArgument")),
                       QStringLiteral("no mode \"%1\"").arg(mode));
        return std::nullopt;
    }
    CheckedFind<Comparator> find{any, {}};
    for (const Triple& triple : triples) {
        auto test = Comparator::fromTriple(triple.property, triple.comparator, valueOf(triple));
        if (!test) {
            sendErrorReply(errorName(QStringLiteral("InvalidArgument")), test.error());
            return std::nullopt;
        }
        find.comparators.append(*test);
    }
    return find;
}

QList<ProjectEntity> IntentsService::FindCategories(const QList<ComparatorTriple>& comparators,
                                                    const QString& mode, const QStringList& sortedBy,
                                                    int limit)
{
    // The stored order is the one the categories are shown in everywhere else.
    Q_UNUSED(sortedBy)
    const auto find = checkedFind<ProjectQuery::Comparator>(
        comparators, mode, [](const ComparatorTriple& triple) { return triple.value; });
    if (!find)
        return {};
    // A limit of 5 is passed on as 5, while 0 or a negative number means no limit.
    return m_projects.entities(find->comparators,
                               find->any ? ProjectQuery::Mode::or_ : ProjectQuery::Mode::and_,
                               limit > 0 ? std::optional<int>(limit) : std::nullopt);
}

QString IntentsService::UpdateCurrentIntention()
{
    return perform(QStringLiteral("UpdateCurrentIntentionAppIntent"), {});
}

QString IntentsService::UpdateCurrentSession(const QVariantMap& parameters)
{
    return perform(QStringLiteral("UpdateCurrentSessionAppIntent"), parameters);
}

QString IntentsService::IncrementTimerByFive()
{
    return perform(QStringLiteral("IncrementTimerByFiveAppIntent"), {});
}

QString IntentsService::DecrementTimerByFive()
{
    return perform(QStringLiteral("DecrementTimerByFiveAppIntent"), {});
}

// The value and the dialog go out in the delayed reply; the out arguments here are not sent.
QString IntentsService::CurrentSessionTitle(QString&)
{
    return perform(QStringLiteral("CurrentSessionTitleAppIntent"), {});
}

QString IntentsService::CurrentSessionCategoryTitle(QString&)
{
    return perform(QStringLiteral("CurrentSessionCategoryTitleAppIntent"), {});
}

QString IntentsService::CurrentSessionState(QString&)
{
    return perform(QStringLiteral("CurrentSessionStateAppIntent"), {});
}

QString IntentsService::CurrentSessionStartDate(QString&)
{
    return perform(QStringLiteral("CurrentSessionStartDateAppIntent"), {});
}

QString IntentsService::CurrentSessionNotes(QString&)
{
    return perform(QStringLiteral("CurrentSessionNotesAppIntent"), {});
}

qlonglong IntentsService::CurrentSessionTotalSecond(QString&)
{
    // The slot has to return a number, so the empty text from perform is dropped and the 0 below
    // stands in its place, unsent.
    perform(QStringLiteral("CurrentSessionTotalSecondAppIntent"), {});
    return 0;
}

qlonglong IntentsService::CurrentSessionSecondRemaining(QString&)
{
    perform(QStringLiteral("CurrentSessionSecondRemainingAppIntent"), {});
    return 0;
}

QString IntentsService::CurrentSessionInJSON(QString&)
{
    return perform(QStringLiteral("CurrentSessionInJSONAppIntent"), {});
}

qlonglong IntentsService::TotalFocusTime(const QString& period, QString&)
{
    // The period goes on as the caller wrote it; nothing is checked here.
    perform(QStringLiteral("TotalFocusTimeAppIntent"), {{QStringLiteral("period"), period}});
    return 0;
}

// Built for each question from the store's background context, so a query uses the services
// current at that moment.
SessionQuery IntentsService::sessionQuery() const
{
    const AppIntentServices services = m_services();
    return SessionQuery(services.dataController.backgroundContext(), services.clock);
}

QList<SessionTaskEntity> IntentsService::SessionEntities(const QStringList& identifiers)
{
    // The query has already been started when replyLater takes its future; the empty list returned
    // below is not sent.
    replyLater(sessionQuery().entities(identifiers));
    return {};
}

QList<SessionTaskEntity> IntentsService::SuggestedSessions()
{
    replyLater(sessionQuery().suggestedEntities());
    return {};
}

QList<SessionTaskEntity> IntentsService::FindSessions(const QList<SessionComparatorTriple>& comparators,
                                                      const QString& mode, const QStringList& sortedBy,
                                                      int limit)
{
    // The host's sort is not applied: the store's order is kept.
    Q_UNUSED(sortedBy)
    const auto find = checkedFind<SessionQuery::Comparator>(
        comparators, mode, [](const SessionComparatorTriple& triple) { return triple.value.variant(); });
    if (!find)
        return {};
    replyLater(sessionQuery().entities(find->comparators,
                                       find->any ? SessionQuery::Mode::or_ : SessionQuery::Mode::and_,
                                       limit > 0 ? std::optional<int>(limit) : std::nullopt));
    return {};
}

QList<AppShortcut> IntentsService::AppShortcuts()
{
    return KairuAppShortcutsProvider::appShortcuts(QCoreApplication::applicationName());
}

// Asks the provider at each call, as sessionQuery does.
LegacyIntentServices IntentsService::legacyServices() const
{
    const AppIntentServices services = m_services();
    return LegacyIntentServices{nullptr, services.dataController, services.clock};
}

// Gives null after sending the error reply itself, so callers must return without answering again.
// The intent is shared because HandleLegacyIntent needs it past the end of the call, in its
// callback and in the activity.
std::shared_ptr<const LegacyIntent> IntentsService::legacyIntent(const QString& className,
                                                                 const QVariantMap& parameters)
{
    auto intent = legacyIntentFromTransport(className, plainDBusMap(parameters));
    if (!intent) {
        sendErrorReply(errorName(QStringLiteral("InvalidArgument")), intent.error());
        return nullptr;
    }
    return *intent;
}

// Must run inside the slot: the delayed-reply flag keeps QtDBus from sending the slot's return
// value, and message() stands for this call only while it is being handled. The counter gives each
// call a key of its own.
quint64 IntentsService::waitForReply()
{
    setDelayedReply(true);
    const quint64 id = m_nextCall++;
    m_waiting.insert(id, message());
    return id;
}

int IntentsService::HandleLegacyIntent(const QString& className, const QVariantMap& parameters, QVariantMap&)
{
    // Outside a bus call there is no message to answer.
    if (!calledFromDBus())
        return 0;
    const auto intent = legacyIntent(className, parameters);
    if (!intent)
        return 0;
    const quint64 id = waitForReply();
    // Copied for the callback, which runs when message() may no longer be this call.
    const QDBusMessage call = message();
    whenFinished(LegacyIntentSteps::handle(*intent, legacyServices()), this,
                 [this, id, call, intent](const QFuture<LegacyIntentSteps::HandleAnswer>& handled) {
                     // A cancelled future can end without a result, and result() must not be asked
                     // for one then.
                     if (handled.resultCount() == 0) {
                         finish(id, call.createErrorReply(errorName(QStringLiteral("Cancelled")),
                                                          QStringLiteral("the request was cancelled")));
                         return;
                     }
                     const LegacyIntentSteps::HandleAnswer answer = handled.result();
                     if (!answer) {
                         finish(id, call.createErrorReply(errorName(QStringLiteral("InvalidArgument")),
                                                          answer.error()));
                         return;
                     }
                     const LegacyIntentResponse& response = **answer;
                     // The two values match the slot's signature: the returned number first, then
                     // the map that is its out argument.
                     finish(id, call.createReply(QVariantList{int(response.code), toTransport(response)}));
                     // As the platform does: a command handed on comes back to the app as an activity
                     // carrying it, after the caller has its answer.
                     if (response.code != IntentResponseCode::continueInApp)
                         return;
                     // Shares the intent with the activity, so it lives on after this callback.
                     UserActivity activity(intent->className(), {});
                     activity.interactionIntent = intent;
                     // Queued, so it runs from the event loop after the reply above has been
                     // handed to the bus; Qt discards it if the service is destroyed first.
                     QMetaObject::invokeMethod(
                         this,
                         [this, activity] {
                             if (m_continueUserActivity)
                                 m_continueUserActivity(activity);
                         },
                         Qt::QueuedConnection);
                 });
    return 0;
}

QVariantList IntentsService::ResolveLegacyParameter(const QString& className, const QString& parameter,
                                                    const QVariantMap& parameters)
{
    if (!calledFromDBus())
        return {};
    const auto intent = legacyIntent(className, parameters);
    if (!intent)
        return {};
    // Resolving gives its results at once, so they are returned as an ordinary reply, with no
    // entry in m_waiting.
    auto results = LegacyIntentSteps::resolve(*intent, parameter, legacyServices());
    if (!results) {
        sendErrorReply(errorName(QStringLiteral("InvalidArgument")), results.error());
        return {};
    }
    return *results;
}

QVariantList IntentsService::LegacyParameterOptions(const QString& className, const QString& parameter)
{
    if (!calledFromDBus())
        return {};
    // Built without parameters: the options depend only on the intent's class and the parameter's
    // name.
    const auto intent = legacyIntent(className, {});
    if (!intent)
        return {};
    // Fails in two stages: a request that is refused gets its error at once, and only an accepted
    // one becomes a waiting call.
    auto options = LegacyIntentSteps::options(*intent, parameter, legacyServices());
    if (!options) {
        sendErrorReply(errorName(QStringLiteral("InvalidArgument")), options.error());
        return {};
    }
    const quint64 id = waitForReply();
    const QDBusMessage call = message();
    // fromValue wraps the list as one argument. Given the bare list, createReply would take its
    // items as the arguments, so three options would arrive as three values instead of one array.
    whenAnswered(*options, this, [this, id, call](const QVariantList& found) {
        finish(id, call.createReply(QVariant::fromValue(found)));
    });
    return {};
}

bool IntentsService::ContinueUserActivity(const QString& activityType, const QVariantMap& activity)
{
    if (!calledFromDBus())
        return false;
    auto continued = userActivityFromTransport(activityType, plainDBusMap(activity));
    if (!continued) {
        sendErrorReply(errorName(QStringLiteral("InvalidArgument")), continued.error());
        return false;
    }
    // False means either that no continuation is set or that it declined the activity; a malformed
    // activity got an error above instead.
    return m_continueUserActivity && m_continueUserActivity(*continued);
}

// Does for a session list what waitForReply and a callback do elsewhere. Outside a bus call the
// future is dropped and its result goes nowhere.
void IntentsService::replyLater(QFuture<QList<SessionTaskEntity>> sessions)
{
    if (!calledFromDBus())
        return;
    setDelayedReply(true);
    const quint64 id = m_nextCall++;
    const QDBusMessage call = message();
    m_waiting.insert(id, call);
    whenAnswered(std::move(sessions), this, [this, id, call](const QList<SessionTaskEntity>& found) {
        finish(id, call.createReply(QVariant::fromValue(found)));
    });
}

// The shared path of the commands: make the intent, put the call among the waiting ones, start the
// work, and answer when its future ends. The dialog, preceded by the value if there is one, makes
// the reply; a failure becomes a named error.
QString IntentsService::perform(const QString& typeName, const QVariantMap& parameters)
{
    // Only the bus calls these slots.
    if (!calledFromDBus())
        return {};
    auto made = AppIntentCatalogue::make(typeName, parameters, SessionIntentSteps(m_services, this));
    if (!made) {
        // Nothing has started yet, so a bad type name or parameter changes nothing.
        sendErrorReply(errorName(QStringLiteral("InvalidArgument")), made.error());
        return {};
    }
    setDelayedReply(true);
    const quint64 id = m_nextCall++;
    const QDBusMessage call = message();
    // Entered before the work starts: finish drops a reply whose number it can't find, which would
    // lose the answer of work that ends at once.
    m_waiting.insert(id, call);
    // Kept until its work has ended.
    std::shared_ptr<AppIntent> intent = std::move(*made);
    whenFinished(intent->perform(), this, [this, id, call, intent](const QFuture<IntentOutcome>& performed) {
        if (performed.resultCount() == 0) {
            finish(id, call.createErrorReply(errorName(QStringLiteral("Cancelled")),
                                             QStringLiteral("the command was cancelled")));
            return;
        }
        // A value of 1500 is sent as (1500, dialog), while a command without a value sends the
        // dialog alone.
        const IntentOutcome outcome = performed.result();
        if (outcome) {
            // The intents that read state answer their value before the dialog.
            finish(id, call.createReply(outcome->value.isValid()
                                            ? QVariantList{outcome->value, outcome->dialog.text()}
                                            : QVariantList{outcome->dialog.text()}));
            return;
        }
        // Only a transition error of the kind message is named Transition. Other transition errors
        // and every AppIntentError are named General, so callers can tell the two groups apart by
        // name, with the description as the text.
        const bool refused =
            std::holds_alternative<SessionTransitionError>(outcome.error()) &&
            std::get<SessionTransitionError>(outcome.error()).kind() == SessionTransitionError::Kind::message;
        finish(id, call.createErrorReply(
                       errorName(refused ? QStringLiteral("Transition") : QStringLiteral("General")),
                       errorDescription(outcome.error())));
    });
    return {};
}

// remove succeeds once for each number, so a call gets at most one reply from here, even if finish
// is called for it again.
void IntentsService::finish(quint64 call, const QDBusMessage& reply)
{
    if (m_waiting.remove(call))
        m_bus.send(reply);
}

} // namespace kairu
