// The Calendar settings page in the window the app and its delegate build, reached as a user reaches it (the
// tray's settings command, then the sidebar's row, or the permission alert's button), over the real calendar
// gateway on calendar folders in a temporary tree chosen through a stand-in chooser, the real app state,
// store and defaults, on virtual time: access, the two switches, the shown calendars as the Calendar tab's
// day shows them, the default calendar's sheet and the default length.
#include "DelegateFixture.h"
#include "SettingPageDriver.h"
#include "SettingSidebarRow.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "gui/calendar/GroupedCalendarItems.h"
#include "gui/calendar/NewCalendarItemView.h"
#include "gui/calendar/SettingCalendarView.h"
#include "gui/design/AlertPresenter.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/MainMenuContainer.h"
#include "gui/main/MainMenuItem.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/settings/SettingDetailPane.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/IcsText.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The fixture's clock says 09:00 on this day; the tests run in UTC.
const QDate day(2024, 3, 4);

QString ics(const QDateTime& time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

// Answers every request with the folder the test set, at once.
class StandInFolderChooser final : public CalendarFolderChooser
{
public:
    QFuture<std::optional<QUrl>> chooseFolder(const QString&) override
    {
        ++requests;
        return QtFuture::makeReadyFuture(answer);
    }
    std::optional<QUrl> answer;
    int requests = 0;
};

} // namespace

class TestSettingCalendarView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void init();
    void cleanup() { m_d.reset(); }

    void permissionAlertLandsHere();
    void folderChosenThenACalendarShownOnTheDay();
    void sessionSwitchWritesEverySession();
    void displaySwitchOffHidesItsRows();
    void calendarAddedWhileShownIsListedHidden();
    void pickerChoiceAndCancel();
    void storedDurationOffTheList();
    void screenshots();

private:
    // The app and its delegate over the stand-in chooser, the window shown with the keyboard; `folder`: the
    // calendar folder was chosen at an earlier launch.
    void launch(bool folder = false);
    // Opens the settings from the tray, then the Calendar page by its sidebar row.
    SettingCalendarView* open();
    SettingCalendarView* page() const;
    // Grants access through the page's row: the chooser answers with the calendar folder.
    void grantThroughThePage();
    void click(QWidget* widget);
    void settle();
    // Lets virtual time run until `done`, a tenth of a second per turn.
    bool waitFor(const std::function<bool()>& done);
    AppState& appState() { return *m_d->app->appState(); }
    MainWindow& window() { return m_d->window(); }
    CalendarStore& store()
    {
        return dynamic_cast<StoreCalendarManager&>(m_d->app->calendarManager()).calendarStore();
    }
    SettingCalendarView::CalendarRow rowOf(const QString& title);

    QTemporaryDir m_calendars;
    std::shared_ptr<StandInFolderChooser> m_chooser;
    std::unique_ptr<DelegateFixture> m_d;
};

void TestSettingCalendarView::init()
{
    QDir(m_calendars.path()).removeRecursively();
    const auto calendar = [this](const QString& id, const QString& title, const QString& event, int hour) {
        const QString folder = m_calendars.filePath(id);
        QDir().mkpath(folder);
        writeReplacing(folder + u"/displayname"_qs, title.toUtf8());
        writeReplacing(folder + u"/color"_qs, QByteArray("#1E88E5"));
        const QDateTime start(day, QTime(hour, 0), Qt::UTC);
        const QString uid = QString(id).replace(u'/', u'-');
        writeReplacing(folder + u'/' + uid + u".ics"_qs,
                       icsFile(vevent(uid, u"SUMMARY:"_qs + event + u"\nDTSTART:"_qs + ics(start) +
                                               u"\nDTEND:"_qs + ics(start.addSecs(3000)))));
    };
    calendar(u"iCloud/home"_qs, u"Home"_qs, u"Dentist"_qs, 10);
    calendar(u"work/team"_qs, u"Team"_qs, u"Design review"_qs, 13);
    m_chooser = std::make_shared<StandInFolderChooser>();
    m_chooser->answer = QUrl::fromLocalFile(m_calendars.path());
}

void TestSettingCalendarView::launch(bool folder)
{
    m_d = std::make_unique<DelegateFixture>([this, folder](AppFixture& f) {
        f.calendarFolderChooser = m_chooser;
        if (folder)
            Defaults::standard()->setString(CalendarStore::folderKey(), m_calendars.path());
    });
    m_d->launched();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

SettingCalendarView* TestSettingCalendarView::page() const
{
    auto* screen = m_d->window().findChild<SettingView*>();
    if (!screen || screen->detailPane()->shownPage() != std::optional(PreferenceMenu::Calendar))
        return nullptr;
    return screen->detailPane()->page()->findChild<SettingCalendarView*>();
}

SettingCalendarView* TestSettingCalendarView::open()
{
    trayItem(*m_d->delegate, localizedString(u"$preferences"_qs))->trigger();
    settle();
    auto* screen = window().findChild<SettingView*>();
    if (!screen)
        return nullptr;
    click(sidebarRow(*screen, PreferenceMenu::Calendar));
    return page();
}

void TestSettingCalendarView::grantThroughThePage()
{
    QVERIFY(page() && page()->accessRow());
    QVERIFY(!page()->sessionToggle());
    click(page()->accessRow());
    QVERIFY(waitFor([this] { return page() && page()->sessionToggle(); }));
    QCOMPARE(m_chooser->requests, 1);
}

void TestSettingCalendarView::settle()
{
    ui::flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool TestSettingCalendarView::waitFor(const std::function<bool()>& done)
{
    for (int turn = 0; turn < 200 && !done(); ++turn) {
        m_d->f.scheduler->advance(100ms);
        settle();
        QTest::qWait(10);
    }
    return done();
}

void TestSettingCalendarView::click(QWidget* widget)
{
    QVERIFY(clickThroughWindow(widget, [this] { settle(); }));
}

SettingCalendarView::CalendarRow TestSettingCalendarView::rowOf(const QString& title)
{
    for (const SettingCalendarView::CalendarRow& row : page()->calendarRows())
        if (row.calendar.title == title)
            return row;
    return {};
}

// The alert the day calendar shows without access: its settings button opens this page, which asks for it.
void TestSettingCalendarView::permissionAlertLandsHere()
{
    launch();
    QVERIFY(!m_d->app->calendarManager().isCalendarIntegrated());
    m_d->f.scheduler->advance(1s);
    settle();
    auto* alerts = window().findChild<AlertPresenter*>();
    QVERIFY(alerts);
    QTRY_VERIFY(alerts->messageBox() && alerts->messageBox()->isVisible());
    QAbstractButton* open = nullptr;
    for (QAbstractButton* button : alerts->messageBox()->buttons())
        if (button->text() == localizedString(u"$open_preference"_qs))
            open = button;
    QVERIFY(open);
    open->click();
    settle();
    QTRY_VERIFY(page());
    QVERIFY(page()->isVisible());
    QVERIFY(page()->accessRow() && page()->accessRow()->isVisible());
    QVERIFY(!page()->sessionToggle());
}

// The folder chosen through the page's row; the display switch on shows the calendars, all hidden at first;
// one switched on shows its event on the Calendar tab's day, the other's stays off it. Hide-all hides it
// again.
void TestSettingCalendarView::folderChosenThenACalendarShownOnTheDay()
{
    launch();
    QVERIFY(open());
    grantThroughThePage();
    QVERIFY(!page()->defaultCalendarRow());
    click(page()->displayToggle()->toggle());
    QVERIFY(waitFor([this] { return page()->calendarRows().size() == 2; }));
    QVERIFY(appState().showUserCalendar());
    QCOMPARE(m_d->f.usage->events.last().first, u"SetShowCalendarOnSession"_qs);
    QCOMPARE(m_d->f.usage->events.last().second, (QVariantMap{{u"enabled"_qs, true}}));
    // Accounts greatest first: "work" before "iCloud" ('w' > 'i').
    QStringList titles;
    for (const auto& row : page()->calendarRows())
        titles << row.calendar.title + u'=' + (row.toggle->isOn() ? u"on"_qs : u"off"_qs);
    QCOMPARE(titles, (QStringList{u"Team=off"_qs, u"Home=off"_qs}));
    QCOMPARE(page()->sourceHeaders().size(), 2);

    click(rowOf(u"Home"_qs).toggle);
    QCOMPARE(appState().shownCalendarIdentifiers(),
             (TutorialState{{u"iCloud/home"_qs, true}, {u"work/team"_qs, false}}));

    // The wide window shows the day beside the timer.
    auto* rail = window().findChild<MainMenuContainer*>();
    QVERIFY(rail);
    MainMenuItem* timerScreen = nullptr;
    for (MainMenuItem* item : rail->menuItems())
        if (item->model().menu.kind() == MainMenuSelector::Kind::Main)
            timerScreen = item;
    click(timerScreen);
    const auto shownTitles = [this] {
        QStringList shown;
        for (NewCalendarItemView* block : window().findChildren<NewCalendarItemView*>())
            if (block->isVisible())
                shown << block->model().title();
        return shown;
    };
    QVERIFY2(waitFor([&] { return shownTitles().contains(u"Dentist"_qs); }),
             qPrintable(shownTitles().join(u", ")));
    QVERIFY(!shownTitles().contains(u"Design review"_qs));

    QVERIFY(open());
    click(page()->hideAllButton());
    QCOMPARE(appState().shownCalendarIdentifiers(),
             (TutorialState{{u"iCloud/home"_qs, false}, {u"work/team"_qs, false}}));
    QVERIFY(!rowOf(u"Home"_qs).toggle->isOn());
}

// Off until every focus session is written, then on; the syncing alert, and the success alert a second later;
// the session is in the app's own calendar. Switched off: the prompt, the event, the calendar left in place.
void TestSettingCalendarView::sessionSwitchWritesEverySession()
{
    launch(true);
    const QDateTime start(day, QTime(7, 0), Qt::UTC);
    QVERIFY(m_d->app->sessionTaskCommandService().addSession({u"Deep work"_qs,
                                                              {},
                                                              start,
                                                              start.addSecs(1500),
                                                              SessionTaskType::fullFocus,
                                                              m_d->app->projectService().activeProject().id,
                                                              {}}));
    QList<std::pair<AlertType::Kind, QDateTime>> alerts;
    connect(&appState(), &AppState::alertChanged, this, [&](const std::optional<AlertType>& alert) {
        if (alert)
            alerts.append({alert->kind(), m_d->f.clock->now()});
    });
    QVERIFY(open());
    QVERIFY(page()->sessionToggle());
    click(page()->sessionToggle()->toggle());
    QTRY_VERIFY(appState().syncSessionEventOnUserCalendar());
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.at(0).first, AlertType::Kind::appleCalendarSyncing);
    m_d->f.scheduler->advance(1s);
    QTRY_COMPARE(alerts.size(), 2);
    QCOMPARE(alerts.at(1).first, AlertType::Kind::appleCalendarSyncSuccess);
    QCOMPARE(alerts.at(0).second.msecsTo(alerts.at(1).second), 1000);
    QVERIFY(page()->sessionToggle()->toggle()->isOn());
    const auto own = [this] {
        QStringList titles;
        for (const StoreCalendar& calendar : store().calendars())
            if (calendar.title == CalendarManager::calendarName())
                for (const CalendarEvent& event : store().events({day.startOfDay(Qt::UTC),
                                                                  day.addDays(1).startOfDay(Qt::UTC),
                                                                  {calendar.calendarIdentifier}}))
                    titles << event.title;
        return titles;
    };
    // Titled with the session's category, as every session event is.
    const QStringList written{u"General: Deep work"_qs};
    QVERIFY(waitFor([&] { return own() == written; }));
    QCOMPARE(m_d->f.usage->events.last().first, u"SetShowSessionOnUserCalendar"_qs);
    QCOMPARE(m_d->f.usage->events.last().second, (QVariantMap{{u"enabled"_qs, true}}));

    // The alerts are answered; then off.
    appState().displayAlert(std::nullopt);
    settle();
    click(page()->sessionToggle()->toggle());
    QVERIFY(!appState().syncSessionEventOnUserCalendar());
    QCOMPARE(alerts.last().first, AlertType::Kind::appleCalendarPromptToDelete);
    QCOMPARE(m_d->f.usage->events.last().second, (QVariantMap{{u"enabled"_qs, false}}));
    QVERIFY(waitFor([] { return true; }));
    QCOMPARE(own(), written);
}

// Off: the default calendar, the length, its switch, hide-all and the list go in one step, the sheet too.
void TestSettingCalendarView::displaySwitchOffHidesItsRows()
{
    launch(true);
    appState().setShowUserCalendar(true);
    QVERIFY(open());
    QVERIFY(waitFor([this] { return page()->calendarRows().size() == 2; }));
    QVERIFY(page()->defaultCalendarRow() && page()->durationPicker() && page()->durationToggle() &&
            page()->hideAllButton() && page()->shownGroup());
    QVERIFY(page()->followsStore());
    click(page()->defaultCalendarRow());
    QVERIFY(page()->pickerSheet());
    QPointer<QDialog> sheet = page()->pickerSheet();
    appState().setShowUserCalendar(false); // as the switch does, while the sheet covers it
    settle();
    QVERIFY(!page()->defaultCalendarRow() && !page()->durationPicker() && !page()->durationToggle() &&
            !page()->hideAllButton() && !page()->shownGroup() && page()->calendarRows().isEmpty());
    QVERIFY(!page()->followsStore());
    QVERIFY(!page()->pickerSheet());
    QTRY_VERIFY(!sheet);
    click(page()->displayToggle()->toggle());
    QVERIFY(appState().showUserCalendar());
    QVERIFY(waitFor([this] { return page()->calendarRows().size() == 2; }));
    click(page()->displayToggle()->toggle());
    QVERIFY(!appState().showUserCalendar());
    QVERIFY(!page()->shownGroup());
    QCOMPARE(m_d->f.usage->events.last().second, (QVariantMap{{u"enabled"_qs, false}}));
}

// A calendar another program adds while the list shows comes in hidden; one removed goes.
void TestSettingCalendarView::calendarAddedWhileShownIsListedHidden()
{
    launch(true);
    appState().setShowUserCalendar(true);
    appState().setShownCalendarIdentifiers({{u"iCloud/home"_qs, true}, {u"work/team"_qs, true}});
    QVERIFY(open());
    QVERIFY(waitFor([this] { return page()->calendarRows().size() == 2; }));
    const QString folder = m_calendars.filePath(u"work/later"_qs);
    QDir().mkpath(folder);
    writeReplacing(folder + u"/displayname"_qs, QByteArray("Later"));
    QDir(m_calendars.filePath(u"iCloud/home"_qs)).removeRecursively();
    QVERIFY(waitFor([this] { return page()->calendarRows().size() == 2 && rowOf(u"Later"_qs).toggle; }));
    QVERIFY(!rowOf(u"Later"_qs).toggle->isOn());
    QVERIFY(rowOf(u"Team"_qs).toggle->isOn());
    QCOMPARE(appState().shownCalendarIdentifiers(),
             (TutorialState{{u"work/later"_qs, false}, {u"work/team"_qs, true}}));
}

// The sheet lists the calendars that take events, the default one checked; a choice stores it and closes the
// sheet, a cancel stores nothing.
void TestSettingCalendarView::pickerChoiceAndCancel()
{
    launch(true);
    appState().setShowUserCalendar(true);
    QVERIFY(open());
    QVERIFY(waitFor([this] { return page()->defaultCalendarRow() != nullptr; }));
    const QString before = page()->defaultCalendarLabel()->text();
    QVERIFY(before == u"Home"_qs || before == u"Team"_qs);

    click(page()->defaultCalendarRow());
    QDialog* sheet = page()->pickerSheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->size(), QSize(400, 550));
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    GroupedCalendarItems* picker = page()->picker();
    QCOMPARE(picker->rows().size(), 2);
    const QString other = before == u"Home"_qs ? u"Team"_qs : u"Home"_qs;
    SettingAnyItem* choice = nullptr;
    for (const auto& [row, calendar] : picker->rows())
        if (calendar.title == other)
            choice = row;
    click(choice);
    QVERIFY(!page()->pickerSheet());
    QCOMPARE(page()->defaultCalendarLabel()->text(), other);
    const std::optional<QString> chosen = appState().defaultCalendarIdentifier();
    QVERIFY(chosen);

    click(page()->defaultCalendarRow());
    QVERIFY(page()->pickerSheet());
    click(page()->picker()->cancelButton());
    QVERIFY(!page()->pickerSheet());
    QCOMPARE(appState().defaultCalendarIdentifier(), chosen);
}

// A length stored as 7 (set by hand) reads back as 7 and matches no choice; a choice stores its minutes.
void TestSettingCalendarView::storedDurationOffTheList()
{
    launch(true);
    appState().setShowUserCalendar(true);
    appState().setDefaultCalendarDurationMinute(7);
    QVERIFY(open());
    QVERIFY(waitFor([this] { return page()->durationPicker() != nullptr; }));
    QCOMPARE(page()->durationPicker()->labels().size(), 12);
    QCOMPARE(page()->durationPicker()->labels().first(), u"5"_qs);
    QCOMPARE(page()->durationPicker()->shownIndex(), -1);
    appState().setDefaultCalendarDurationMinute(45);
    QCOMPARE(page()->durationPicker()->labels().at(page()->durationPicker()->shownIndex()), u"45"_qs);
}

void TestSettingCalendarView::screenshots()
{
    launch();
    QVERIFY(open());
    saveScreenshots(window(), u"settings-Calendar-no-access"_qs);
    grantThroughThePage();
    saveScreenshots(window(), u"settings-Calendar-access"_qs);
    click(page()->displayToggle()->toggle());
    // Until the store has been read, a calendar without an entry reads as shown.
    QVERIFY(waitFor([this] { return appState().shownCalendarIdentifiers().size() == 2; }));
    click(rowOf(u"Home"_qs).toggle);
    for (QWidget* up = page()->parentWidget(); up; up = up->parentWidget())
        if (auto* scrolling = qobject_cast<QScrollArea*>(up))
            scrolling->ensureWidgetVisible(page()->shownGroup());
    // The switches' animations end on virtual time.
    m_d->f.scheduler->advance(1s);
    settle();
    saveScreenshots(window(), u"settings-Calendar-list"_qs);
}

int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingCalendarView test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingcalendarview.moc"
