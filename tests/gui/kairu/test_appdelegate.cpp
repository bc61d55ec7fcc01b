#include "AppFixture.h"
#include "DelegateFixture.h"
#include "FakeSleepSource.h"

#include "app/automation/URLSchemeHandlers.h"
#include "app/automation/UserActivityHandler.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/main/IdleViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/WindowPlacementRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/MainWindowTitle.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/QuitEventRouter.h"
#include "gui/main/ContentView.h"
#include "gui/settings/SettingDetailPane.h"
#include "gui/settings/SettingView.h"
#include "gui/shell/MacStatusBar.h"
#include "gui/shell/MainMenu.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/StatusItemView.h"
#include "gui/shell/WindowManager.h"
#include "platform/workspace/TimeZoneWatcher.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using Origin = AppDelegate::QuitOrigin;
using QuitState = AppDelegate::QuitState;

Q_DECLARE_METATYPE(kairu::AppDelegate::QuitOrigin)

namespace {

const QRect screen(0, 0, 1440, 900);

QAbstractButton* button(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* candidate : box.buttons())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

} // namespace

class TestAppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The launch in its order, as the notification centre and the sleep source see the app when they are
    // reached: the tray item exists before the centre gets its delegate, which happens before the window;
    // the sleep handler starts last, over the shown window with its root view, its managers handed out (the
    // floating preference, applied after the window exists, reached the window).
    void launchOrder()
    {
        DelegateFixture d;
        d.app->appState()->setKeepWindowFloating(true);
        d.f.trace.look = [&d] {
            MainWindow* window = d.app->mainWindow();
            return u"tray:%1 window:%2 root:%3 onTop:%4"_qs.arg(
                d.app->sessionMachine().menubar() ? u"yes"_qs : u"no"_qs,
                !window               ? u"none"_qs
                : window->isVisible() ? u"shown"_qs
                                      : u"hidden"_qs,
                window && qobject_cast<ContentView*>(window->rootView()) ? u"yes"_qs : u"no"_qs,
                window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? u"yes"_qs : u"no"_qs);
        };
        d.f.trace.calls.clear();
        AppDelegate& delegate = d.launched();

        const QStringList launch = d.f.trace.calls.filter(QRegularExpression(u"^(center|sleep):"_qs));
        QCOMPARE(launch, (QStringList{u"center:delegate tray:yes window:none root:no onTop:no"_qs,
                                      u"sleep:start tray:yes window:shown root:yes onTop:yes"_qs}));
        QCOMPARE(delegate.applicationDelegates().size(), size_t(1));
        QCOMPARE(d.app->urlSchemeHandlers().windowManager(), delegate.windowManager());
        QCOMPARE(d.f.center->delegate, &delegate);
    }

    // 800 by 700 of content, centred on the screen, with the menu bar above it; the window's history is the
    // app's undo history.
    void mainWindow()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.makeDelegate();
        QSignalSpy firstShown(&delegate, &AppDelegate::firstWindowShown);
        delegate.applicationDidFinishLaunching();
        MainWindow& window = d.window();
        QCOMPARE(d.app->mainWindow(), &window);
        QTRY_COMPARE(window.rootView()->size(), QSize(800, 700));
        QCOMPARE(window.geometry().center(), screen.center());
        QCOMPARE(window.windowTitle(), QString()); // the standard form shows the app's name

        MainMenu& menu = *delegate.mainMenu();
        QCOMPARE(window.menuWidget(), &menu);
        QStringList titles;
        for (QAction* top : menu.actions())
            titles << top->text();
        QCOMPARE(titles, (QStringList{u"Kairu"_qs, u"Edit"_qs, u"View"_qs, u"Window"_qs, u"Help"_qs}));
        QCOMPARE(menu.appMenu()->actions().at(2), menu.settingsAction());
        QCOMPARE(menu.editMenu()->actions().size(), 2);
        QCOMPARE(menu.editMenu()->actions().at(0)->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(menu.editMenu()->actions().at(1)->shortcut(), QKeySequence(QKeySequence::Redo));
        QTRY_COMPARE(firstShown.count(), 1);
        saveScreenshot(window, u"launched"_qs);
    }

    // The stored form decides the launched window's style: the floating one shows its title, stays on top
    // and has no room for the menu bar.
    void storedForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("none") << QString() << QString() << false;
        QTest::newRow("standard") << u"standard"_qs << QString() << false;
        QTest::newRow("minimized") << u"minimized"_qs << standardMainWindowTitle() << true;
    }

    void storedForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QFETCH(bool, onTop);
        DelegateFixture d;
        if (stored == u"minimized")
            WindowPlacementRepositories::sessionWindowStateRepository()->save(SessionWindowState::minimized);
        else if (stored == u"standard")
            WindowPlacementRepositories::sessionWindowStateRepository()->save(SessionWindowState::standard);
        d.launched();
        QCOMPARE(d.window().windowTitle(), title);
        QCOMPARE(d.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QCOMPARE(d.window().menuWidget()->isVisible(), !onTop);
        QVERIFY(d.window().isVisible());
    }

    // A reopen shows a hidden or minimised window again, and answers true even when it was visible.
    void reopen_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("visible") << u"visible"_qs;
        QTest::newRow("hidden") << u"hidden"_qs;
        QTest::newRow("minimised") << u"minimised"_qs;
    }

    void reopen()
    {
        QFETCH(QString, before);
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        if (before == u"hidden")
            d.window().hide();
        else if (before == u"minimised")
            d.window().showMinimized();
        QVERIFY(delegate.applicationShouldHandleReopen(before == u"visible"));
        QVERIFY(d.window().isVisible());
        QVERIFY(!d.window().isMinimized());
    }

    // Becoming active is the app's screen focus.
    void activation()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        QSignalSpy focus(&SessionNotification::shared(), &SessionNotification::onScreenFocus);
        delegate.applicationDidBecomeActive();
        QCOMPARE(focus.count(), 1);
        QCoreApplication::processEvents(); // the update check's turn
    }

    // Closing the window, or hiding the app, saves the store; the window goes to the tray when there is one,
    // else to the taskbar.
    void putAway_data()
    {
        QTest::addColumn<bool>("byHide");
        QTest::addColumn<bool>("tray");
        QTest::newRow("close, no tray") << false << false;
        QTest::newRow("close, tray") << false << true;
        QTest::newRow("hide, no tray") << true << false;
        QTest::newRow("hide, tray") << true << true;
    }

    void putAway()
    {
        QFETCH(bool, byHide);
        QFETCH(bool, tray);
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        delegate.setHasTray(tray);
        d.changeUnsaved();
        if (byHide) {
            delegate.mainMenu()->hideAction()->trigger();
        } else {
            // The window system's close button; sending it would take its spontaneity away.
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(&d.window(), &close);
        }
        QVERIFY(d.saved());
        QCOMPARE(d.window().isVisible(), !tray);
        QCOMPARE(d.window().isMinimized(), !tray);
        QCOMPARE(delegate.quitState(), QuitState::running);
        QVERIFY(d.exits.isEmpty());
    }

    // Whether a quit asks first, by the setting and by who asked; the store is saved before anything else.
    void quitAsks_data()
    {
        QTest::addColumn<bool>("askTwice");
        QTest::addColumn<Origin>("origin");
        QTest::addColumn<bool>("asks");
        QTest::newRow("off, person") << false << Origin::person << false;
        QTest::newRow("off, system") << false << Origin::system << false;
        QTest::newRow("on, person") << true << Origin::person << true;
        QTest::newRow("on, system: nobody could answer") << true << Origin::system << false;
    }

    void quitAsks()
    {
        QFETCH(bool, askTwice);
        QFETCH(Origin, origin);
        QFETCH(bool, asks);
        DelegateFixture d;
        d.app->appState()->setAskTwiceBeforeClosingApp(askTwice);
        AppDelegate& delegate = d.launched();
        d.changeUnsaved();
        d.f.appNotification->holdClearing = true;
        d.f.trace.calls.clear();

        delegate.requestQuit(origin);
        QVERIFY(d.saved());
        if (asks) {
            QCOMPARE(delegate.quitState(), QuitState::asking);
            QMessageBox* box = delegate.quitConfirmation();
            QVERIFY(box && box->isVisible());
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->text(), u"Are you sure you want to quit?"_qs);
            QCOMPARE(box->informativeText(), u"Pressing Quit will close the application."_qs);
            QCOMPARE(box->buttons().size(), 2);
            QVERIFY(button(*box, u"Cancel"_qs));
            saveScreenshot(*box, u"quit-confirmation"_qs);
            button(*box, u"Quit"_qs)->click();
        }
        // The process ends only once the timer notifications are gone.
        QCOMPARE(delegate.quitState(), QuitState::terminating);
        QCOMPARE(d.f.trace.count(u"notification:clearTimers"_qs), 1);
        QVERIFY(d.sleep->started);
        QCoreApplication::processEvents();
        QVERIFY(d.exits.isEmpty());

        d.f.appNotification->finishClearing();
        QTRY_COMPARE(d.exits, QList<int>{0});
        QCOMPARE(delegate.quitState(), QuitState::terminated);
        QVERIFY(!d.sleep->started); // the sleep handler heard the termination
    }

    // Cancelling, or closing the box, keeps the app running; a person's second request while the box is open
    // opens no other box, while the system's quit goes on without the answer.
    void quitWhileAsking_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QuitState>("after");
        QTest::newRow("cancel") << u"cancel"_qs << QuitState::running;
        QTest::newRow("escape") << u"escape"_qs << QuitState::running;
        QTest::newRow("person asks again") << u"person"_qs << QuitState::asking;
        QTest::newRow("system quits") << u"system"_qs << QuitState::terminated;
    }

    void quitWhileAsking()
    {
        QFETCH(QString, then);
        QFETCH(QuitState, after);
        DelegateFixture d;
        d.app->appState()->setAskTwiceBeforeClosingApp(true);
        AppDelegate& delegate = d.launched();
        delegate.requestQuit(Origin::person);
        QPointer<QMessageBox> box = delegate.quitConfirmation();
        QVERIFY(box);
        d.f.trace.calls.clear();

        if (then == u"cancel")
            button(*box, u"Cancel"_qs)->click();
        else if (then == u"escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            delegate.requestQuit(then == u"person" ? Origin::person : Origin::system);

        QTRY_COMPARE(delegate.quitState(), after);
        QCOMPARE(d.exits, after == QuitState::terminated ? QList<int>{0} : QList<int>{});
        QCOMPARE(d.f.trace.count(u"notification:clearTimers"_qs), after == QuitState::terminated ? 1 : 0);
        QTRY_COMPARE(bool(box && box->isVisible()), after == QuitState::asking);
        if (after == QuitState::asking)
            QCOMPARE(delegate.quitConfirmation(), box.data());
    }

    // What the usage client still holds goes out before the process ends.
    void quitWaitsForTheUsageFlush()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        d.f.usage->holdFlush = true;
        delegate.requestQuit(Origin::system);
        QTRY_COMPARE(d.f.usage->flushes, 1);
        QCoreApplication::processEvents();
        QVERIFY(d.exits.isEmpty());
        QCOMPARE(delegate.quitState(), QuitState::terminating);

        d.f.usage->finishFlush();
        QTRY_COMPARE(d.exits, QList<int>{0});
    }

    // After a cancelled quit the next one asks again, and the app ends when the person confirms.
    void quitAfterCancel()
    {
        DelegateFixture d;
        d.app->appState()->setAskTwiceBeforeClosingApp(true);
        AppDelegate& delegate = d.launched();
        delegate.requestQuit(Origin::person);
        button(*delegate.quitConfirmation(), u"Cancel"_qs)->click();
        QCOMPARE(delegate.quitState(), QuitState::running);

        delegate.mainMenu()->quitAction()->trigger();
        QCOMPARE(delegate.quitState(), QuitState::asking);
        button(*delegate.quitConfirmation(), u"Quit"_qs)->click();
        QTRY_COMPARE(d.exits, QList<int>{0});
        delegate.requestQuit(Origin::system); // once ended, nothing more happens
        QCoreApplication::processEvents();
        QCOMPARE(d.exits, QList<int>{0});
    }

    // The end of the desktop session reaches the app as Qt's quit request: it becomes the system's quit,
    // which asks nobody.
    void sessionEnd()
    {
        DelegateFixture d;
        d.app->appState()->setAskTwiceBeforeClosingApp(true);
        AppDelegate& delegate = d.launched();
        QuitEventRouter router(delegate);
        qApp->installEventFilter(&router);
        QEvent quit(QEvent::Quit);
        QVERIFY(QCoreApplication::sendEvent(qApp, &quit));
        qApp->removeEventFilter(&router);
        QCOMPARE(delegate.quitConfirmation(), nullptr);
        QTRY_COMPARE(d.exits, QList<int>{0});
        QVERIFY(d.window().isVisible()); // Qt did not close the windows itself
    }

    // Only the first of several URLs is handled; an activity the app does not know is answered as not
    // carried out.
    void urlsAndActivities()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        delegate.applicationOpen({});
        delegate.applicationOpen({QUrl(u"kairu:///start"_qs), QUrl(u"kairu:///pause"_qs)});
        QCoreApplication::processEvents();
        QVERIFY(!delegate.continueUserActivity(UserActivity{u"pagination"_qs, {}}));
        using O = NotificationPresentationOption;
        QCOMPARE(delegate.willPresent(), O::banner | O::list | O::sound | O::badge);
        QVERIFY(delegate.didReceive({QString(), u"finish"_qs, {}}).isFinished());
    }

    // A new local-time link reaches the app as a time-zone change once the launch has started the watcher.
    void timeZoneChange()
    {
        QTemporaryDir folder;
        const QString link = folder.filePath(u"localtime"_qs);
        QVERIFY(QFile::link(u"/usr/share/zoneinfo/UTC"_qs, link));
        DelegateFixture d;
        d.makeDelegate(std::make_shared<TimeZoneWatcher>(QDBusConnection(u"none"_qs), link));
        QSignalSpy changed(d.f.workspaceEvents.get(), &WorkspaceEvents::timeZoneChanged);
        d.delegate->applicationDidFinishLaunching();
        QVERIFY(QFile::remove(link));
        QVERIFY(QFile::link(u"/usr/share/zoneinfo/Europe/Berlin"_qs, link));
        QTRY_COMPARE(changed.count(), 1);
    }

    // The tray's presence decides what closing the window, and the show/hide shortcut, do, at the launch and
    // as the tray comes and goes: without a tray the window is minimised, never hidden out of reach.
    void trayComesAndGoes_data()
    {
        QTest::addColumn<bool>("atLaunch");
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("close, tray at launch") << true << false;
        QTest::newRow("close, no tray at launch") << false << false;
        QTest::newRow("shortcut, tray at launch") << true << true;
        QTest::newRow("shortcut, no tray at launch") << false << true;
    }
    void trayComesAndGoes()
    {
        QFETCH(bool, atLaunch);
        QFETCH(bool, byShortcut);
        DelegateFixture d;
        d.trayAvailable = atLaunch;
        AppDelegate& delegate = d.launched();
        const auto putAway = [&] {
            d.window().showNormal();
            if (byShortcut) {
                QApplication::setActiveWindow(&d.window());
                delegate.windowManager()->toggleWindowVisibility();
                return;
            }
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(&d.window(), &close);
        };
        for (const bool available : {atLaunch, !atLaunch, atLaunch}) {
            if (available != d.tray->available)
                d.tray->setAvailable(available);
            putAway();
            QCOMPARE(d.window().isVisible(), !available);
            QCOMPARE(d.window().isMinimized(), !available);
        }
    }

    // The session machine drives the launch's tray item: a session started from its menu runs in the tray.
    void trayFollowsTheSession()
    {
        DelegateFixture d;
        d.app->appState()->setShowTotalFocusTimeTodayOnMenubar(false);
        // The first run turns the reflection on; the break below goes straight in without it.
        d.app->appState()->setShowReflectionOnTaskEnd(false);
        d.app->appState()->setShowTaskOnMenuBar(true);
        AppDelegate& delegate = d.launched();
        QCOMPARE(d.app->sessionMachine().menubar(), delegate.statusBar());
        QCOMPARE(&delegate.statusBar()->statusItem(), d.tray);
        d.app->idleViewModel().setTaskName(u"Write"_qs);
        d.app->idleViewModel().updateTotalSecond(1500, BaseType::session);
        QAction* start = trayItem(delegate, localizedString(u"$start_session"_qs));
        QVERIFY(start && start->isEnabled());
        start->trigger();
        QCOMPARE(d.f.trace.count(u"usage:StartSession"_qs), 0); // after the current work
        QTRY_COMPARE(d.f.trace.count(u"usage:StartSession"_qs), 1);
        QCOMPARE(d.f.usage->lastProperties.value(u"source"_qs).toString(), u"MenubarContextButton"_qs);
        d.f.scheduler->advance(std::chrono::seconds(1));
        // The breathing comes first: only abandoning is offered besides what idle left on.
        QVERIFY(d.app->sessionMachine().state() == SessionState::breathe);
        QVERIFY(trayItem(delegate, localizedString(u"$abandon_session"_qs))->isEnabled());
        QVERIFY(!trayItem(delegate, localizedString(u"$start_session"_qs))->isEnabled());
        QVERIFY(d.app->sessionTimerService().skipBreathe());
        QVERIFY(d.app->sessionMachine().state() == SessionState::session);
        d.f.scheduler->advance(std::chrono::seconds(2));
        QVERIFY2(d.tray->title.endsWith(u"Write - 24:58"_qs), qPrintable(d.tray->title));
        QVERIFY(!trayItem(delegate, localizedString(u"$start_session"_qs))->isEnabled());
        QVERIFY(trayItem(delegate, localizedString(u"$finish_session"_qs))->isEnabled());
        // A break in the machine's own length, then abandoned through the confirmation.
        trayItem(delegate, localizedString(u"$take_a_break"_qs))->trigger();
        QTRY_VERIFY(d.app->sessionMachine().state() == SessionState::rest);
        QVERIFY2(d.tray->title.startsWith(localizedString(u"$break"_qs)), qPrintable(d.tray->title));
        trayItem(delegate, localizedString(u"$yes_abandon_rest"_qs))->trigger();
        QTRY_VERIFY(d.app->sessionMachine().state() == SessionState::idle);
        QCOMPARE(d.tray->title, QString());
        QCOMPARE(d.tray->length, std::optional<int>(22));
    }

    // A command still waiting when the delegate goes does nothing.
    void commandAfterTheDelegateIsGone()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        delegate.startSession();
        delegate.magnifyDailyCalendar(MenuCommandResponder::Trigger::pointer);
        delegate.quitFocusTimer();
        d.delegate.reset();
        QCoreApplication::processEvents();
        d.f.scheduler->advance(std::chrono::seconds(1));
        QCOMPARE(d.f.trace.count(u"usage:StartSession"_qs), 0);
        QCOMPARE(d.f.trace.count(u"usage:MagnifyCalendar"_qs), 0);
        QVERIFY(d.app->sessionMachine().state() == SessionState::idle);
        QCOMPARE(d.app->calendarStateManager().calendarMagnification(), 1.0);
        QVERIFY(d.exits.isEmpty());
    }

    // The calendar's zoom from the View menu: its keys on the window, or the pointer.
    void zoomByKeyAndByMouse()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        QApplication::setActiveWindow(&d.window());
        QVERIFY(QTest::qWaitForWindowActive(&d.window()));
        QTest::keyClick(&d.window(), Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(d.f.trace.count(u"usage:MagnifyCalendar"_qs), 1);
        QCOMPARE(d.f.usage->lastProperties.value(u"source"_qs).toString(),
                 u"KeyboardShortcutMagnifyCalendar"_qs);
        QCOMPARE(d.app->calendarStateManager().calendarMagnification(), 1.25);
        QMenu* calendar = delegate.mainMenu()->viewMenu()->actions().at(0)->menu();
        calendar->actions().at(1)->trigger();
        QTRY_COMPARE(d.f.trace.count(u"usage:DemagnifyCalendar"_qs), 1);
        QCOMPARE(d.f.usage->lastProperties.value(u"source"_qs).toString(), u"MenuBarDemagnifyCalendar"_qs);
        QCOMPARE(d.app->calendarStateManager().calendarMagnification(), 1.0);
    }

    // The settings item, the day's report and Quit reach the app through the delegate.
    void destinationsAndQuit()
    {
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        delegate.mainMenu()->settingsAction()->trigger();
        QTRY_COMPARE(d.app->appState()->activeMenu(), MainMenuSelector::Settings(PreferenceMenu::General));
        trayItem(delegate, localizedString(u"$daily_report"_qs))->trigger();
        QTRY_COMPARE(d.app->appState()->activeMenu(), MainMenuSelector::Analytics());
        trayItem(delegate, u"Quit"_qs)->trigger();
        QTRY_COMPARE(d.exits, QList<int>{0});
    }

    // The settings screen, opened from the tray, shows General; it widens a narrow window while it shows and
    // brings the standard frame back when it goes, not while the window is minimised; it leaves a wide enough
    // window as it is.
    void settingsWidenANarrowWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("minimisedBeforeLeaving");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("after");
        QTest::newRow("700 wide") << 700 << false << 740 << 700;
        QTest::newRow("700 wide, minimised before leaving") << 700 << true << 740 << 700;
        QTest::newRow("already wider") << 900 << false << 900 << 900;
    }
    void settingsWidenANarrowWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, minimisedBeforeLeaving);
        QFETCH(int, shown);
        QFETCH(int, after);
        DelegateFixture d;
        AppDelegate& delegate = d.launched();
        MainWindow& window = d.window();
        AppState& appState = *d.app->appState();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QRect standard(100, 80, width, 600);
        window.setGeometry(standard);
        appState.saveStandardWindowFrame();
        trayItem(delegate, localizedString(u"$preferences"_qs))->trigger();
        QTRY_VERIFY(window.findChild<SettingView*>());
        QCOMPARE(window.findChild<SettingView*>()->detailPane()->shownPage(),
                 std::optional(PreferenceMenu::General));
        QTRY_COMPARE(window.geometry(), QRect(standard.topLeft(), QSize(shown, standard.height())));
        if (minimisedBeforeLeaving) {
            // Minimised (the stored form is what the root view and the screen read; the mini player's own
            // change of the window is not needed for that), a destination chosen from the tray leaves the
            // screen in place and the window's frame alone: the root view keeps its page in mini-player form.
            const auto form = WindowPlacementRepositories::sessionWindowStateRepository();
            form->save(SessionWindowState::minimized);
            appState.navigateToActiveMenu(MainMenuSelector::Main());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(window.findChild<SettingView*>());
            QCOMPARE(window.geometry(), QRect(standard.topLeft(), QSize(shown, standard.height())));
            // Back in the standard form, the next destination takes the screen away and the frame comes back.
            form->save(SessionWindowState::standard);
        }
        appState.navigateToActiveMenu(minimisedBeforeLeaving ? MainMenuSelector::Analytics()
                                                             : MainMenuSelector::Main());
        QTRY_VERIFY(!window.findChild<SettingView*>());
        QCOMPARE(window.geometry(), QRect(standard.topLeft(), QSize(after, standard.height())));
    }

    // Once the delegate is gone the services act on no window and drive no tray item.
    void servicesForgetTheWindow()
    {
        DelegateFixture d;
        d.launched();
        d.delegate.reset();
        QCOMPARE(d.app->mainWindow(), nullptr);
        QCOMPARE(d.app->sessionMachine().menubar(), nullptr);
        QVERIFY(!std::dynamic_pointer_cast<WindowManager>(d.app->urlSchemeHandlers().windowManager()));
        QCOMPARE(d.f.center->delegate, nullptr);
        d.app->appState()->activateWindow(); // reaches the null manager
    }
};

int main(int argc, char** argv)
{
    useOffscreenScreens({screen});
    installTranslations(keptGuiApplication(argc, argv));
    TestAppDelegate test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_appdelegate.moc"
