// The General, Menu bar and Dock, and Window settings pages in the window the app and its delegate build,
// reached as a user reaches them (the tray's settings command, then the sidebar's rows), over the real app
// state and defaults of the test's temporary folders, on virtual time: what a fresh install shows, what each
// control stores and reports, the snap field's range, the taskbar switch, the window level and the export.
#include "DelegateFixture.h"
#include "Environment/AppConstant.h"
#include "SettingPageDriver.h"
#include "SettingSidebarRow.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/Defaults.h"
#include "app/settings/WindowPlacementRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "gui/calendar/PickerItem.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSTextField.h"
#include "gui/design/DSToggle.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ExportDataMenu.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGeneralView.h"
#include "gui/preferences/SettingTextFieldInteger.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/preferences/SettingWindow.h"
#include "gui/preferences/SettingsMenubarView.h"
#include "gui/settings/SettingDetailPane.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// Notes what the app asks of the desktop's dock, and when.
class RecordingDock final : public DockPresence
{
public:
    bool isDockRunning() const override { return running; }
    void activateDock() override { calls << u"activateDock"_qs; }
    // Noted in the same list as activateDock(), so a test can check the order of the two and not
    // only that both happened.
    void setActivationPolicy(ActivationPolicy policy) override
    {
        calls << (policy == ActivationPolicy::regular ? u"regular"_qs : u"accessory"_qs);
    }
    // Chosen by the test before the app receives the dock; it decides whether the app finds a dock
    // to talk to.
    bool running = true;
    QStringList calls;
};

// Answers the export's question with a file in a temporary folder.
class StandInSavePanel final : public SavePanelPresentable
{
public:
    // Answers inside the call itself, with no dialog and no waiting. The request is noted first,
    // so it is already on record when the completion goes on to write the file.
    void present(const SavePanelRequest& request, Completion completion) override
    {
        requests << request;
        completion(SavePanelAnswer(std::optional(folder.filePath(request.proposedName))));
    }
    // The folder and the files in it are deleted together with this object, so the test must hold
    // the panel until it has looked at the export.
    QTemporaryDir folder;
    QList<SavePanelRequest> requests;
};

// Gives "on" or "off", with " (fixed)" added for a disabled row, as in "on (fixed)". An expected
// text without that mark therefore also checks that the row can be changed.
QString onOff(const SettingToggle* row)
{
    return (row->toggle()->isOn() ? u"on"_qs : u"off"_qs) + (row->isEnabled() ? QString() : u" (fixed)"_qs);
}

// A negative index means that no entry is chosen; it becomes "-" here and is kept away from at(),
// which must not be given it.
QString chosen(const DSPicker* picker)
{
    return picker->shownIndex() < 0 ? u"-"_qs : picker->labels().at(picker->shownIndex());
}

// What a page shows, control by control in page order.
QString describe(QWidget* page)
{
    // A view that is not in the page is simply passed over, so one function describes all three
    // pages. The General page gives ten entries, the fourth being the snap field's text.
    QStringList shown;
    if (auto* general = page->findChild<SettingGeneralView*>())
        shown << chosen(general->streakTarget()) << chosen(general->suggestions())
              << onOff(general->focusIntentionOnCategory())
              << general->snapInterval()->field()->field()->lineEdit()->text()
              << onOff(general->autoStartFocusOnDragEnd()) << onOff(general->breakAutoStart())
              << chosen(general->defaultMood()) << onOff(general->reflectionPrompt())
              << chosen(general->whenComputerSleeps()) << onOff(general->launchAtLogin());
    if (auto* menubar = page->findChild<SettingsMenubarView*>()) {
        // The tray switches come first, in the order that the names menubar0 to menubar3 count
        // them in, and the taskbar switch is last.
        for (const SettingToggle* row : menubar->menubarToggles())
            shown << onOff(row);
        shown << onOff(menubar->dockIcon());
    }
    if (auto* window = page->findChild<SettingWindow*>())
        shown << onOff(window->keepOnTop()) << onOff(window->minimizeOnStart())
              << onOff(window->showOnTopWhenTimerEnds()) << onOff(window->keepOnTopOnBreak())
              << onOff(window->askTwiceBeforeQuitting());
    return shown.join(u", ");
}

// The stored value as another process reads the file after the app has written it out.
QString storedValue(const QString& key)
{
    // Without the flush the file could still hold the old value. A failed one gives a text that
    // matches no expected value, so the test fails with a readable reason.
    if (!Defaults::standard()->flush())
        return u"(not written)"_qs;
    // A second reader on the same file, so the answer comes from the disk and not from the values
    // the app holds in memory.
    const UserDefaults reader(Defaults::standard()->filePath());
    // Everything is compared as text: a switch reads "true" or "false", a number its digits.
    return reader.object(key).toString();
}

} // namespace

class TestSettingGeneralPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Runs after each test and each data row, so the next launch() starts from an app of its own.
    void cleanup() { m_d.reset(); }

    void freshInstall_data();
    void freshInstall();
    void controlsStoreAndReport_data();
    void controlsStoreAndReport();
    void snapField_data();
    void snapField();
    void taskbarSwitch_data();
    void taskbarSwitch();
    void taskbarSwitchNeedsTheTray();
    void keepOnTop_data();
    void keepOnTop();
    void launchAtLoginSwitch_data();
    void launchAtLoginSwitch();
    void exportButton();
    void screenshots();

private:
    // The app and its delegate, the window shown with the keyboard; `tray`: whether the desktop shows the
    // tray.
    void launch(const std::function<void(AppFixture&)>& prepare = {}, bool tray = true);
    // Opens the settings from the tray, then `page` by its sidebar row; the page's frame.
    QWidget* open(PreferenceMenu page);
    void click(QWidget* widget);
    void settle();
    // This and window() reach through m_d, so they are valid only after launch().
    AppState& appState() { return *m_d->app->appState(); }
    MainWindow& window() { return m_d->window(); }

    std::unique_ptr<DelegateFixture> m_d;
};

void TestSettingGeneralPages::launch(const std::function<void(AppFixture&)>& prepare, bool tray)
{
    m_d = std::make_unique<DelegateFixture>(prepare);
    // Set between building the fixture and launched(), so that the start already sees whether
    // there is a tray.
    m_d->trayAvailable = tray;
    m_d->launched();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

QWidget* TestSettingGeneralPages::open(PreferenceMenu page)
{
    // Used again when the settings are already open, the tray command has to bring them back to
    // General: the check below expects that page first, and screenshots() opens three pages in one
    // run.
    trayItem(*m_d->delegate, localizedString(u"$preferences"_qs))->trigger();
    settle();
    auto* screen = window().findChild<SettingView*>();
    if (!screen)
        return nullptr;
    // Settings open on General.
    if (screen->detailPane()->shownPage() != std::optional(PreferenceMenu::General))
        return nullptr;
    // General is already showing, so it needs no click; for another page the pane is checked again
    // after its row was clicked.
    if (page != PreferenceMenu::General) {
        click(sidebarRow(*screen, page));
        if (screen->detailPane()->shownPage() != std::optional(page))
            return nullptr;
    }
    return screen->detailPane()->page();
}

// To be called after each action whose effect is checked without polling; the checks would
// otherwise see the state before queued work has run.
void TestSettingGeneralPages::settle()
{
    ui::flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Clicks by way of the window, as a user would. A failure is recorded here, but the calling test
// carries on.
void TestSettingGeneralPages::click(QWidget* widget)
{
    QVERIFY(clickThroughWindow(widget, [this] { settle(); }));
}

void TestSettingGeneralPages::freshInstall_data()
{
    QTest::addColumn<PreferenceMenu>("page");
    QTest::addColumn<QString>("shown");
    // In the order of describe(): a streak target of 8, a snap interval of 5, the Neutral mood and
    // "Do nothing" for sleep, with the switches in between.
    QTest::newRow("general") << PreferenceMenu::General
                             << u"8, All, on, 5, off, off, Neutral, on, Do nothing, off"_qs;
    QTest::newRow("menu bar and dock") << PreferenceMenu::MenubarAndDock << u"on, on, on, on, on"_qs;
    // Nothing here is marked as fixed: with keep on top off, the switch for breaks, fourth in the
    // list, can be changed.
    QTest::newRow("window") << PreferenceMenu::Window << u"off, off, on, on, off"_qs;
}

void TestSettingGeneralPages::freshInstall()
{
    QFETCH(PreferenceMenu, page);
    QFETCH(QString, shown);
    launch();
    QWidget* frame = open(page);
    QVERIFY(frame);
    QCOMPARE(describe(frame), shown);
}

void TestSettingGeneralPages::controlsStoreAndReport_data()
{
    QTest::addColumn<PreferenceMenu>("page");
    // A toggle's page position, or a picker's name and the index chosen.
    QTest::addColumn<QString>("control");
    // -1 marks a switch, which is clicked once. From 0 upwards it is the index to choose in a
    // picker.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // Empty: the change reports nothing.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QVariantMap>("properties");
    // The properties expected with the two kinds of switch events, which carry the new value and
    // not the old one.
    const QVariantMap on{{u"enabled"_qs, true}};
    const QVariantMap off{{u"enabled"_qs, false}};
    using P = PreferenceMenu;
    // For the streak the index is also the stored number, 0 to "0" and 15 to "15", which fits the
    // 8 shown on a new install.
    QTest::newRow("streak 0") << P::General << u"streak"_qs << 0 << u"dailyStreakTarget"_qs << u"0"_qs
                              << QString() << QVariantMap();
    QTest::newRow("streak 15") << P::General << u"streak"_qs << 15 << u"dailyStreakTarget"_qs << u"15"_qs
                               << QString() << QVariantMap();
    // Here the index is not what gets stored: entry 1 is written under its name, so the stored
    // value does not hang on the order of the list.
    QTest::newRow("suggestions") << P::General << u"suggestions"_qs << 1 << u"showSuggestionVariant"_qs
                                 << u"ActiveProject"_qs << QString() << QVariantMap();
    // One click turns a switch over, so the stored text is the opposite of what freshInstall()
    // shows: this one starts on and is stored as "false".
    QTest::newRow("focus on category") << P::General << u"focusIntention"_qs << -1
                                       << u"automaticallyFocusOnIntentionFieldWhenChoosingCategory"_qs
                                       << u"false"_qs << QString() << QVariantMap();
    QTest::newRow("start on drag end")
        << P::General << u"autoStartFocus"_qs << -1 << u"autoStartFocusOnDragEnd"_qs << u"true"_qs
        << QString() << QVariantMap();
    QTest::newRow("break starts itself") << P::General << u"breakAutoStart"_qs << -1 << u"autoBreakMode"_qs
                                         << u"true"_qs << u"SetBreakAutoStart"_qs << on;
    // The mood is stored as JSON text, so the quotation marks are part of the value.
    QTest::newRow("mood") << P::General << u"mood"_qs << 0 << u"userSelectedDefaultMood"_qs
                          << u"\"endEarly\""_qs << QString() << QVariantMap();
    QTest::newRow("reflection") << P::General << u"reflection"_qs << -1 << u"showReflectionOnTaskEnd"_qs
                                << u"false"_qs << u"SetReflectionPrompt"_qs << off;
    // The chosen variant's name goes both into the defaults and into the event, so the two have to
    // agree.
    QTest::newRow("sleep") << P::General << u"sleep"_qs << 2 << u"whenMacGoesToSleepVariant"_qs
                           << u"FinishSession"_qs << u"MacosGoesToSleepSettings"_qs
                           << QVariantMap{{u"variant"_qs, u"FinishSession"_qs}};
    QTest::newRow("tray category") << P::MenubarAndDock << u"menubar0"_qs << -1 << u"showCategoryOnMenuBar"_qs
                                   << u"false"_qs << QString() << QVariantMap();
    QTest::newRow("tray intention") << P::MenubarAndDock << u"menubar1"_qs << -1 << u"showTaskOnMenuBar"_qs
                                    << u"false"_qs << QString() << QVariantMap();
    QTest::newRow("tray timer") << P::MenubarAndDock << u"menubar2"_qs << -1 << u"showDurationOnMenuBar"_qs
                                << u"false"_qs << QString() << QVariantMap();
    QTest::newRow("tray today") << P::MenubarAndDock << u"menubar3"_qs << -1
                                << u"showTotalFocusTimeTodayOnMenubar"_qs << u"false"_qs << QString()
                                << QVariantMap();
    QTest::newRow("taskbar") << P::MenubarAndDock << u"dock"_qs << -1 << u"showIconOnDock"_qs << u"false"_qs
                             << QString() << QVariantMap();
    QTest::newRow("on top") << P::Window << u"keepOnTop"_qs << -1 << u"keepWindowFloating"_qs << u"true"_qs
                            << QString() << QVariantMap();
    QTest::newRow("minimise at start")
        << P::Window << u"minimizeOnStart"_qs << -1 << u"minimizeWindowAfterSessionStarts"_qs << u"true"_qs
        << u"SetMinimizeWindowWhenSessionStarts"_qs << on;
    QTest::newRow("front when the timer ends")
        << P::Window << u"showOnTop"_qs << -1 << u"showWindowOnTopWhenTimerEnds"_qs << u"false"_qs
        << QString() << QVariantMap();
    QTest::newRow("on top during breaks")
        << P::Window << u"keepOnTopOnBreak"_qs << -1 << u"keepWindowFloatingOnRest"_qs << u"false"_qs
        << QString() << QVariantMap();
    QTest::newRow("ask before quitting")
        << P::Window << u"askTwice"_qs << -1 << u"askTwiceBeforeClosingApp"_qs << u"true"_qs << QString()
        << QVariantMap();
}

void TestSettingGeneralPages::controlsStoreAndReport()
{
    QFETCH(PreferenceMenu, page);
    QFETCH(QString, control);
    QFETCH(int, choice);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, event);
    QFETCH(QVariantMap, properties);
    launch();
    QWidget* frame = open(page);
    QVERIFY(frame);
    // Only one of the three lookups finds a view; the other two pointers are null, depending on
    // the page that was opened.
    const auto* general = frame->findChild<SettingGeneralView*>();
    const auto* menubar = frame->findChild<SettingsMenubarView*>();
    const auto* windowPage = frame->findChild<SettingWindow*>();
    // Functions instead of widgets, because building the table must not follow the null pointers.
    // Only the entry for a control on the open page may be called, which the data rows ensure by
    // naming page and control together.
    const QHash<QString, std::function<QWidget*()>> toggles{
        {u"focusIntention"_qs, [&] { return general->focusIntentionOnCategory()->toggle(); }},
        {u"autoStartFocus"_qs, [&] { return general->autoStartFocusOnDragEnd()->toggle(); }},
        {u"breakAutoStart"_qs, [&] { return general->breakAutoStart()->toggle(); }},
        {u"reflection"_qs, [&] { return general->reflectionPrompt()->toggle(); }},
        {u"menubar0"_qs, [&] { return menubar->menubarToggles().at(0)->toggle(); }},
        {u"menubar1"_qs, [&] { return menubar->menubarToggles().at(1)->toggle(); }},
        {u"menubar2"_qs, [&] { return menubar->menubarToggles().at(2)->toggle(); }},
        {u"menubar3"_qs, [&] { return menubar->menubarToggles().at(3)->toggle(); }},
        {u"dock"_qs, [&] { return menubar->dockIcon()->toggle(); }},
        {u"keepOnTop"_qs, [&] { return windowPage->keepOnTop()->toggle(); }},
        {u"minimizeOnStart"_qs, [&] { return windowPage->minimizeOnStart()->toggle(); }},
        {u"showOnTop"_qs, [&] { return windowPage->showOnTopWhenTimerEnds()->toggle(); }},
        {u"keepOnTopOnBreak"_qs, [&] { return windowPage->keepOnTopOnBreak()->toggle(); }},
        {u"askTwice"_qs, [&] { return windowPage->askTwiceBeforeQuitting()->toggle(); }},
    };
    // Under the same rule as the switches: all four belong to the General page and may be called
    // only when that page is open.
    const QHash<QString, std::function<DSPicker*()>> pickers{
        {u"streak"_qs, [&] { return general->streakTarget(); }},
        {u"suggestions"_qs, [&] { return general->suggestions(); }},
        {u"mood"_qs, [&] { return general->defaultMood(); }},
        {u"sleep"_qs, [&] { return general->whenComputerSleeps(); }},
    };
    // Launching and opening the page may have reported events too; after this the list holds only
    // what the change itself reports.
    m_d->f.usage->events.clear();
    if (choice < 0) {
        click(toggles.value(control)());
    } else {
        DSPicker* picker = pickers.value(control)();
        // Chosen through the picker's own method rather than by mouse, so this part tests what the
        // choice stores and not how the picker opens.
        picker->choose(choice);
        settle();
        QCOMPARE(picker->shownIndex(), choice);
    }
    QCOMPARE(storedValue(key), stored);
    QList<std::pair<QString, QVariantMap>> expected;
    if (!event.isEmpty())
        expected.append({event, properties});
    // The whole list is compared. For a row without an event the expected list is empty, so a
    // report that should not be there fails the test as well.
    QCOMPARE(m_d->f.usage->events, expected);
}

void TestSettingGeneralPages::snapField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("toast");
    QTest::newRow("in range") << u"12"_qs << 12 << false;
    // Values outside 1 to 30 are moved to the nearer end and announced: 45 becomes 30, and 0 in
    // the next row becomes 1.
    QTest::newRow("above the range") << u"45"_qs << 30 << true;
    QTest::newRow("below the range") << u"0"_qs << 1 << true;
    // An emptied field gives 5, the value of a new install, and not the 10 that was stored before.
    QTest::newRow("emptied") << QString() << 5 << true;
}

void TestSettingGeneralPages::snapField()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(bool, toast);
    launch();
    // 10 is none of the results in the data rows, so each of them proves a change. It is set
    // before the page opens, because the field takes its text from the state.
    appState().setSnapTimerMinuteOnDragChange(10);
    auto* general = open(PreferenceMenu::General)->findChild<SettingGeneralView*>();
    QVERIFY(general);
    QLineEdit* edit = general->snapInterval()->field()->field()->lineEdit();
    // The field opens with the stored interval.
    QCOMPARE(edit->text(), u"10"_qs);
    ToastQueue& toasts = m_d->app->mainToastQueue();
    // The keys below need a field that has the focus, and focus arrives through the event loop, so
    // the test waits for it.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Typing over the selected text, or clearing it.
    edit->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, typed);
    // Return is what commits the text; the state, the file and the field are read only afterwards.
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    QCOMPARE(appState().snapTimerMinuteOnDragChange(), stored);
    QCOMPARE(storedValue(u"snapTimerMinuteOnDragChange"_qs), QString::number(stored));
    // The field has to show the corrected number too, not the one typed: after "45" it reads "30".
    QCOMPARE(edit->text(), QString::number(stored));
    QStringList messages;
    for (const ToastMessage& message : toasts.messages())
        messages << message.message.text();
    // Looks for this one message among all toasts, so others do not matter. For a value in range
    // it must be absent.
    QCOMPARE(messages.contains(u"Acceptable range is between 1 and 30"_qs), toast);
}

void TestSettingGeneralPages::taskbarSwitch_data()
{
    QTest::addColumn<bool>("dockRunning");
    QTest::addColumn<QStringList>("calls");
    // The order counts: the dock is activated first, and only then does the app give up its
    // regular place in it.
    QTest::newRow("with a dock") << true << QStringList{u"activateDock"_qs, u"accessory"_qs};
    QTest::newRow("without a dock: only the flag") << false << QStringList();
}

void TestSettingGeneralPages::taskbarSwitch()
{
    QFETCH(bool, dockRunning);
    QFETCH(QStringList, calls);
    // Declared out here because the dock is made while the fixture is being prepared, yet the test
    // has to read its calls later. The lambda fills it by reference and runs inside launch().
    std::shared_ptr<RecordingDock> dock;
    launch([&dock, dockRunning](AppFixture& f) {
        dock = std::make_shared<RecordingDock>();
        dock->running = dockRunning;
        f.dock = dock;
    });
    auto* menubar = open(PreferenceMenu::MenubarAndDock)->findChild<SettingsMenubarView*>();
    QVERIFY(menubar);
    // Forgets what the app asked of the dock while starting, so that only the switch's calls
    // remain.
    dock->calls.clear();
    click(menubar->dockIcon()->toggle());
    // The setting is changed and stored in both rows; a missing dock only means that there is
    // nobody to tell.
    QVERIFY(!appState().showIconOnDock());
    QCOMPARE(storedValue(u"showIconOnDock"_qs), u"false"_qs);
    QCOMPARE(dock->calls, calls);
    // The window went behind as the dock took the focus; it comes back 800 ms later.
    window().showMinimized();
    // Minimising stands in for the window going behind, as it can be checked reliably; it takes
    // effect through the event loop, hence the polling.
    QTRY_VERIFY(window().isMinimized());
    // Virtual time stops 1 ms short of the 800, where the window must still be down; the single
    // millisecond that follows completes the wait.
    m_d->f.scheduler->advance(799ms);
    settle();
    QVERIFY(window().isMinimized());
    m_d->f.scheduler->advance(1ms);
    settle();
    // With a dock the window is back. Without one no return was planned, so it stays minimised
    // even after the full 800 ms.
    QCOMPARE(window().isMinimized(), !dockRunning);
}

void TestSettingGeneralPages::taskbarSwitchNeedsTheTray()
{
    // Starts with no tray on the desktop. The taskbar switch is then locked in its on position, so
    // the icon cannot be taken away.
    launch({}, false);
    auto* menubar = open(PreferenceMenu::MenubarAndDock)->findChild<SettingsMenubarView*>();
    QVERIFY(menubar);
    QVERIFY(!menubar->dockIcon()->isEnabled());
    QVERIFY(menubar->dockIcon()->toggle()->isOn());
}

void TestSettingGeneralPages::keepOnTop_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("standard window") << false;
    // With the saved state at minimised, turning the switch off leaves the window on top; with the
    // standard state the flag goes.
    QTest::newRow("minimised window stays floating") << true;
}

void TestSettingGeneralPages::keepOnTop()
{
    QFETCH(bool, minimised);
    launch();
    auto* page = open(PreferenceMenu::Window)->findChild<SettingWindow*>();
    QVERIFY(page);
    // Reads the window's flags anew at each call, so it gives the level of the moment and not that
    // of the first check.
    const auto onTop = [this] { return window().windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    QVERIFY(!onTop());
    QVERIFY(page->keepOnTopOnBreak()->isEnabled());
    click(page->keepOnTop()->toggle());
    QVERIFY(onTop());
    // The break-time switch cannot be changed while the window stays on top anyway.
    QVERIFY(!page->keepOnTopOnBreak()->isEnabled());
    if (minimised)
        WindowPlacementRepositories::sessionWindowStateRepository()->save(SessionWindowState::minimized);
    // The second click turns the setting off again. Only the stored window state was changed
    // before it, not the window, so the outcome rests on what the repository says.
    click(page->keepOnTop()->toggle());
    QCOMPARE(onTop(), minimised);
    // Holds in both rows, so the switch for breaks follows the setting and not the window's level,
    // which in the minimised row is still on top.
    QVERIFY(page->keepOnTopOnBreak()->isEnabled());
}

void TestSettingGeneralPages::launchAtLoginSwitch_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("the entry is written") << true;
    QTest::newRow("a folder it cannot write: told, still off") << false;
}

// Over the autostart folder of the test's temporary configuration tree.
void TestSettingGeneralPages::launchAtLoginSwitch()
{
    QFETCH(bool, writable);
    // Below the configuration folder that Qt reports, which is the test's temporary one, so the
    // user's own autostart entries are not touched.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_qs;
    const QString entry = folder + u"/"_qs + AppConstant::bundleIdentifier() + u".desktop"_qs;
    // Both calls are needed, as the path may hold a folder or a plain file: the first removes the
    // one, the second the other.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    if (!writable) {
        // A file where the folder should be: no write can succeed there, whoever runs the test.
        QFile blocker(folder);
        // Opening for writing is enough to create the file, which then stands empty in the
        // folder's place.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Also runs when a QVERIFY below returns early, so a blocking file never stays behind to spoil
    // the tests that follow.
    const auto cleanUp = qScopeGuard([&folder] {
        QDir(folder).removeRecursively();
        QFile::remove(folder);
    });
    launch();
    auto* general = open(PreferenceMenu::General)->findChild<SettingGeneralView*>();
    QVERIFY(general);
    DSToggle* toggle = general->launchAtLogin()->toggle();
    // Off because the entry was removed before the launch; the click therefore has to try to write
    // it.
    QVERIFY(!toggle->isOn());
    click(toggle);
    // The switch shows what was achieved and not what was asked: if the entry could not be written
    // it is off again.
    QCOMPARE(toggle->isOn(), writable);
    QCOMPARE(QFileInfo::exists(entry), writable);
    QStringList messages;
    for (const ToastMessage& message : m_d->app->mainToastQueue().messages())
        messages << message.message.text();
    // filter() keeps the messages that contain the folder's path, so the failure must be told
    // exactly once and name the place.
    QCOMPARE(messages.filter(folder).size(), writable ? 0 : 1);
    if (!writable)
        return;
    // Removed by another settings tool: the switch follows.
    QVERIFY(QFile::remove(entry));
    // Nothing in the app is called here. The switch has to notice the missing file by itself, so
    // the test polls for it.
    QTRY_VERIFY(!toggle->isOn());
}

void TestSettingGeneralPages::exportButton()
{
    // Shared with the fixture, so the test can still read the requests and look into the folder
    // after the app has used the panel.
    auto panel = std::make_shared<StandInSavePanel>();
    launch([panel](AppFixture& f) { f.savePanel = panel; });
    auto* general = open(PreferenceMenu::General)->findChild<SettingGeneralView*>();
    QVERIFY(general);
    click(general->exportButton());
    // The button only puts the request into the app state, along with where it came from; the menu
    // checked below appears in answer to that.
    QVERIFY(appState().exportDataParams());
    QCOMPARE(*appState().exportDataParams(),
             (ExportDataParameter{UsageInstrumentation::Source::SettingGeneralViewButton, {}}));
    QTRY_VERIFY(window().findChild<ExportDataMenu*>());
    // The menu has come in.
    m_d->f.scheduler->advance(1s);
    // Lets the effects of the advanced time reach the widgets before a row is looked up and
    // clicked.
    settle();
    ExportDataMenu* menu = window().findChild<ExportDataMenu*>();
    const QList<PickerItem*> rows = menu->findChildren<PickerItem*>();
    QCOMPARE(rows.size(), 2);
    // Cleared just before the click, so the first event in the list is the export's own.
    m_d->f.usage->events.clear();
    QTest::mouseClick(rows.at(0), Qt::LeftButton, {}, rows.at(0)->rect().center());
    settle();
    QTRY_COMPARE(panel->requests.size(), 1);
    // The same path the panel answered with, put together again from the proposed name in the
    // request.
    const QString file = panel->folder.filePath(panel->requests.at(0).proposedName);
    // The file is written after the panel has answered, so its appearance is waited for.
    QTRY_VERIFY(QFileInfo::exists(file));
    // The request is gone from the state once the export is done, so the menu is no longer asked
    // for.
    QVERIFY(!appState().exportDataParams());
    QCOMPARE(m_d->f.usage->events.at(0).first, u"ExportData"_qs);
    // The source set by the button has travelled through the state and the menu into the report.
    QCOMPARE(m_d->f.usage->events.at(0).second.value(u"source"_qs).toString(),
             u"SettingGeneralViewButton"_qs);
}

void TestSettingGeneralPages::screenshots()
{
    launch();
    // The same app shows all three pages in turn, with open() passing through General each time.
    for (const PreferenceMenu page :
         {PreferenceMenu::General, PreferenceMenu::MenubarAndDock, PreferenceMenu::Window}) {
        QWidget* frame = open(page);
        QVERIFY(frame);
        saveScreenshots(window(), u"settings-"_qs + toString(page));
        // The General page's lower half: the sleep choice, starting at login and the export.
        if (auto* general = frame->findChild<SettingGeneralView*>()) {
            // The export button lies near the page's end, so scrolling it into view brings the
            // lower half along; it must settle before the picture is taken.
            frame->findChild<QScrollArea*>()->ensureWidgetVisible(general->exportButton());
            settle();
            saveScreenshots(window(), u"settings-General-lower"_qs);
        }
    }
}

// The application object has to exist before the test object and QTest::qExec(), since the tests
// create widgets.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingGeneralPages test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settinggeneralpages.moc"
