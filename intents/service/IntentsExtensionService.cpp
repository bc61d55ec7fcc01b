/*
 * Serves three intent methods on the session bus and signals idle once no such call has come for a
 * while. After start, handleMessage checks a call's method and signature, restarts the idle wait
 * and passes the call on. The method chosen has decodedIntent measure and decode the arguments,
 * gets a handler for the intent and runs one step on it. Replies and refusals both leave through
 * send. Handling and options answer through a callback, so their handler is kept until then.
 */
#include "intents/service/IntentsExtensionService.h"

#include "app/automation/DBusPlainValue.h"
#include "app/automation/LegacyIntentSteps.h"
#include "app/automation/types/LegacyIntent.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "intents/handler/IntentHandler.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QStringList>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcIntentsExtension, "kairu.intents")

const QString handleMethod = QStringLiteral("HandleLegacyIntent");
const QString resolveMethod = QStringLiteral("ResolveLegacyParameter");
const QString optionsMethod = QStringLiteral("LegacyParameterOptions");

// The records a caller may name; any other class has no handler here.
const QStringList knownClasses = {
    StartSessionIntent::staticClassName(),       TotalFocusTimeIntent::staticClassName(),
    SelectProjectIntent::staticClassName(),      LastPeriodIntent::staticClassName(),
    FinishSessionIntent::staticClassName(),      AbandonSessionOrStopBreakIntent::staticClassName(),
    ToggleSessionPauseIntent::staticClassName(), BreakSessionIntent::staticClassName()};

// No call nests deeper than its arguments, the parameters, a list of categories, each a dictionary of texts.
constexpr int maxDepth = 4;

// Why a value is larger than a call may carry; nothing when it fits.
std::optional<QString> oversized(const QVariant& value, int depth = 0)
{
    // The argument list itself is depth 0, the parameters 1, a list of categories 2, each
    // category's dictionary 3 and its texts 4. A value at depth 5 is refused before it is looked
    // into, which also bounds the recursion.
    if (depth > maxDepth)
        return QStringLiteral("values nest deeper than %1 levels").arg(maxDepth);
    switch (value.typeId()) {
    case QMetaType::QString:
        if (value.toString().size() > IntentsExtensionService::maxTextLength)
            return QStringLiteral("a text is longer than %1 characters")
                .arg(IntentsExtensionService::maxTextLength);
        return std::nullopt;
    case QMetaType::QByteArray:
        if (value.toByteArray().size() > IntentsExtensionService::maxTextLength)
            return QStringLiteral("data is longer than %1 bytes").arg(IntentsExtensionService::maxTextLength);
        return std::nullopt;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        if (list.size() > IntentsExtensionService::maxElements)
            return QStringLiteral("a list holds more than %1 elements")
                .arg(IntentsExtensionService::maxElements);
        for (const QVariant& element : list)
            if (auto reason = oversized(element, depth + 1))
                return reason;
        return std::nullopt;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.size() > IntentsExtensionService::maxElements)
            return QStringLiteral("a dictionary holds more than %1 entries")
                .arg(IntentsExtensionService::maxElements);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Keys are measured as texts one level down, so a long key is refused just like a long
            // value.
            if (auto reason = oversized(it.key(), depth + 1))
                return reason;
            if (auto reason = oversized(it.value(), depth + 1))
                return reason;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The signature each method takes, exactly.
QString signatureOf(const QString& member)
{
    if (member == handleMethod)
        return QStringLiteral("sa{sv}");
    if (member == resolveMethod)
        return QStringLiteral("ssa{sv}");
    if (member == optionsMethod)
        return QStringLiteral("ss");
    // An empty signature stands for a method that is not served; handleMessage tests for it.
    return {};
}

} // namespace

// Nothing reaches the bus until start is called.
IntentsExtensionService::IntentsExtensionService(const IntentHandler& intentHandler, QDBusConnection bus,
                                                 IntentsBusNames names, Scheduler& scheduler,
                                                 Scheduler::Duration idleTimeout)
    : m_intentHandler(intentHandler), m_bus(std::move(bus)), m_names(std::move(names)),
      m_scheduler(scheduler), m_idleTimeout(idleTimeout)
{
}

IntentsExtensionService::~IntentsExtensionService()
{
    // A start that failed has already undone what it registered, so there is nothing to give back.
    if (!m_registered)
        return;
    m_bus.unregisterService(m_names.intentsExtensionServiceName());
    m_bus.unregisterObject(m_names.objectPath);
}

bool IntentsExtensionService::start()
{
    if (!m_bus.isConnected()) {
        qCWarning(lcIntentsExtension) << "No session bus: the intents extension cannot serve";
        return false;
    }
    // The object goes up before the name is claimed, so a caller who finds the name also finds the
    // object behind it.
    if (!m_bus.registerVirtualObject(m_names.objectPath, this)) {
        qCWarning(lcIntentsExtension).noquote() << "Cannot serve at" << m_names.objectPath;
        return false;
    }
    if (!m_bus.registerService(m_names.intentsExtensionServiceName())) {
        qCWarning(lcIntentsExtension).noquote()
            << "The name" << m_names.intentsExtensionServiceName() << "is held elsewhere";
        // Undone here, because the destructor skips its clean-up while m_registered is false.
        m_bus.unregisterObject(m_names.objectPath);
        return false;
    }
    m_registered = true;
    // The wait begins at once, so a program that is started and then never called still leaves.
    rearmIdle();
    return true;
}

QString IntentsExtensionService::errorName(const QString& kind) const
{
    // The kind becomes the last part of a D-Bus error name: NoHandler gives the service name
    // followed by .Error.NoHandler.
    return m_names.serviceName + QStringLiteral(".Error.") + kind;
}

void IntentsExtensionService::rearmIdle()
{
    m_idle = m_scheduler.after(m_idleTimeout, [this] { Q_EMIT idle(); });
}

QString IntentsExtensionService::introspect(const QString&) const
{
    // The argument types here must stay in step with signatureOf, which decides what is accepted:
    // the "in" arguments of ResolveLegacyParameter read s, s, a{sv}, and its signature is ssa{sv}.
    return QStringLiteral(
               "<interface name=\"%1\">"
               "<method name=\"HandleLegacyIntent\"><arg name=\"className\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"parameters\" type=\"a{sv}\" direction=\"in\"/>"
               "<arg name=\"code\" type=\"i\" direction=\"out\"/>"
               "<arg name=\"response\" type=\"a{sv}\" direction=\"out\"/></method>"
               "<method name=\"ResolveLegacyParameter\"><arg name=\"className\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"parameter\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"parameters\" type=\"a{sv}\" direction=\"in\"/>"
               "<arg name=\"results\" type=\"av\" direction=\"out\"/></method>"
               "<method name=\"LegacyParameterOptions\"><arg name=\"className\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"parameter\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"options\" type=\"av\" direction=\"out\"/></method>"
               "</interface>")
        .arg(m_names.interfaceName);
}

bool IntentsExtensionService::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // False leaves the message unhandled, and Qt then answers an unhandled method call with an
    // error of its own.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // A call without an interface names its method alone, as the bus allows.
    if (!message.interface().isEmpty() && message.interface() != m_names.interfaceName)
        return false;
    const QString expected = signatureOf(message.member());
    if (expected.isEmpty())
        return false; // the bus answers UnknownMethod
    // Restarted before the signature is compared, so even a call refused for its arguments
    // prolongs the stay, while an unknown method or a foreign interface does not.
    rearmIdle();
    if (message.signature() != expected) {
        refuse(
            message, QStringLiteral("InvalidArgument"),
            QStringLiteral("%1 takes (%2), not (%3)").arg(message.member(), expected, message.signature()));
        // Still true, since the refusal was the answer; false would have the bus connection answer
        // the same call again.
        return true;
    }
    // From here on the number and types of the arguments are certain, which the methods below need
    // when they pick arguments by index.
    if (message.member() == handleMethod)
        handleIntent(message);
    else if (message.member() == resolveMethod)
        resolveParameter(message);
    else
        parameterOptions(message);
    return true;
}

namespace {

// The call's class and parameters, checked for size and decoded strictly; the refusal's kind and reason
// otherwise.
struct Refusal
{
    QString kind;
    QString reason;
};

tl::expected<std::shared_ptr<const LegacyIntent>, Refusal> decodedIntent(const QVariantList& arguments,
                                                                         qsizetype parametersIndex)
{
    QVariantList plain;
    // Nested D-Bus values can arrive wrapped in Qt's own bus types, which oversized would pass by
    // its default case, so they are unwrapped before they are measured.
    for (const QVariant& argument : arguments)
        plain.append(plainDBusValue(argument));
    if (auto reason = oversized(plain))
        return tl::unexpected(Refusal{QStringLiteral("InvalidArgument"), *reason});
    const QString className = plain.value(0).toString();
    // Asked before the parameters are decoded, so an unknown class is told NoHandler whatever its
    // parameters hold.
    if (!knownClasses.contains(className))
        return tl::unexpected(
            Refusal{QStringLiteral("NoHandler"), QStringLiteral("no handler for \"%1\"").arg(className)});
    // A negative index means the call carries no parameters, and the intent is then decoded from
    // an empty map.
    const QVariantMap parameters = parametersIndex < 0 ? QVariantMap() : plain.value(parametersIndex).toMap();
    auto intent = legacyIntentFromTransport(className, parameters);
    if (!intent)
        return tl::unexpected(Refusal{QStringLiteral("InvalidArgument"), intent.error()});
    return *intent;
}

} // namespace

void IntentsExtensionService::handleIntent(const QDBusMessage& message)
{
    auto intent = decodedIntent(message.arguments(), 1);
    if (!intent) {
        refuse(message, intent.error().kind, intent.error().reason);
        return;
    }
    // The handler lives until its answer is sent: the system keeps it for the request.
    std::shared_ptr<LegacyIntentHandler> handler = m_intentHandler.handler(**intent);
    // The answer may come after this method has returned, so the callback holds its own copies of
    // the message and of the pointers to the handler and the intent.
    LegacyIntentSteps::handle(**intent, *handler)
        .then(this,
              [this, message, handler, intent = *intent](const LegacyIntentSteps::HandleAnswer& answer) {
                  if (!answer) {
                      refuse(message, QStringLiteral("InvalidArgument"), answer.error());
                      return;
                  }
                  const LegacyIntentResponse& response = **answer;
                  // The caller gets its reply first and does not wait for the app to take over.
                  send(message.createReply(QVariantList{int(response.code), toTransport(response)}));
                  if (response.code == IntentResponseCode::continueInApp)
                      continueInApp(*intent);
              });
}

void IntentsExtensionService::resolveParameter(const QDBusMessage& message)
{
    QVariantList arguments = message.arguments();
    // Taking the parameter's name out turns class, name, parameters into class, parameters, so the
    // parameters sit at index 1 as they do for handleIntent.
    const QVariant parameter = arguments.takeAt(1);
    auto intent = decodedIntent(arguments, 1);
    // The name was removed before decodedIntent measured the arguments, so it is measured here. A
    // refusal that already stands is kept.
    if (intent && oversized(parameter))
        intent = tl::unexpected(Refusal{QStringLiteral("InvalidArgument"), *oversized(parameter)});
    if (!intent) {
        refuse(message, intent.error().kind, intent.error().reason);
        return;
    }
    // This step returns its results directly, so the handler need not outlive the method.
    const auto handler = m_intentHandler.handler(**intent);
    auto results = LegacyIntentSteps::resolve(**intent, parameter.toString(), *handler);
    if (!results) {
        refuse(message, QStringLiteral("InvalidArgument"), results.error());
        return;
    }
    send(message.createReply(QVariant::fromValue(*results)));
}

void IntentsExtensionService::parameterOptions(const QDBusMessage& message)
{
    // The parameter's name stays in the list here, so decodedIntent measures it along with the
    // class.
    auto intent = decodedIntent(message.arguments(), -1);
    if (!intent) {
        refuse(message, intent.error().kind, intent.error().reason);
        return;
    }
    std::shared_ptr<LegacyIntentHandler> handler = m_intentHandler.handler(**intent);
    auto options = LegacyIntentSteps::options(**intent, message.arguments().value(1).toString(), *handler);
    if (!options) {
        refuse(message, QStringLiteral("InvalidArgument"), options.error());
        return;
    }
    options->then(this, [this, message, handler](const QVariantList& found) {
        // Wrapped in a QVariant so that the whole list is one reply argument, the "av" of the
        // introspection. Passed bare, a QVariantList would be taken as the reply's arguments, one
        // for each element.
        send(message.createReply(QVariant::fromValue(found)));
    });
}

void IntentsExtensionService::continueInApp(const LegacyIntent& intent)
{
    // Addressed to serviceName, not to the name this extension registered for itself.
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_names.serviceName, m_names.objectPath, m_names.interfaceName,
                                       QStringLiteral("ContinueUserActivity"));
    call << intent.className()
         << QVariantMap{{QStringLiteral("userInfo"), QVariantMap()},
                        {QStringLiteral("intent"), toTransport(intent)}};
    // Lets the bus start the app when nothing holds its name yet.
    call.setAutoStartService(true);
    // The call does not block, so other calls can be served while the app starts or answers.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // Copied for the callback, which may run after the intent is gone.
    const QString className = intent.className();
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [className](QDBusPendingCallWatcher* done) {
        // A reply that is not a bool also counts as an error. Both failures are only logged,
        // because the caller already has its answer.
        const QDBusPendingReply<bool> reply = *done;
        if (reply.isError())
            qCWarning(lcIntentsExtension).noquote() << "The app did not take" << className << ":"
                                                    << reply.error().name() << reply.error().message();
        else if (!reply.value())
            qCWarning(lcIntentsExtension).noquote() << "The app did not continue" << className;
        // Deferred, because the watcher is still emitting the signal that led here.
        done->deleteLater();
    });
}

void IntentsExtensionService::refuse(const QDBusMessage& message, const QString& kind, const QString& reason)
{
    send(message.createErrorReply(errorName(kind), reason));
}

void IntentsExtensionService::send(const QDBusMessage& reply)
{
    // A reply that cannot be sent is logged and dropped; there is no second attempt.
    if (!m_bus.send(reply))
        qCWarning(lcIntentsExtension).noquote() << "Cannot answer on the bus:" << m_bus.lastError().message();
}

} // namespace kairu
