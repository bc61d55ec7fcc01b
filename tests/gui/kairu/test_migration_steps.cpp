#include "AppFixture.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/main/types/SheetType.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/sync/WebsocketManager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// This process runs as build 21100 (see main), so a start after build 20500 runs the later migration steps
// through the app state, the composition root's rebuilds and the session machine.
class TestMigrationSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsReachTheirServices()
    {
        AppFixture f(QUrl(u"http://127.0.0.1:9"_qs));
        const auto domain = Defaults::standard();
        domain->setBool(u"initialized"_qs, true); // a later start: the first-run values stay out of it
        domain->setString(u"lastVersion"_qs, u"20500"_qs);
        domain->setInteger(u"defaultCalendarDurationMinute"_qs, 45);
        App& app = f.start();
        QCOMPARE(app.appState()->defaultCalendarDurationMinute(), 45);
        app.projectService().setProjects(
            {Project{u"W"_qs, u"Work"_qs, 1.0, ProjectStatus::active, ColorHash::two}});
        QSignalSpy rebuilding(app.appState(), &AppState::rebuildingDataChanged);
        // The sync channel is readied only once the migration has stored the build number.
        QString versionWhenReady;
        QObject::connect(
            &app.websocketManager(), &WebsocketManager::statusChanged, &app.websocketManager(),
            [&] { versionWhenReady = domain->stringForKey(u"lastVersion"_qs).value_or(QString()); });

        f.settle();
        // Readied, then marked not authorised by the account feed: nobody is signed in.
        QTRY_VERIFY(app.websocketManager().status() == WebsocketManagerStatus::notAuthorized());
        QCOMPARE(versionWhenReady, u"21100"_qs);
        QCOMPARE(app.appState()->defaultCalendarDurationMinute(), 30); // 20600, through the app state
        QCOMPARE(app.projectService().projects().size(), DEFAULT_PROJECT().size()); // 20700 and 21100 rebuild
        QVERIFY(app.sessionMachine().state() == SessionState::onboarding);          // 21100
        QCOMPARE(rebuilding.count(), 2);
        QVERIFY(!app.appState()->rebuildingData());
        QVERIFY(app.appState()->sheet() == SheetType::whatsNew()); // 205 sorts before 211
    }
};

int main(int argc, char** argv)
{
    qputenv("KAIRU_CFBundleVersion", "21100");
    keptApplication(argc, argv);
    TestMigrationSteps test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_migration_steps.moc"
