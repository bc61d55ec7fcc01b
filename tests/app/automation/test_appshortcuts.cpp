// The ready-made commands: the list as tabled, handed out over a private bus with the application's name
// filled in, and one announcement per refresh of the real category service's list.
#include "app/automation/IntentsFixture.h"

#include "app/automation/IntentsDBusTypes.h"
#include "app/automation/KairuAppShortcutsProvider.h"
#include "app/settings/Defaults.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/InMemoryRepository.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using kairu::test::IntentsFixture;

namespace {

// Counts the bus's AppShortcutParametersChanged signals.
class SignalCounter final : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public Q_SLOTS:
    void received() { ++count; }
};

} // namespace

class TestAppShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void entriesAsTabled();
    void phrasesOverTheBus();
    void oneSignalPerRefresh();

private:
    // One bus serves the whole class, while each test that needs the service builds its own
    // fixture on it.
    test::PrivateBus m_bus;
};

void TestAppShortcuts::initTestCase()
{
    // The phrases handed out over the bus carry this name, and phrasesOverTheBus() looks for it
    // literally. It has to be set before a service answers.
    QCoreApplication::setApplicationName(QStringLiteral("Kairu"));
    if (!test::PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
}

void TestAppShortcuts::entriesAsTabled()
{
    const QList<AppShortcut>& shortcuts = KairuAppShortcutsProvider::appShortcuts();
    QStringList intents;
    qsizetype phrases = 0;
    // In the start entry the first phrase has no category and every later one must have it; in the
    // other entries a category in any phrase is an error.
    for (const AppShortcut& shortcut : shortcuts) {
        intents << shortcut.intent;
        phrases += shortcut.phrases.size();
        QVERIFY(shortcut.shortTitle.startsWith(u'$'));
        QVERIFY(!shortcut.systemImageName.isEmpty());
        for (const QString& phrase : shortcut.phrases) {
            QCOMPARE(phrase.count(KairuAppShortcutsProvider::applicationNameToken()), 1);
            // Only the start entry carries the spoken category.
            QCOMPARE(phrase.contains(u"${category}"),
                     shortcut.intent == u"StartSessionAppIntent" && phrase != shortcut.phrases.first());
        }
    }
    // Order counts as well as content: the checks below, and those in phrasesOverTheBus(), pick
    // entries by position, with the start entry at index 1.
    QCOMPARE(intents,
             (QStringList{"StartRecentSessionAppIntent", "StartSessionAppIntent", "StopWorkingAppIntent",
                          "TogglePauseSessionAppIntent", "TakeABreakAppIntent", "AbandonSessionAppIntent",
                          "UpdateCurrentIntentionAppIntent", "CurrentSessionStateAppIntent"}));
    // The total catches a phrase that was added or lost, which the checks on single phrases would
    // let pass.
    QCOMPARE(phrases, 25);
    QCOMPARE(shortcuts.at(6).phrases.last(), QStringLiteral("Update ${applicationName} intention"));
    QCOMPARE(shortcuts.at(7).phrases.first(), QStringLiteral("What's current ${applicationName}?"));
}

void TestAppShortcuts::phrasesOverTheBus()
{
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    const QDBusMessage reply = f.call(QStringLiteral("AppShortcuts"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // The list arrives still marshalled, as a QDBusArgument, and has to be cast back into the
    // entries' own type.
    const auto shortcuts = qdbus_cast<QList<AppShortcut>>(reply.arguments().value(0).value<QDBusArgument>());
    QCOMPARE(shortcuts.size(), 8);
    // Only the application's name is filled in. The category token goes out unchanged.
    QCOMPARE(shortcuts.at(1).phrases.at(1), QStringLiteral("Start ${category} on Kairu"));
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        // Comparing by index also shows that the order of the table survives the trip over the
        // bus.
        const AppShortcut& tabled = KairuAppShortcutsProvider::appShortcuts().at(i);
        QCOMPARE(shortcuts.at(i).intent, tabled.intent);
        QCOMPARE(shortcuts.at(i).shortTitle, tabled.shortTitle);
        QCOMPARE(shortcuts.at(i).systemImageName, tabled.systemImageName);
        for (const QString& phrase : shortcuts.at(i).phrases) {
            QCOMPARE(phrase.count(u"Kairu"), 1);
            QVERIFY(!phrase.contains(u"${applicationName}"));
        }
    }
}

void TestAppShortcuts::oneSignalPerRefresh()
{
    IntentsFixture f(m_bus);
    auto provider = std::make_shared<KairuAppShortcutsProvider>();
    // The spy is attached before the category service exists, because the first announcement comes
    // while that service is being constructed.
    QSignalSpy announced(provider.get(), &KairuAppShortcutsProvider::appShortcutParametersChanged);
    auto storage = std::make_shared<InMemoryRepository<QList<Project>>>(
        QList<Project>{Project::makeDefault()}, QList<Project>{});
    // The service runs on the fixture's scheduler, so its quiet period passes only when the test
    // calls advance().
    ProjectService projects(
        std::make_shared<ProjectRepository>(storage),
        std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{}, QList<Project>{}),
        std::make_shared<InMemoryRepository<QString>>(QString(), QString()), f.machine.app.scheduler,
        Defaults::standard(), nullptr, provider);
    // The list is refreshed once when the service starts.
    QCOMPARE(announced.size(), 1);
    // Watching begins after the first announcement, so the bus count stays one behind the spy: 2
    // announcements against 1 signal, then 3 against 2.
    f.service->watchAppShortcutParameters(*provider);
    QVERIFY(f.service->start());
    SignalCounter counter;
    QVERIFY(f.client.connect(f.names.serviceName, f.names.objectPath, f.names.interfaceName,
                             QStringLiteral("AppShortcutParametersChanged"), &counter, SLOT(received())));

    // Two changes within the category list's quiet period are one refresh.
    QList<Project> list = projects.projects();
    list << Project{"W", "Work", 1.0, ProjectStatus::active, ColorHash::two};
    // No time is advanced between this call and the next one, so both changes fall within the same
    // quiet period.
    projects.setProjects(list);
    list.last().title = QStringLiteral("Deep work");
    projects.setProjects(list);
    f.machine.app.scheduler.advance(std::chrono::seconds(1));
    QCOMPARE(announced.size(), 2);
    // The spy is called directly and can be compared at once, but the bus signal needs the event
    // loop to arrive and is polled for.
    QTRY_COMPARE(counter.count, 1);
    // Archiving changes neither the number of categories nor a title, yet it must be announced
    // too.
    list.last().status = ProjectStatus::archived;
    projects.setProjects(list);
    f.machine.app.scheduler.advance(std::chrono::seconds(1));
    QCOMPARE(announced.size(), 3);
    QTRY_COMPARE(counter.count, 2);
    // QTRY_COMPARE stops as soon as the count reaches 2. The extra 50 ms give a surplus signal
    // time to arrive before the count is compared again.
    QTest::qWait(50);
    QCOMPARE(counter.count, 2);
}

QTEST_MAIN(TestAppShortcuts)
#include "test_appshortcuts.moc"
