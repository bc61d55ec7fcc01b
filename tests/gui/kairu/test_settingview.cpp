// The settings screen in the main window the app builds, over the real app state, store and defaults of the
// test's temporary folders, on virtual time: how a user reaches it, the pages its sidebar opens, stepping
// through the pages by keys, what its pages live as long as, the update notice and the footer.
#include "AppFixture.h"
#include "RootViewWindow.h"
#include "SettingSidebarRow.h"
#include "app/automation/SettingAutomationModel.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/preferences/types/PreferencesToMap.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/UpdateManagable.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/automation/SettingAutomationView.h"
#include "gui/design/AlertPresenter.h"
#include "gui/design/DSToggle.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ContentView.h"
#include "gui/main/MainMenuContainer.h"
#include "gui/main/MainMenuItem.h"
#include "gui/main/TabBarItem.h"
#include "gui/main/TabBarMenuContainer.h"
#include "gui/notify/SettingBackgroundAudioView.h"
#include "gui/preferences/SettingGeneralView.h"
#include "gui/preferences/SettingMenuItem.h"
#include "gui/preferences/SettingMenuList.h"
#include "gui/preferences/SettingPageScrolling.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/preferences/SettingWindow.h"
#include "gui/preferences/SettingsMenubarView.h"
#include "gui/settings/SettingDetailPages.h"
#include "gui/settings/SettingDetailPane.h"
#include "gui/settings/SettingSidebar.h"
#include "gui/settings/SettingSidebarFooter.h"
#include "gui/settings/SettingView.h"
#include "gui/preferences/SettingUpdateAvailable.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/KeyChord.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Lets the data tables carry optional pages and editions; the macro has to stand at global scope.
Q_DECLARE_METATYPE(std::optional<kairu::PreferenceMenu>)
Q_DECLARE_METATYPE(kairu::AppConstant::Variant)

namespace {

// Answers the settings screen's check as the test says; the start-up check finds nothing.
class FakeUpdateManager final : public UpdateManagable
{
public:
    // Answers at once with a default result, so starting the app neither waits nor counts as a
    // check.
    QFuture<UpdateCheckResult> maybeCheckForMinorMajorVersionUpdate() override
    {
        return QtFuture::makeReadyFuture(UpdateCheckResult());
    }
    // Runs `answer` before the finished future is returned, so any state the answer sets is in
    // place when the caller sees the result. With no answer set it returns the default result.
    QFuture<UpdateCheckResult> checkForNewUpdate() override
    {
        ++checks;
        return QtFuture::makeReadyFuture(answer ? answer() : UpdateCheckResult());
    }

    std::function<UpdateCheckResult()> answer;
    // Counts the settings screen's checks only, which lets a test tell when the check was made.
    int checks = 0;
};

} // namespace

// Each test works on a fresh app fixture from init() and, in most cases, on the main window that
// build() shows. Input goes through click() and step(), which both end in settle(), so a test can
// look at the result straight away.
class TestSettingView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Only makes the fixture. Starting it is left to build() or the test, so that a test can still
    // swap parts such as the update manager.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup();

    void sideRailShowsGeneral();
    void tabBarShowsTheSettings();
    void sidebarRowsShowTheirPages_data();
    void sidebarRowsShowTheirPages();
    void automationPages_data();
    void automationPages();
    void calendarAlertOpensTheCalendarPage();
    void steppingByKeys_data();
    void steppingByKeys();
    void noSteppingWhileAFieldHasFocus();
    void pageLivesWhileItShows();
    void detailPageTable_data();
    void detailPageTable();
    void updateNoticeAfterTheCheck_data();
    void updateNoticeAfterTheCheck();
    void footerPerEdition_data();
    void footerPerEdition();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    // The default width leaves room for the side rail; 400 is narrow enough for the tab bar.
    void build(int width = 1000);
    void settle();
    // Looked up anew on every call, because the screen exists only while it is shown; null means
    // that the settings are not open.
    SettingView* screen() const { return m_window ? m_window->findChild<SettingView*>() : nullptr; }
    void click(QWidget* widget);
    void clickSidebarRow(PreferenceMenu page);
    void step(KSModifier modifier);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
};

// The window is built over the app's objects and has to go first.
void TestSettingView::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

// Starts the app and shows its main window. What a test changes on the fixture has to be changed
// before this call.
void TestSettingView::build(int width)
{
    // Stored before start(), so the app comes up with onboarding already done and the main window
    // can show its normal content.
    DefaultsRepositories::onboardingRepository()->save(true);
    m_fixture->start();
    m_fixture->settle();
    m_window = showRootView(*m_fixture, width);
    QVERIFY(m_window);
    settle();
}

// Moves virtual time on by a second so that timers due by then run, and then brings the views up
// to date. No real time is spent.
void TestSettingView::settle()
{
    m_fixture->scheduler->advance(1s);
    ui::flush();
    // Widgets laid out anew show on the next turn of the loop.
    QCoreApplication::processEvents();
}

// Clicks at the widget's centre through the window and not on the widget itself, so anything lying
// over it would take the click, as it would for a user.
void TestSettingView::click(QWidget* widget)
{
    QVERIFY(widget && widget->isVisible());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(m_window.get(), widget->rect().center()));
    settle();
}

// Takes key and modifiers from the app's own shortcut table, so the tests follow a change of the
// shortcut.
void TestSettingView::step(KSModifier modifier)
{
    const KSRow& row = ksRow(modifier);
    QTest::keyClick(m_window.get(), row.key, ui::toQtModifiers(row.modifiers));
    settle();
}

void TestSettingView::sideRailShowsGeneral()
{
    build();
    // The settings screen is not built until it is asked for.
    QVERIFY(!screen());
    auto* rail = m_window->findChild<MainMenuContainer*>();
    QVERIFY(rail);
    click(rail->settingItem());
    QVERIFY(screen() && screen()->isVisible());
    // The state and the pane are checked apart: the first shows what was chosen, the second what
    // is actually on screen.
    QCOMPARE(appState().settingMenu(), std::optional(PreferenceMenu::General));
    QCOMPARE(screen()->detailPane()->shownPage(), std::optional(PreferenceMenu::General));
    QVERIFY(screen()->detailPane()->page()->findChild<SettingGeneralView*>());
}

void TestSettingView::tabBarShowsTheSettings()
{
    // A window too narrow for the rail: the tab bar's last button.
    build(400);
    // Set before the search below, which accepts only items that are visible.
    appState().setCompletedAllTutorials2(true);
    settle();
    TabBarItem* settings = nullptr;
    // The window may hold more than one tab bar, so all are searched and hidden items passed over.
    for (TabBarMenuContainer* bar : m_window->findChildren<TabBarMenuContainer*>())
        for (TabBarItem* item : bar->menuItems())
            if (item->isVisible() && item->model().menu.kind() == MainMenuSelector::Kind::Settings)
                settings = item;
    QVERIFY(settings);
    click(settings);
    QVERIFY(screen() && screen()->isVisible());
    QCOMPARE(appState().activeMenu().kind(), MainMenuSelector::Kind::Settings);
    // On General, as from the rail: the page pane beside the sidebar is never left empty.
    QCOMPARE(appState().settingMenu(), std::optional(PreferenceMenu::General));
    QCOMPARE(screen()->detailPane()->shownPage(), std::optional(PreferenceMenu::General));
    QVERIFY(screen()->detailPane()->page()->findChild<SettingGeneralView*>());
}

// The expected views are given as class names taken from their meta objects, which lets a single
// test body handle different types.
void TestSettingView::sidebarRowsShowTheirPages_data()
{
    QTest::addColumn<PreferenceMenu>("page");
    QTest::addColumn<QString>("view");
    QTest::newRow("background sound")
        << PreferenceMenu::BackgroundSound
        << QString::fromLatin1(SettingBackgroundAudioView::staticMetaObject.className());
    QTest::newRow("account") << PreferenceMenu::Account
                             << QString::fromLatin1(LoginViewContainer::staticMetaObject.className());
    // Scripts and shortcuts use the same view class; automationPages() tells the two apart.
    QTest::newRow("scripts") << PreferenceMenu::AppleScript
                             << QString::fromLatin1(SettingAutomationView::staticMetaObject.className());
    QTest::newRow("shortcuts") << PreferenceMenu::AppleShortcut
                               << QString::fromLatin1(SettingAutomationView::staticMetaObject.className());
    QTest::newRow("general") << PreferenceMenu::General
                             << QString::fromLatin1(SettingGeneralView::staticMetaObject.className());
    QTest::newRow("menu bar and dock")
        << PreferenceMenu::MenubarAndDock
        << QString::fromLatin1(SettingsMenubarView::staticMetaObject.className());
    QTest::newRow("window") << PreferenceMenu::Window
                            << QString::fromLatin1(SettingWindow::staticMetaObject.className());
}

void TestSettingView::sidebarRowsShowTheirPages()
{
    QFETCH(PreferenceMenu, page);
    QFETCH(QString, view);
    build();
    clickSidebarRow(page);
    QCOMPARE(appState().settingMenu(), std::optional(page));
    QWidget* shown = screen()->detailPane()->page();
    QVERIFY(shown);
    // The view sits somewhere inside the page's frame, so all descendants are searched for one
    // with exactly this class that is also visible.
    bool found = false;
    for (QWidget* widget : shown->findChildren<QWidget*>())
        found =
            found || (QString::fromLatin1(widget->metaObject()->className()) == view && widget->isVisible());
    QVERIFY2(found, qPrintable(view));
}

// Opens the settings on General first, since the sidebar exists only within that screen, and then
// clicks the wanted row.
void TestSettingView::clickSidebarRow(PreferenceMenu page)
{
    appState().navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::General));
    settle();
    QVERIFY(screen());
    SettingMenuItem* row = sidebarRow(*screen(), page);
    QVERIFY(row);
    click(row);
}

void TestSettingView::automationPages_data()
{
    QTest::addColumn<PreferenceMenu>("page");
    QTest::addColumn<QString>("firstGroup");
    QTest::addColumn<QString>("key");
    QTest::newRow("scripts") << PreferenceMenu::AppleScript << u"Filename: session_start"_qs
                             << u"SCPT_SESSION_START"_qs;
    QTest::newRow("shortcuts") << PreferenceMenu::AppleShortcut << u"Shortcut name: session_start"_qs
                               << u"SHORTCUT_SESSION_START"_qs;
}

// Each automation row opens its own kind of the page, whose switch reaches the stored key.
void TestSettingView::automationPages()
{
    QFETCH(PreferenceMenu, page);
    QFETCH(QString, firstGroup);
    QFETCH(QString, key);
    build();
    clickSidebarRow(page);
    // A failed check inside clickSidebarRow() returns only from that helper. Stopping here keeps
    // the lines below from using a screen that may not exist.
    QVERIFY(!QTest::currentTestFailed());
    auto* view = screen()->detailPane()->page()->findChild<SettingAutomationView*>();
    QVERIFY(view && view->isVisible());
    // The wording of the first group differs between the two kinds, "Filename" against "Shortcut
    // name", and so proves which one was opened.
    QCOMPARE(view->model().groupTitle(AppleScriptHook::Intent::sessionStart), firstGroup);
    // The first switch belongs to the session start group, and its key is the one read back from
    // the defaults.
    DSToggle* toggle = view->toggles().first()->toggle();
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    QCOMPARE(UserDefaults::standard()->object(key), QVariant(true));
}

// The calendar asked for without access: the alert's settings button lands on the Calendar page.
void TestSettingView::calendarAlertOpensTheCalendarPage()
{
    build();
    // More than a check: asking without access is what raises the alert.
    QVERIFY(!app().calendarManager().isCalendarIntegrated());
    settle();
    auto* alerts = m_window->findChild<AlertPresenter*>();
    QVERIFY(alerts && alerts->messageBox() && alerts->messageBox()->isVisible());
    QAbstractButton* open = nullptr;
    // The button is found by its translated text, so the test does not depend on the order of the
    // buttons.
    for (QAbstractButton* button : alerts->messageBox()->buttons())
        if (button->text() == localizedString(u"$open_preference"_qs))
            open = button;
    QVERIFY(open);
    QTest::mouseClick(open, Qt::LeftButton);
    settle();
    QVERIFY(screen() && screen()->isVisible());
    QCOMPARE(appState().settingMenu(), std::optional(PreferenceMenu::Calendar));
    QCOMPARE(screen()->detailPane()->shownPage(), std::optional(PreferenceMenu::Calendar));
    QVERIFY(qobject_cast<SettingPageScrolling*>(screen()->detailPane()->page()));
}

// The keys walk through flatSettingMenu() and wrap round at both ends. The first and last pages
// are read from that list, so rows may be added without changing the table.
void TestSettingView::steppingByKeys_data()
{
    QTest::addColumn<std::optional<PreferenceMenu>>("active");
    QTest::addColumn<bool>("down");
    QTest::addColumn<std::optional<PreferenceMenu>>("expected");
    const PreferenceMenu first = flatSettingMenu().first();
    const PreferenceMenu last = flatSettingMenu().last();
    QTest::newRow("last to first") << std::optional(last) << true << std::optional(first);
    QTest::newRow("first back to last") << std::optional(first) << false << std::optional(last);
    QTest::newRow("from Session the next row") << std::optional(PreferenceMenu::Session) << true
                                               << std::optional(PreferenceMenu::SessionNotification);
    // Stepping leaves LiveActivity where it is, in place of jumping to some other row.
    QTest::newRow("from LiveActivity nothing")
        << std::optional(PreferenceMenu::LiveActivity) << true << std::optional(PreferenceMenu::LiveActivity);
    QTest::newRow("no page, nothing")
        << std::optional<PreferenceMenu>() << false << std::optional<PreferenceMenu>();
}

void TestSettingView::steppingByKeys()
{
    QFETCH(std::optional<PreferenceMenu>, active);
    QFETCH(bool, down);
    QFETCH(std::optional<PreferenceMenu>, expected);
    build();
    // An empty `active` opens the settings with no page chosen, the starting point of the last
    // table row.
    appState().navigateToActiveMenu(MainMenuSelector::Settings(active));
    settle();
    QVERIFY(screen());
    step(down ? KSModifier::KSCmdCtrlOptDown : KSModifier::KSCmdCtrlOptUp);
    QCOMPARE(appState().settingMenu(), expected);
    QCOMPARE(screen()->detailPane()->shownPage(), expected);
}

void TestSettingView::noSteppingWhileAFieldHasFocus()
{
    build();
    appState().navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::General));
    settle();
    auto* field = new QLineEdit(screen()->detailPane());
    // Ties the shortcuts to the field's focus; the field belongs to the detail pane, which deletes
    // it.
    disableShortcutsWhileFocused(field, appState());
    field->show();
    field->setFocus();
    // Focus may arrive only after some turns of the event loop, and a key sent earlier would not
    // test the rule.
    QTRY_VERIFY(field->hasFocus());
    step(KSModifier::KSCmdCtrlOptDown);
    QCOMPARE(appState().settingMenu(), std::optional(PreferenceMenu::General));
    // The second half proves that the shortcut comes back. Focus moves to the window so that the
    // key press no longer belongs to the field.
    field->clearFocus();
    m_window->setFocus();
    settle();
    step(KSModifier::KSCmdCtrlOptDown);
    // General is the first entry of the list, so one step down ends at index 1. The ignored key
    // press has not been kept for later, or the page would be a further step on.
    QCOMPARE(appState().settingMenu(), std::optional(flatSettingMenu().at(1)));
}

void TestSettingView::pageLivesWhileItShows()
{
    build();
    appState().navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::BackgroundSound));
    settle();
    // QPointer turns null when its object is deleted, so these can be asked safely after the
    // widget has gone.
    QPointer<QWidget> page = screen()->detailPane()->page();
    QPointer<SettingView> shownScreen = screen();
    QVERIFY(page && page->findChild<SettingBackgroundAudioView*>());
    // Another page takes its place: it goes, the screen stays.
    appState().navigateToSettingMenu(PreferenceMenu::Account);
    settle();
    QVERIFY(!page);
    // The same object as before, not a new screen of the same kind.
    QCOMPARE(screen(), shownScreen.data());
    // Leaving the screen takes the page with it.
    page = screen()->detailPane()->page();
    appState().navigateToActiveMenu(MainMenuSelector::Main());
    settle();
    // The screen may take a few more turns to go, so this waits; the page inside it must be gone
    // by then as well.
    QTRY_VERIFY(!shownScreen);
    QVERIFY(!page);
}

// "framed" means that the result is a SettingPageScrolling, and "shown" lists the object names
// found in it, with an empty text for a page without content.
void TestSettingView::detailPageTable_data()
{
    QTest::addColumn<std::optional<PreferenceMenu>>("page");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("registered") << std::optional(PreferenceMenu::Display) << true << u"display"_qs;
    QTest::newRow("unregistered: empty") << std::optional(PreferenceMenu::Language) << true << QString();
    QTest::newRow("live activity: empty") << std::optional(PreferenceMenu::LiveActivity) << true << QString();
    QTest::newRow("per-profile page by keys: empty")
        << std::optional(PreferenceMenu::Session) << true << QString();
    QTest::newRow("no page: empty") << std::optional<PreferenceMenu>() << true << QString();
    QTest::newRow("window tracker frames itself")
        << std::optional(PreferenceMenu::WindowTracker) << false << u"tracker"_qs;
    // The profile builder is given the example keys, and the test makes them visible by using the
    // joined list as the widget's name.
    QTest::newRow("profile list frames itself, with the example keys")
        << std::optional(PreferenceMenu::Profile) << false
        << u"$session_duration_30_min_while_reading,$block_productive_apps_on_break,"
           u"$disable_web_and_app_blocking_while_intention_has_learn,$disable_notification_on_meeting"_qs;
}

void TestSettingView::detailPageTable()
{
    QFETCH(std::optional<PreferenceMenu>, page);
    QFETCH(bool, framed);
    QFETCH(QString, shown);
    // The window is not needed here, only the services of a started app.
    m_fixture->start();
    // A set of builders of the test's own with three entries, so every other page counts as not
    // registered.
    ViewBuilders builders;
    // The name marks which builder made the widget. It has no parent here, so whoever receives it
    // takes over its deletion.
    const auto named = [](const QString& name) {
        auto* widget = new QWidget;
        widget->setObjectName(name);
        return widget;
    };
    builders.settingDisplay.registerBuilder(
        [&](const ViewContext&, QWidget*) { return named(u"display"_qs); });
    builders.settingWindowTracker.registerBuilder(
        [&](const ViewContext&, QWidget*) { return named(u"tracker"_qs); });
    builders.settingProfile.registerBuilder(
        [&](const ViewContext&, QWidget*, const QStringList& keys) { return named(keys.join(u',')); });
    ui::Theme theme(nullptr);
    // Joins the test's builders and theme with the real app's services and the fixture's virtual
    // time.
    const ViewContext context(builders, app().viewContext().services(), theme, *m_fixture->clock,
                              *m_fixture->scheduler);
    // The page is built without a parent, so the test owns it.
    std::unique_ptr<QWidget> built(buildSettingPage(context, app().mainWindowObserver(), page));
    QCOMPARE(qobject_cast<SettingPageScrolling*>(built.get()) != nullptr, framed);
    QStringList names;
    // A page that frames itself is the builder's widget directly, and findChildren() does not
    // report the widget it starts from.
    if (!built->objectName().isEmpty())
        names << built->objectName();
    // Names starting with "qt_" are given by Qt itself to inner parts such as a scroll area's
    // viewport and say nothing about the content.
    for (const QWidget* widget : built->findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            names << widget->objectName();
    QCOMPARE(names.join(u';'), shown);
}

// The notice follows the last known state: a successful check sets it, a failed one leaves it as
// it was before.
void TestSettingView::updateNoticeAfterTheCheck_data()
{
    QTest::addColumn<bool>("knownBefore");
    // None: the check fails.
    QTest::addColumn<std::optional<bool>>("newer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a newer version shows it") << false << std::optional(true) << true;
    QTest::newRow("the same version keeps it hidden") << false << std::optional(false) << false;
    QTest::newRow("a failed check leaves it hidden") << false << std::optional<bool>() << false;
    QTest::newRow("a failed check keeps it shown") << true << std::optional<bool>() << true;
}

void TestSettingView::updateNoticeAfterTheCheck()
{
    QFETCH(bool, knownBefore);
    QFETCH(std::optional<bool>, newer);
    QFETCH(bool, shown);
    auto updates = std::make_shared<FakeUpdateManager>();
    // Stands for a finished check: a failure returns the error and leaves the app state alone,
    // while a success writes the outcome there. The row's value is copied in, as the lambda lives
    // on in the manager.
    updates->answer = [this, newer]() -> UpdateCheckResult {
        if (!newer)
            return tl::unexpected(VersionError::requestFailed(u"feed unreachable"_qs));
        appState().setIsUpdateAvailable(*newer);
        return {};
    };
    // Put in before build(), because that starts the app with the manager it is to use.
    m_fixture->updateManager = updates;
    build();
    // Set after the start and before the screen opens, so the later check finds it as the earlier
    // knowledge.
    appState().setIsUpdateAvailable(knownBefore);
    QCOMPARE(updates->checks, 0);
    // The failure has to be logged: an expected message that does not appear fails the test.
    if (!newer)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"feed unreachable"_qs));
    appState().navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::General));
    settle();
    QVERIFY(screen());
    // Opening the settings checks exactly once.
    QCOMPARE(updates->checks, 1);
    QCOMPARE(screen()->sidebar()->updateNotice()->isVisible(), shown);
}

void TestSettingView::footerPerEdition_data()
{
    QTest::addColumn<AppConstant::Variant>("edition");
    QTest::addColumn<QString>("name");
    QTest::newRow("store") << AppConstant::Variant::AppStore << u"Kairu"_qs;
    QTest::newRow("direct") << AppConstant::Variant::Direct << u"Kairu Direct"_qs;
    QTest::newRow("unknown") << AppConstant::Variant::Unknown << u"Unknown"_qs;
}

void TestSettingView::footerPerEdition()
{
    QFETCH(AppConstant::Variant, edition);
    QFETCH(QString, name);
    // Made alone, without app or window, since edition and version are all it is given here.
    const SettingSidebarFooter footer(edition, u"v3.10.0-beta"_qs);
    QCOMPARE(footer.name()->text(), name);
    // As the build writes it.
    QCOMPARE(footer.version()->text(), u"v3.10.0-beta"_qs);
}

void TestSettingView::screenshots()
{
    build();
    // One window serves all pages, and each is opened by navigating afresh. The first entry has no
    // page and is saved as "settings-none".
    for (const std::optional<PreferenceMenu>& page :
         {std::optional<PreferenceMenu>(), std::optional(PreferenceMenu::BackgroundSound),
          std::optional(PreferenceMenu::Profile), std::optional(PreferenceMenu::General),
          std::optional(PreferenceMenu::MenubarAndDock), std::optional(PreferenceMenu::Window)}) {
        appState().navigateToActiveMenu(MainMenuSelector::Settings(page));
        settle();
        QVERIFY(screen());
        saveScreenshots(*m_window, u"settings-"_qs + (page ? toString(*page) : u"none"_qs));
    }
}

// Sets up the screen, then the application and then its translations, as each step has to be in
// place before the tests build a window.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingView test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingview.moc"
