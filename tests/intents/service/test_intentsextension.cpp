// The intents extension as the desktop meets it: a program the private bus starts through the build's
// activation file on the first call to its name, reading the container that the app's own repositories
// wrote, handing commands to a stand-in app (this program run with "--fake-app") that the bus starts too.
#include "app/automation/DBusPlainValue.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/model/date/DurationText.h"
#include "app/model/date/StartAndEndDate.h"
#include "app/store/AppGroup.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/ExtensionContext.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/StoreSchema.h"
#include "intents/handler/IntentHandler.h"
#include "intents/service/IntentsExtensionService.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "support/FakeApp.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace Qt::StringLiterals;

namespace {

const IntentsBusNames names = IntentsBusNames::ofRunningBundle();

// The app's interface in miniature: each activity it is asked to continue, one JSON line per call.
test::FakeApp::Behaviour fakeApp()
{
    return {names, u"ContinueUserActivity"_s,
            [](const QDBusMessage& message) {
                // D-Bus arguments may arrive wrapped in Qt's own D-Bus types, which JSON cannot
                // express, so each is turned into plain values first. The compact format has no
                // line breaks, which keeps one call on one line of the record.
                QVariantList plain;
                for (const QVariant& argument : message.arguments())
                    plain.append(plainDBusValue(argument));
                return QJsonDocument::fromVariant(plain).toJson(QJsonDocument::Compact);
            },
            [](const QDBusMessage& message) { return message.createReply(true); }};
}

QDateTime at(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0));
}

SessionTaskStruct focus(const QString& id, const QDateTime& start, int seconds)
{
    // The end is derived from the start, so the length that expectedTotal() measures is exactly
    // the seconds passed in.
    SessionTaskStruct task;
    task.id = id;
    task.startDate = start;
    task.endDate = start.addSecs(seconds);
    task.type = SessionTaskType::fullFocus;
    return task;
}

Project category(const QString& id, const QString& title, ProjectStatus status = ProjectStatus::active)
{
    Project project;
    project.id = id;
    project.title = title;
    project.status = status;
    return project;
}

QVariantMap model(const QString& id, const QString& title)
{
    // The title appears under two keys because this is the full form in which the extension sends
    // a category. The tests use the same map for requests and for expected answers.
    return {{u"identifier"_s, id}, {u"displayString"_s, title}, {u"title"_s, title}};
}

QVariantList plainArguments(const QDBusMessage& reply)
{
    // Unwrapped in the same way as in fakeApp(), so that replies can be compared with ordinary
    // lists and maps.
    QVariantList plain;
    for (const QVariant& argument : reply.arguments())
        plain.append(plainDBusValue(argument));
    return plain;
}

} // namespace

class TestIntentsExtension : public QObject
{
    Q_OBJECT

private:
    // Holds the activation files and the app's record. It is declared before the bus and so
    // destroyed after it, which keeps the folder in place for as long as the bus object lives.
    QTemporaryDir m_dir;
    test::PrivateBus m_bus;
    QString m_appRecord;
    // The sessions the app stored, for the periods' expected totals.
    QList<SessionTaskStruct> m_sessions;

    QDBusMessage call(QDBusConnection& bus, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(names.intentsExtensionServiceName(),
                                                              names.objectPath, names.interfaceName, method);
        message.setArguments(arguments);
        // With this flag the bus starts the program behind the name if nobody owns it yet, so no
        // test has to launch the extension itself.
        message.setAutoStartService(true);
        // The 20 seconds leave room for the program to start. Blocking works because the service
        // runs in another process; a service on this thread could not answer meanwhile.
        return bus.call(message, QDBus::Block, 20'000);
    }

    QString ownerOf(QDBusConnection& bus, const QString& name)
    {
        // Asking for an owner does not start the service. A name without an owner gives an error
        // reply, which becomes an empty string, so empty means that nobody holds the name.
        const QDBusReply<QString> owner = bus.interface()->serviceOwner(name);
        return owner.isValid() ? owner.value() : QString();
    }

    QStringList appRecord() const { return test::recordedLines(m_appRecord); }

    // The focus seconds of the stored sessions that start inside the period (none crosses a day).
    double expectedTotal(StartAndEndDate::Period period) const
    {
        // The sessions are dated from the real current day, so the range has to come from the
        // system clock too.
        const SystemClock clock;
        const StartAndEndDate range = StartAndEndDate::period(period, clock);
        double total = 0;
        // A session belongs to the period in which it starts, both ends included, and then counts
        // in full. Whether yesterday's 600 seconds fall into the current month depends on the day
        // of the run, so the sum is worked out here instead of being written down as a constant.
        for (const SessionTaskStruct& task : m_sessions)
            if (task.startDate >= range.startDate && task.startDate <= range.endDate)
                total += task.startDate.secsTo(task.endDate);
        return total;
    }

    // The container as the app leaves it: sessions through its repository, categories in its suite.
    void writeContainer()
    {
        const QString container = ExtensionContext::appContainerFolder();
        QVERIFY(QDir().mkpath(container));
        const SystemClock clock;
        // The extension looks for its data in this same container, so the file name and the schema
        // here must be the ones it opens.
        auto store = ObjectStore::open(QDir(container).filePath(u"Kairu.sqlite"_s), kairuStoreSchema());
        QVERIFY(store);
        Context context(*store);
        BaseSessionTaskCoreDataRepository repository(context, clock);
        const QDate today = QDate::currentDate();
        // The sessions lie at growing distances from today, so that a wrong range shows up as a
        // wrong sum. All start at 10:00 and the longest lasts 25 minutes, so none reaches
        // midnight, as expectedTotal() requires.
        m_sessions = {focus(u"today"_s, at(today, 10), 1500),
                      focus(u"yesterday"_s, at(today.addDays(-1), 10), 600),
                      focus(u"ten days ago"_s, at(today.addDays(-10), 10), 300),
                      focus(u"forty days ago"_s, at(today.addDays(-40), 10), 60)};
        for (const SessionTaskStruct& task : m_sessions)
            QVERIFY(repository.add(task, u"1"_s));
        // The reader is another process, which sees what is in the file and not what is held in
        // this context, so the sessions have to be saved before the first call.
        QVERIFY(context.save());

        auto suite = AppGroup::suiteFor(AppGroup::groupName(), container);
        ProjectListSuiteRepository projects(u"KairuProjects"_s, suite);
        // The archived category sits between the two active ones on purpose: the options must
        // leave it out and still list Work before Admin.
        QVERIFY(
            projects.save({category(u"W"_s, u"Work"_s), category(u"O"_s, u"Old"_s, ProjectStatus::archived),
                           category(u"A"_s, u"Admin"_s)}));
        // As with the sessions, the list has to be written out before another process reads it.
        QVERIFY(suite->flush());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping inside initTestCase() skips the whole class, so a machine without the daemon
        // reports a skip and not a row of failures.
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        QVERIFY(QFile::exists(QStringLiteral(KAIRU_INTENTS_SERVICE_FILE)));
        writeContainer();
        // The build's own activation file for the extension, and one that starts the stand-in app.
        const QString services = m_dir.filePath(u"services"_s);
        QVERIFY(QDir().mkpath(services));
        // Named after the bus name that it activates, following the D-Bus convention for service
        // files.
        QVERIFY(QFile::copy(QStringLiteral(KAIRU_INTENTS_SERVICE_FILE),
                            services + u'/' + names.intentsExtensionServiceName() + u".service"_s));
        m_appRecord = m_dir.filePath(u"app-record"_s);
        QVERIFY(test::writeFakeAppService(services, names.serviceName, m_appRecord));
        // Comes last: the data and both activation files are in place before a call can start
        // anything.
        QVERIFY2(m_bus.startActivating(services), "dbus-daemon did not start");
    }

    // The first call starts the extension; each period's total comes from the store the app wrote.
    void totalFocusOfEachPeriod_data()
    {
        // The first column is the number sent in the request, the second the range that the answer
        // must cover. They are kept apart because 0, nothing chosen, is counted as today.
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("storePeriod");
        QTest::newRow("none chosen counts today") << 0 << int(StartAndEndDate::Period::today);
        QTest::newRow("today") << 1 << int(StartAndEndDate::Period::today);
        QTest::newRow("this week") << 2 << int(StartAndEndDate::Period::thisWeek);
        QTest::newRow("this month") << 3 << int(StartAndEndDate::Period::thisMonth);
    }

    void totalFocusOfEachPeriod()
    {
        QFETCH(int, period);
        QFETCH(int, storePeriod);
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        const QDBusMessage reply = call(bus, u"HandleLegacyIntent"_s,
                                        {u"TotalFocusTimeIntent"_s, QVariantMap{{u"period"_s, period}}});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const double seconds = expectedTotal(StartAndEndDate::Period(storePeriod));
        // Guards against an empty comparison: if the range caught no session, a service that found
        // no data would pass as well.
        QVERIFY(seconds > 0);
        // The period comes back as it was sent, so a request with 0 is answered with 0 and not
        // with 1. For 1500 seconds today, durationMinute is 1500 / 60 = 25.
        QCOMPARE(plainArguments(reply),
                 (QVariantList{4, QVariantMap{{u"durationString"_s, readableString(seconds)},
                                              {u"period"_s, period},
                                              {u"durationMinute"_s, seconds / 60}}}));
        QVERIFY(!ownerOf(bus, names.intentsExtensionServiceName()).isEmpty());
    }

    void optionsFromTheAppGroupList_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QVariantList>("expected");
        // Here the options are bare titles, while the widget's row below expects maps that carry
        // the identifier as well.
        QTest::newRow("category names")
            << u"StartSessionIntent"_s << u"categoryName"_s << QVariantList{u"Work"_s, u"Admin"_s};
        QTest::newRow("categories for the widget")
            << u"SelectProjectIntent"_s << u"project"_s
            << QVariantList{model(u"W"_s, u"Work"_s), model(u"A"_s, u"Admin"_s)};
    }

    void optionsFromTheAppGroupList()
    {
        QFETCH(QString, className);
        QFETCH(QString, parameter);
        QFETCH(QVariantList, expected);
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        const QDBusMessage reply = call(bus, u"LegacyParameterOptions"_s, {className, parameter});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Wrapping the list in a QVariant makes it a single argument of the reply. Without the
        // wrap it could be taken for the list of arguments itself.
        QCOMPARE(plainArguments(reply), QVariantList{QVariant(expected)});
    }

    void resolvesInItsOwnProcess()
    {
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        // The categories are sent as Admin, Work, the reverse of the stored order. The answer has
        // to follow the request, with one result for each chosen category.
        const QDBusMessage reply = call(
            bus, u"ResolveLegacyParameter"_s,
            {u"SelectProjectIntent"_s, u"project"_s,
             QVariantMap{{u"project"_s, QVariantList{model(u"A"_s, u"Admin"_s), model(u"W"_s, u"Work"_s)}}}});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        // Builds the expected result for one accepted value: its kind together with the value,
        // which comes back unchanged.
        const auto success = [](const QVariantMap& value) {
            return QVariant(QVariantMap{{u"kind"_s, u"success"_s}, {u"value"_s, value}});
        };
        QCOMPARE(plainArguments(reply),
                 QVariantList{QVariant(
                     QVariantList{success(model(u"A"_s, u"Admin"_s)), success(model(u"W"_s, u"Work"_s))})});
    }

    // A command is answered "continue in app" at once, then handed to the app, which the bus starts.
    void commandContinuedInTheApp()
    {
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        // The app must not be running yet. Otherwise the record below would not show that the bus
        // started it for this command.
        QVERIFY(ownerOf(bus, names.serviceName).isEmpty());
        const QDBusMessage reply = call(
            bus, u"HandleLegacyIntent"_s,
            {u"StartSessionIntent"_s, QVariantMap{{u"intention"_s, u"Write"_s}, {u"durationMinute"_s, 25}}});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(plainArguments(reply), (QVariantList{2, QVariantMap()}));
        // The reply does not wait for the app, which still has to be started and write its line,
        // so the record is polled for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(appRecord().size(), 1, 20'000);
        // A line holds the arguments of one call as a JSON array: first the activity's name, then
        // the activity as a map.
        const QVariantList continued =
            QJsonDocument::fromJson(appRecord().first().toUtf8()).toVariant().toList();
        QCOMPARE(continued.value(0).toString(), u"StartSessionIntent"_s);
        const QVariantMap activity = continued.value(1).toMap();
        QCOMPARE(activity.value(u"userInfo"_s).toMap(), QVariantMap());
        const QVariantMap intent = activity.value(u"intent"_s).toMap();
        QCOMPARE(intent.value(u"intention"_s).toString(), u"Write"_s);
        QCOMPARE(intent.value(u"durationMinute"_s).toDouble(), 25.0);
        // A parameter that the caller left out must be absent from the map, so that the app can
        // tell "not given" from an empty value.
        QVERIFY(!intent.contains(u"categoryName"_s));

        // By now the app is running, so this covers handing over to a live instance. The record
        // grows to two lines, and the new one is the last.
        const QDBusMessage pause =
            call(bus, u"HandleLegacyIntent"_s, {u"ToggleSessionPauseIntent"_s, QVariantMap()});
        QCOMPARE(plainArguments(pause).value(0).toInt(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(appRecord().size(), 2, 20'000);
        QVERIFY(appRecord().last().contains(u"ToggleSessionPauseIntent"_s));
    }

    void refusedCallsLeaveTheServiceAnswering_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("error");
        // Error names are built on the app's service name, not on the extension's own bus name.
        const QString invalid = names.serviceName + u".Error.InvalidArgument"_s;
        const QString noHandler = names.serviceName + u".Error.NoHandler"_s;
        QTest::newRow("an unknown class")
            << u"HandleLegacyIntent"_s << QVariantList{u"SetTimerIntent"_s, QVariantMap()} << noHandler;
        // The class exists but has no parameters to resolve here, so it is refused in the same way
        // as an unknown class, with NoHandler and not InvalidArgument.
        QTest::newRow("the widgets' configuration")
            << u"ResolveLegacyParameter"_s
            << QVariantList{u"ConfigurationIntent"_s, u"period"_s, QVariantMap()} << noHandler;
        QTest::newRow("parameters missing")
            << u"HandleLegacyIntent"_s << QVariantList{u"TotalFocusTimeIntent"_s} << invalid;
        QTest::newRow("a number for the class")
            << u"LegacyParameterOptions"_s << QVariantList{7, u"categoryName"_s} << invalid;
        // The text "25" is not converted to a number: a value of the wrong type is refused, even
        // where its meaning would be clear.
        QTest::newRow("minutes as text")
            << u"HandleLegacyIntent"_s
            << QVariantList{u"StartSessionIntent"_s, QVariantMap{{u"durationMinute"_s, u"25"_s}}} << invalid;
        // An unknown key is refused, not ignored, although FinishSessionIntent would be accepted
        // without it.
        QTest::newRow("a stray key") << u"HandleLegacyIntent"_s
                                     << QVariantList{u"FinishSessionIntent"_s, QVariantMap{{u"now"_s, true}}}
                                     << invalid;
        // 4 is the first number past the range, as 0 to 3 are answered in the totals test.
        QTest::newRow("period out of range")
            << u"HandleLegacyIntent"_s
            << QVariantList{u"TotalFocusTimeIntent"_s, QVariantMap{{u"period"_s, 4}}} << invalid;
        QTest::newRow("an intention too long")
            << u"HandleLegacyIntent"_s
            << QVariantList{u"StartSessionIntent"_s, QVariantMap{{u"intention"_s, QString(5000, u'x')}}}
            << invalid;
        QTest::newRow("a class name too long")
            << u"LegacyParameterOptions"_s << QVariantList{QString(2000, u'S'), u"categoryName"_s} << invalid;
        QVariantList many;
        // Every entry is well formed, so the number of entries is the one thing that can get this
        // request refused.
        for (int i = 0; i < 300; ++i)
            many.append(model(QString::number(i), u"C"_s));
        QTest::newRow("too many categories")
            << u"ResolveLegacyParameter"_s
            << QVariantList{u"SelectProjectIntent"_s, u"project"_s, QVariantMap{{u"project"_s, many}}}
            << invalid;
        // The same class is accepted when its options are listed or its parameter is resolved.
        // Handling is what it does not support.
        QTest::newRow("a configuration is not run")
            << u"HandleLegacyIntent"_s << QVariantList{u"SelectProjectIntent"_s, QVariantMap()} << invalid;
    }

    void refusedCallsLeaveTheServiceAnswering()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        const QDBusMessage refused = call(bus, method, arguments);
        QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(refused.errorName(), error);
        // Read after the refusal and compared again after a good call. The bus gives each
        // connection its own unique name, so a service that had crashed and been started again
        // would still answer, but under a different owner.
        const QString owner = ownerOf(bus, names.intentsExtensionServiceName());
        QVERIFY(!owner.isEmpty());
        const QDBusMessage answered =
            call(bus, u"HandleLegacyIntent"_s, {u"TotalFocusTimeIntent"_s, QVariantMap{{u"period"_s, 1}}});
        QCOMPARE(answered.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(ownerOf(bus, names.intentsExtensionServiceName()), owner); // the same process
    }

    // The program leaves after its quiet spell (shortened here) and gives its name back. Run under a bundle
    // identifier of its own, so the activated extension goes on beside it.
    void leavesWhenIdle()
    {
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        const QString bundle = u"com.example.kairu-idle"_s;
        // Derived from the bundle identifier, so this second copy asks for a different name and
        // does not compete with the activated extension.
        const QString name = IntentsBusNames::forBundleIdentifier(bundle).intentsExtensionServiceName();
        QProcess program;
        // Starts from the surrounding environment and replaces two entries. The bus address makes
        // the program use the private bus as its session bus, and the bundle identifier decides
        // the name it takes.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address());
        environment.insert(u"KAIRU_CFBundleIdentifier"_s, bundle);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KAIRU_INTENTS_PROGRAM), {u"--idle-exit-seconds=1"_s});
        QVERIFY(program.waitForStarted());
        // Waiting for the name first matters: a program that never registered would also leave the
        // name without an owner in the later check.
        QTRY_VERIFY_WITH_TIMEOUT(!ownerOf(bus, name).isEmpty(), 10'000);
        // One quiet second is enough for the program to leave by itself. The 10 seconds are room
        // for a slow machine, and the two checks below rule out a crash or an error exit.
        QVERIFY(program.waitForFinished(10'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(ownerOf(bus, name).isEmpty());
        QVERIFY(!ownerOf(bus, names.intentsExtensionServiceName()).isEmpty());
    }

    // 30 s after the last call, whatever came before: one countdown, re-armed by each call.
    void idleCountdownRearmedByEachCall()
    {
        // Time moves only when the test advances it, so half a minute of quiet costs no waiting
        // and the limit can be checked to the second.
        ManualClock clock(QDateTime(QDate(2026, 3, 11), QTime(15, 0)));
        ManualScheduler scheduler(clock);
        const IntentHandler handler(
            {std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>(), QList<Project>()),
             FocusTotalReader::readOnly(nullptr), clock});
        // Service and caller both live on this thread, each with its own connection, so the calls
        // really travel over the bus.
        QDBusConnection serviceBus = m_bus.connect(u"service"_s);
        QDBusConnection bus = m_bus.connect(u"caller"_s);
        // Under a name of its own, beside the activated extension.
        IntentsBusNames own = IntentsBusNames::forBundleIdentifier(u"com.example.kairu-idle"_s);
        IntentsExtensionService service(handler, serviceBus, own, scheduler);
        // A counter and not a flag, so that a second signal would be noticed.
        int idle = 0;
        connect(&service, &IntentsExtensionService::idle, this, [&] { ++idle; });
        QVERIFY(service.start());
        const auto ask = [&] {
            QDBusMessage message =
                QDBusMessage::createMethodCall(own.intentsExtensionServiceName(), own.objectPath,
                                               own.interfaceName, u"LegacyParameterOptions"_s);
            message << u"StartSessionIntent"_s << u"categoryName"_s;
            // The call has to be asynchronous: the service answers from this thread's event loop,
            // which a blocking call would hold up until it timed out. QTRY_VERIFY keeps the loop
            // running while it waits.
            QDBusPendingCall pending = bus.asyncCall(message);
            QTRY_VERIFY(pending.isFinished());
            QVERIFY(!pending.isError());
        };
        // Counted from the start, the first call comes at 20 s and moves the end from 30 s to 50
        // s. The next advance reaches 40 s, past the first deadline, and no signal may have come.
        scheduler.advance(std::chrono::seconds(20));
        ask();
        scheduler.advance(std::chrono::seconds(20)); // 40 s since the start, 20 since the call
        QCOMPARE(idle, 0);
        ask();
        // The second call came at 40 s, so the countdown ends at 70 s. This stops at 69 s, and the
        // next single second has to bring the signal.
        scheduler.advance(std::chrono::seconds(29));
        QCOMPARE(idle, 0);
        scheduler.advance(std::chrono::seconds(1));
        QCOMPARE(idle, 1);
        // Once it has fired, the countdown stays off until another call arrives, so five quiet
        // minutes add nothing.
        scheduler.advance(std::chrono::minutes(5));
        QCOMPARE(idle, 1);
    }
};

int main(int argc, char** argv)
{
    if (const auto code = test::FakeApp::runIfAsked(argc, argv, fakeApp()))
        return *code;
    QCoreApplication app(argc, argv);
    TestIntentsExtension test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_intentsextension.moc"
