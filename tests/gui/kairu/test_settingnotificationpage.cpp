// The Notification settings page in the window the app and its delegate build, reached as a user reaches it
// (the tray's settings command, then the sidebar's row), over the app's real state and defaults on virtual
// time: the page the permission allows, and a weekday switch that stores and reschedules the reminders.
#include "DelegateFixture.h"
#include "SettingPageDriver.h"
#include "SettingSidebarRow.h"
#include "app/model/Localization.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingNotificationView.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/settings/SettingDetailPane.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QScrollArea>

using namespace kairu;
using namespace kairu::test;

// addColumn() and QFETCH below hold the status by its meta type, so the enum is declared to Qt
// here, at global scope, where the macro has to stand.
Q_DECLARE_METATYPE(kairu::NotificationAuthorizationStatus)

class TestSettingNotificationPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Runs after each test and each data row, failed ones included, so no window or reminder state
    // carries over into the next launch.
    void cleanup() { m_d.reset(); }

    void reachedFromTheSidebar_data();
    void reachedFromTheSidebar();
    void weekdaySwitchReschedules();

private:
    void launch(NotificationAuthorizationStatus status);
    SettingNotificationView* open();
    void settle();
    void click(QWidget* widget);

    std::unique_ptr<DelegateFixture> m_d;
};

// The status goes in with the fixture's construction, ahead of launched(), so the permission is
// decided before the app is started. It is captured by value, which keeps the callback independent
// of this call's argument.
void TestSettingNotificationPage::launch(NotificationAuthorizationStatus status)
{
    m_d = std::make_unique<DelegateFixture>([status](AppFixture& f) { f.center->status = status; });
    m_d->launched();
    m_d->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_d->window()));
}

// Returns null when the settings screen, the page or the view in it did not come up; callers check
// the result before using it.
SettingNotificationView* TestSettingNotificationPage::open()
{
    trayItem(*m_d->delegate, localizedString(u"$preferences"_qs))->trigger();
    settle();
    auto* screen = m_d->window().findChild<SettingView*>();
    if (!screen)
        return nullptr;
    click(sidebarRow(*screen, PreferenceMenu::Notification));
    // A pane with no page holds an empty optional, which differs from the wanted value too, so
    // page() is not dereferenced in that case.
    if (screen->detailPane()->shownPage() != std::optional(PreferenceMenu::Notification))
        return nullptr;
    return screen->detailPane()->page()->findChild<SettingNotificationView*>();
}

// Two rounds of events after the flush: the second takes up work the first one left queued.
void TestSettingNotificationPage::settle()
{
    ui::flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void TestSettingNotificationPage::click(QWidget* widget)
{
    QVERIFY(clickThroughWindow(widget, [this] { settle(); }));
}

void TestSettingNotificationPage::reachedFromTheSidebar_data()
{
    QTest::addColumn<NotificationAuthorizationStatus>("status");
    QTest::addColumn<bool>("reminders");
    QTest::newRow("allowed") << NotificationAuthorizationStatus::authorized << true;
    QTest::newRow("not allowed yet") << NotificationAuthorizationStatus::notDetermined << false;
}

void TestSettingNotificationPage::reachedFromTheSidebar()
{
    QFETCH(NotificationAuthorizationStatus, status);
    QFETCH(bool, reminders);
    launch(status);
    SettingNotificationView* page = open();
    QVERIFY(page);
    // The two groups exclude each other, so one flag decides both lines: for "allowed" the
    // reminders are visible and the permission group is hidden, for "not allowed yet" the reverse.
    QCOMPARE(page->dailyReminderGroup()->isVisible(), reminders);
    QCOMPARE(page->permissionGroup()->isVisible(), !reminders);
    // Nobody is signed in: no device list.
    QVERIFY(!page->pushGroup());
    saveScreenshots(m_d->window(),
                    reminders ? u"settings-Notification"_qs : u"settings-Notification-permission"_qs);
}

void TestSettingNotificationPage::weekdaySwitchReschedules()
{
    launch(NotificationAuthorizationStatus::authorized);
    SettingNotificationView* page = open();
    QVERIFY(page);
    AppState& appState = *m_d->app->appState();
    // Saturday is off in a fresh install.
    QCOMPARE(appState.dailyReminders().first().weekdays.value(6), false);
    // A baseline rather than a fixed number, as starting the app may already have scheduled
    // reminders.
    const int scheduledBefore = m_d->f.trace.count(u"notification:daily"_qs);

    click(page->weekdayToggles().at(6)->toggle());
    QCOMPARE(appState.dailyReminders().first().weekdays.value(6), true);
    // The app state and the repository are read separately: the switch has to reach the stored
    // reminder as well as the copy in memory.
    QCOMPARE(DailyReminderRepository::dailyReminderRepository()->get().first().weekdays.value(6), true);
    // Exactly one more entry: one click must neither skip the rescheduling nor do it twice.
    QCOMPARE(m_d->f.trace.count(u"notification:daily"_qs), scheduledBefore + 1);
    // The toggle is fetched from the page again instead of being kept from before the click, so
    // the check holds even if the page rebuilt its rows.
    QVERIFY(page->weekdayToggles().at(6)->toggle()->isOn());
}

int main(int argc, char** argv)
{
    // The screens are set up before the application object exists, the translations after it. The
    // tray item in open() is looked up by its localized title, so it needs both sides to use the
    // same strings.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingNotificationPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingnotificationpage.moc"
