#include "AppFixture.h"
#include "app/shell/FakeShortcutBackend.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/MacKeyboardShortcutManager.h"
#include "app/shell/StoreReviewManager.h"
#include "app/shell/UpdateManager.h"
#include "app/shell/types/WindowManagable.h"

#include <QPromise>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Notes the main window's visibility toggles.
class CountingWindowManager final : public WindowManagable
{
public:
    void setWindowLevelToFloat() override {}
    void setWindowLevelToNormal() override {}
    void activateWindow() override {}
    void miniaturizeWindow() override {}
    // The one call that is counted; the others do nothing.
    void toggleWindowVisibility() override { ++toggles; }
    void setWindowTitle(const QString&) override {}
    int toggles = 0;
};

} // namespace

class TestShellServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The manager comes once the desktop's backend is known, over the app's own services: a shortcut starts
    // the real timer and is reported from the shortcuts.
    void shortcutsOnceTheBackendIsKnown()
    {
        AppFixture f;
        auto chosen = std::make_shared<QPromise<std::shared_ptr<GlobalShortcutBackend>>>();
        // The promise stays open until the test adds a result, like a desktop that has not
        // answered yet.
        chosen->start();
        AppPlatform platform = f.platform();
        // The lambda shares ownership of the promise.
        platform.globalShortcutBackend = [chosen] { return chosen->future(); };
        f.app = std::make_unique<App>(platform);
        App& app = *f.app;
        auto window = std::make_shared<CountingWindowManager>();
        app.startKeyboardShortcuts(window);
        // Asking for shortcuts makes no manager while the backend is still unknown.
        QVERIFY(!app.keyboardShortcutManager());

        auto backend = std::make_shared<FakeShortcutBackend>();
        chosen->addResult(backend);
        chosen->finish();
        QTRY_VERIFY(app.keyboardShortcutManager());
        // All 13 shortcuts are bound in a single call, not one by one.
        QCOMPARE(backend->binds.size(), 1);
        QCOMPARE(backend->binds.first().size(), 13);

        // One tap does two things: it selects the analytics menu and toggles the window.
        backend->tap(u"showLog"_qs);
        QVERIFY(app.appState()->activeMenu() == MainMenuSelector::Analytics());
        QCOMPARE(window->toggles, 1);
        backend->tap(u"startSession"_qs);
        f.scheduler->advance(std::chrono::seconds(1)); // the timer service delivers a start after a moment
        QVERIFY(app.sessionMachine().state() == SessionState::breathe);
        QCOMPARE(f.trace.count(u"usage:StartSession"_qs), 1);
        QCOMPARE(f.usage->lastProperties.value(u"source"_qs).toString(), u"GlobalKeyboardShortcut"_qs);
        f.settle();
    }

    // Each return to idle is counted towards the rating request.
    void returnsToIdleAreCounted()
    {
        AppFixture f;
        App& app = f.start();
        InitFocusParams params;
        params.variant = InitFocusParams::Free{u"Write"_qs, std::nullopt, std::nullopt};
        // The session skips the breathing state, which the shortcut's start above does enter.
        params.skipBreathe = true;
        app.sessionMachine().event(SessionEvent::initFocus(params));
        app.sessionMachine().event(SessionEvent(SessionEventKind::abandonSession));
        QVERIFY(app.sessionMachine().state() == SessionState::idle);
        // Exactly 1: the idle state the app starts in does not count, and an abandoned session
        // does.
        QCOMPARE(Defaults::standard()->integerForKey(StoreReviewManager::storeReviewInitialDelayCountKey), 1);
        f.settle();
    }

    // This build names no feed: checks ask nothing and never raise the update.
    void noFeedNoUpdateCheck()
    {
        AppFixture f;
        App& app = f.start();
        auto& updates = dynamic_cast<UpdateManager&>(app.updateManager());
        QVERIFY(!updates.checksAreOn());
        auto check = app.updateManager().maybeCheckForMinorMajorVersionUpdate();
        // The future must already be finished, so result() cannot block here.
        QVERIFY(check.isFinished() && check.result().has_value());
        QVERIFY(!app.appState()->alert().has_value());
        QVERIFY(!app.appState()->isUpdateAvailable());
        f.settle();
    }
};

int main(int argc, char** argv)
{
    keptApplication(argc, argv);
    TestShellServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shellservices.moc"
