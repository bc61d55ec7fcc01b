/*
 * Checks how the tab bar, the side menu, the floating overflow list and the page selector build
 * their entries, mark the active one and react to clicks. A "_data" slot fills a table and the
 * slot of the same name without the suffix runs once per row, fetching its cells by column name
 * and type. The click tests act on the AppState of a fixture that is built anew for each run. They
 * then read the outcome from that state, from the signals it emitted and from the fixture's call
 * log, which shows how often a navigation really took place.
 */
#include "app/engine/SessionState.h"
#include "app/main/ActivityMenu.h"
#include "app/main/SideMenu.h"
#include "app/main/TabBarMenu.h"
#include "app/main/iOSMenuSelectorModel.h"
#include "app/settings/AppStateFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using Variant = iOSMenuSelectorModel::Variant;
using M = MainMenuSelector;

// The test tables pass their cells through Qt's meta-type system, so the types used as columns are
// registered here. The macro specialises a Qt template and therefore has to stand at global scope.
Q_DECLARE_METATYPE(kairu::MainMenuSelector)
Q_DECLARE_METATYPE(kairu::iOSMenuSelectorModel::Variant)
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Comparing ids instead of selectors makes a failed comparison print readable names. The order is
// kept, so the tests check the sequence too.
QStringList ids(const QList<MainMenuSelector>& menus)
{
    QStringList out;
    for (const MainMenuSelector& menu : menus)
        out << menu.id();
    return out;
}

// The destinations named by their ids, in order: "$session" is the timer, "$preferences:General" a settings
// page, "$preferences:" the settings without one.
QList<MainMenuSelector> menusOf(int count)
{
    // The order matters to the overflow tests. With a count of 7, the entries after the fifth are
    // Settings and Scratchpad, hence the expected "$preferences:" and "$notes". The count must lie
    // between 0 and 9, the size of the pool.
    const QList<MainMenuSelector> pool{M::Main(),       M::Calendar(), M::Analytics(),
                                       M::Account(),    M::Tutorial(), M::Settings(),
                                       M::Scratchpad(), M::More(),     M::Settings(PreferenceMenu::Window)};
    return pool.first(count);
}

} // namespace

// QTest calls init() before and cleanup() after each row, so a page opened or a list shown by one
// row is not seen by the next.
class TestMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Cleared before the state is built, so that make() does not start from what an earlier
        // test stored.
        test::AppStateFixture::clearDefaults();
        state = std::make_unique<test::AppStateFixture>();
        state->make();
    }
    void cleanup() { state.reset(); }

    void tabBarList_data();
    void tabBarList();
    void sideMenuList_data();
    void sideMenuList();
    void fiveButtonsAndMore_data();
    void fiveButtonsAndMore();
    void activeEntry_data();
    void activeEntry();
    void tabBarClickNavigatesOnceAndClosesTheFloatingList_data();
    void tabBarClickNavigatesOnceAndClosesTheFloatingList();
    void moreOpensTheOverflow();
    void floatingRows_data();
    void floatingRows();
    void floatingRowClickClosesTheList();
    void floatingShortcutCharacters_data();
    void floatingShortcutCharacters();
    void selectorItems_data();
    void selectorItems();
    void selectorActiveEntry_data();
    void selectorActiveEntry();
    void selectorClick_data();
    void selectorClick();
    void menuNavigationBySessionState_data();
    void menuNavigationBySessionState();

private:
    AppState& appState() { return *state->appState; }
    int navigations() const
    {
        // Counts the log entries with the "pagination:" prefix and passes over the others. The
        // count tells one navigation from two to the same page, which a look at activeMenu() could
        // not.
        int count = 0;
        for (const QString& call : state->log.calls)
            count += call.startsWith(QLatin1String("pagination:")) ? 1 : 0;
        return count;
    }

    std::unique_ptr<test::AppStateFixture> state;
};

void TestMenus::tabBarList_data()
{
    QTest::addColumn<bool>("completedTutorials");
    QTest::addColumn<QStringList>("expected");
    // Settings opens on General at every window width: its page pane is never left empty.
    QTest::newRow("tutorials open") << false << QStringList{"$session", "$calendar", "$report",
                                                            "$account", "$tutorial", "$preferences:General"};
    // Finishing the tutorials takes out "$tutorial" alone: six entries become five and the rest
    // keep their order.
    QTest::newRow("tutorials done") << true
                                    << QStringList{"$session", "$calendar", "$report", "$account",
                                                   "$preferences:General"};
}

void TestMenus::tabBarList()
{
    QFETCH(bool, completedTutorials);
    QFETCH(QStringList, expected);
    const QList<MainMenuSelector> items = tabBarItems(completedTutorials);
    QCOMPARE(ids(items), expected);
    // Neither list is long enough for a More button.
    QCOMPARE(tabBarButtons(items).buttons, items);
    QVERIFY(!tabBarButtons(items).hasMore());
}

void TestMenus::sideMenuList_data()
{
    QTest::addColumn<bool>("completedTutorials");
    QTest::addColumn<QStringList>("expected");
    // The rail has neither the calendar nor a settings entry in its list. Settings is reached
    // through settingsMenuDestination(), which the test checks on its own.
    QTest::newRow("tutorials open") << false << QStringList{"$session", "$report", "$account", "$tutorial"};
    QTest::newRow("tutorials done") << true << QStringList{"$session", "$report", "$account"};
}

void TestMenus::sideMenuList()
{
    QFETCH(bool, completedTutorials);
    QFETCH(QStringList, expected);
    QCOMPARE(ids(sideMenuItems(completedTutorials)), expected);
    QCOMPARE(settingsMenuDestination().id(), QStringLiteral("$preferences:General"));
}

void TestMenus::fiveButtonsAndMore_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("overflow");
    QTest::newRow("empty") << 0 << 0 << QStringList{};
    QTest::newRow("five") << 5 << 5 << QStringList{};
    // Six is the largest count without an overflow. A seventh entry takes away two buttons at
    // once: 7 entries give 5 buttons and 2 in the overflow, so the overflow does not begin with a
    // single entry.
    QTest::newRow("six") << 6 << 6 << QStringList{};
    QTest::newRow("seven") << 7 << 5 << QStringList{"$preferences:", "$notes"};
    // M::More() in the pool is an ordinary entry to the split and lands in the overflow like its
    // neighbours.
    QTest::newRow("nine") << 9 << 5 << QStringList{"$preferences:", "$notes", "$more", "$preferences:Window"};
}

void TestMenus::fiveButtonsAndMore()
{
    QFETCH(int, count);
    QFETCH(int, buttons);
    QFETCH(QStringList, overflow);
    const TabBarButtons split = tabBarButtons(menusOf(count));
    // The buttons are the leading entries of the same pool, so the shorter list from menusOf() is
    // the expected value. For 9 entries that is menusOf(5).
    QCOMPARE(split.buttons, menusOf(buttons));
    QCOMPARE(ids(split.overflow), overflow);
    QCOMPARE(split.hasMore(), !overflow.isEmpty());
}

// Three tests of activity are compared on the same pair of pages. The tab bar matches the kind of
// page, the rail matches the exact page, and the rail's settings entry looks at the open page
// alone.
void TestMenus::activeEntry_data()
{
    QTest::addColumn<MainMenuSelector>("item");
    QTest::addColumn<MainMenuSelector>("activeMenu");
    QTest::addColumn<bool>("tabBar");
    QTest::addColumn<bool>("rail");
    QTest::addColumn<bool>("railSettings"); // the rail's settings entry
    QTest::newRow("timer on the timer") << M::Main() << M::Main() << true << true << false;
    QTest::newRow("timer on the calendar") << M::Main() << M::Calendar() << false << false << false;
    // The week in the open page does not matter to the tab bar but keeps the rail's entry unlit,
    // since Analytics() and its weekly form are different selectors.
    QTest::newRow("analytics on a week")
        << M::Analytics() << M::Analytics(AnalyticsDateRange::weekly()) << true << false << false;
    QTest::newRow("analytics on analytics") << M::Analytics() << M::Analytics() << true << true << false;
    // General against Window: the tab bar is lit, the exact comparison is not, and the rail's
    // settings entry is lit because some settings page is open.
    QTest::newRow("settings on another page") << M::Settings(PreferenceMenu::General)
                                              << M::Settings(PreferenceMenu::Window) << true << false << true;
    QTest::newRow("settings on no page")
        << M::Settings(PreferenceMenu::General) << M::Settings() << true << false << true;
    QTest::newRow("settings on its page") << M::Settings(PreferenceMenu::General)
                                          << M::Settings(PreferenceMenu::General) << true << true << true;
}

void TestMenus::activeEntry()
{
    QFETCH(MainMenuSelector, item);
    QFETCH(MainMenuSelector, activeMenu);
    QFETCH(bool, tabBar);
    QFETCH(bool, rail);
    QFETCH(bool, railSettings);
    QCOMPARE(isTabBarItemActive(item, activeMenu), tabBar);
    QCOMPARE(isSideMenuItemActive(item, activeMenu), rail);
    QCOMPARE(isSideMenuSettingsActive(activeMenu), railSettings);
}

void TestMenus::tabBarClickNavigatesOnceAndClosesTheFloatingList_data()
{
    QTest::addColumn<MainMenuSelector>("clicked");
    QTest::addColumn<bool>("withCallback");
    QTest::addColumn<int>("navigations");
    QTest::newRow("another page") << M::Calendar() << true << 1;
    QTest::newRow("another page, no callback") << M::Account() << false << 1;
    // The state starts on the timer, so clicking it navigates nowhere. The callback and the
    // closing of the list are still expected.
    QTest::newRow("the page shown") << M::Main() << true << 0;
}

void TestMenus::tabBarClickNavigatesOnceAndClosesTheFloatingList()
{
    QFETCH(MainMenuSelector, clicked);
    QFETCH(bool, withCallback);
    QFETCH(int, navigations);
    // Opened first, because closing a list that is already closed would give no change signal to
    // record.
    appState().setShowFloatingTabBarItems(true);
    QStringList order;
    // Both signals and the callback append to one list, so the test sees their order and a doubled
    // signal as well.
    connect(&appState(), &AppState::activeMenuChanged, this, [&] { order << "navigate"; });
    connect(&appState(), &AppState::showFloatingTabBarItemsChanged, this, [&] { order << "close"; });
    // Stays an empty function in the row without a callback; clickTabBarItem() has to cope with
    // that.
    std::function<void()> callback;
    if (withCallback)
        callback = [&] { order << "callback"; };
    clickTabBarItem(appState(), clicked, callback);
    QCOMPARE(appState().activeMenu(), clicked);
    // The fetched number hides the member function of the same name, so the call needs "this->".
    QCOMPARE(this->navigations(), navigations);
    QVERIFY(!appState().showFloatingTabBarItems());
    // The callback comes first, then the navigation, then the closing. The row "another page"
    // expects callback, navigate, close; "the page shown" expects callback, close.
    QStringList expected;
    if (withCallback)
        expected << "callback";
    if (navigations)
        expected << "navigate";
    expected << "close";
    QCOMPARE(order, expected);
}

void TestMenus::moreOpensTheOverflow()
{
    // Eight entries leave five buttons and an overflow of Settings, Scratchpad and More, so at(1)
    // below is the scratchpad.
    const TabBarButtons split = tabBarButtons(menusOf(8));
    clickTabBarMore(appState(), split.overflow);
    QVERIFY(appState().showFloatingTabBarItems());
    QCOMPARE(appState().tabBarItemSelectors(), std::optional(split.overflow));
    QCOMPARE(floatingTabBarRows(appState().tabBarItemSelectors()), split.overflow);
    // More counts as lit while the page on screen is one of the overflow's.
    QVERIFY(!appState().isMoreTabBarSelected());
    // Opens a page out of the overflow, which is what turns the More button from unlit to lit.
    clickFloatingTabBarRow(appState(), split.overflow.at(1));
    QVERIFY(appState().isMoreTabBarSelected());
}

void TestMenus::floatingRows_data()
{
    QTest::addColumn<std::optional<QList<MainMenuSelector>>>("selectors");
    QTest::addColumn<QStringList>("rows");
    // A missing list and an empty one are different values but both have to give no rows.
    QTest::newRow("absent") << std::optional<QList<MainMenuSelector>>() << QStringList{};
    QTest::newRow("empty") << std::optional(QList<MainMenuSelector>{}) << QStringList{};
    QTest::newRow("two") << std::optional(QList<MainMenuSelector>{M::Scratchpad(), M::Calendar()})
                         << QStringList{"$notes", "$calendar"};
}

void TestMenus::floatingRows()
{
    QFETCH(std::optional<QList<MainMenuSelector>>, selectors);
    QFETCH(QStringList, rows);
    QCOMPARE(ids(floatingTabBarRows(selectors)), rows);
}

void TestMenus::floatingRowClickClosesTheList()
{
    appState().setShowFloatingTabBarItems(true);
    // The page on screen: nothing to navigate, the list still closes.
    clickFloatingTabBarRow(appState(), M::Main());
    QCOMPARE(navigations(), 0);
    QVERIFY(!appState().showFloatingTabBarItems());
    // The click before closed the list, so it is opened again to show that a click which does
    // navigate closes it too.
    appState().setShowFloatingTabBarItems(true);
    clickFloatingTabBarRow(appState(), M::Scratchpad());
    // The log runs on through the whole test, so a total of 1 means the second click alone
    // navigated.
    QCOMPARE(navigations(), 1);
    QCOMPARE(appState().activeMenu(), M::Scratchpad());
    QVERIFY(!appState().showFloatingTabBarItems());
}

void TestMenus::floatingShortcutCharacters_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("character"); // empty: no shortcut
    QTest::newRow("first") << 0 << "7";
    QTest::newRow("third") << 2 << "9";
    // The characters continue by character code, not by number: "7" plus 3 is ":", the character
    // after "9", and "7" plus 4 is ";". Indexes outside 0 to 4 have no shortcut.
    QTest::newRow("fourth") << 3 << ":";
    QTest::newRow("fifth") << 4 << ";";
    QTest::newRow("sixth") << 5 << "";
    QTest::newRow("before the first") << -1 << "";
}

void TestMenus::floatingShortcutCharacters()
{
    QFETCH(int, index);
    QFETCH(QString, character);
    const std::optional<QChar> key = floatingRowShortcutCharacter(index);
    // A missing key becomes a null string, which Qt treats as equal to the empty string in the
    // table.
    QCOMPARE(key ? QString(*key) : QString(), character);
}

void TestMenus::selectorItems_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<bool>("doublePane");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("main, one pane") << Variant::Main << false << QStringList{"$session"};
    QTest::newRow("main, two panes") << Variant::Main << true << QStringList{"$session"};
    QTest::newRow("working, one pane") << Variant::Working << false << QStringList{"$session", "$notes"};
    // With two panes the working variant offers nothing, while the scratchpad variant offers
    // entries only then. The main and rest variants give the same list either way.
    QTest::newRow("working, two panes") << Variant::Working << true << QStringList{};
    QTest::newRow("rest, one pane") << Variant::Rest << false << QStringList{"$session"};
    QTest::newRow("rest, two panes") << Variant::Rest << true << QStringList{"$session"};
    QTest::newRow("scratchpad, one pane") << Variant::DoublepaneScratchpad << false << QStringList{};
    QTest::newRow("scratchpad, two panes")
        << Variant::DoublepaneScratchpad << true << QStringList{"$notes", "$calendar"};
}

void TestMenus::selectorItems()
{
    QFETCH(Variant, variant);
    QFETCH(bool, doublePane);
    QFETCH(QStringList, expected);
    ActivityMenu activity;
    const iOSMenuSelectorModel model(appState(), activity, variant, doublePane);
    QCOMPARE(ids(model.resolveItems()), expected);
    // A bar with one entry would offer no choice, so it is shown from two entries on. Of these
    // rows, "working, one pane" and "scratchpad, two panes" reach that.
    QCOMPARE(model.showsBar(), expected.size() >= 2);
}

void TestMenus::selectorActiveEntry_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<MainMenuSelector>("entry");
    QTest::addColumn<bool>("active");
    // The window shows the calendar, the working pane the scratchpad, the session pages the timer.
    QTest::newRow("working reads the session pages") << Variant::Working << M::Main() << true;
    QTest::newRow("rest reads the session pages") << Variant::Rest << M::Scratchpad() << false;
    QTest::newRow("main reads the window") << Variant::Main << M::Calendar() << true;
    QTest::newRow("main, another page") << Variant::Main << M::Main() << false;
    QTest::newRow("scratchpad reads the pane") << Variant::DoublepaneScratchpad << M::Scratchpad() << true;
    QTest::newRow("scratchpad, the window's page") << Variant::DoublepaneScratchpad << M::Calendar() << false;
}

void TestMenus::selectorActiveEntry()
{
    QFETCH(Variant, variant);
    QFETCH(MainMenuSelector, entry);
    QFETCH(bool, active);
    ActivityMenu activity;
    // The window and the pane are put on different pages, while the session pages stay on the
    // timer. An entry can then match only one of the three, which shows where a variant reads
    // from.
    appState().navigateToActiveMenu(M::Calendar());
    appState().setDoublePaneWorking(M::Scratchpad());
    const iOSMenuSelectorModel model(appState(), activity, variant, true);
    QCOMPARE(model.isActive(entry), active);
}

// The last three columns are the window's page, the pane's page and the session page after the
// click. A row changes at most one of them from its starting value, so a click that also wrote to
// a second place would fail.
void TestMenus::selectorClick_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<MainMenuSelector>("clicked");
    QTest::addColumn<MainMenuSelector>("activeMenu");
    QTest::addColumn<MainMenuSelector>("doublePaneWorking");
    QTest::addColumn<MainMenuSelector>("sessionPage");
    const M main = M::Main();
    const M pane = M::Scratchpad(); // where the working pane starts
    QTest::newRow("working writes the session pages")
        << Variant::Working << M::Scratchpad() << main << pane << M::Scratchpad();
    QTest::newRow("rest writes the session pages, any page")
        << Variant::Rest << M::Account() << main << pane << M::Account();
    QTest::newRow("main: the scratchpad is a page")
        << Variant::Main << M::Scratchpad() << M::Scratchpad() << pane << main;
    QTest::newRow("pane: the calendar goes into the pane")
        << Variant::DoublepaneScratchpad << M::Calendar() << main << M::Calendar() << main;
    QTest::newRow("pane: the account is a page")
        << Variant::DoublepaneScratchpad << M::Account() << M::Account() << pane << main;
    QTest::newRow("main: analytics drops the period")
        << Variant::Main << M::Analytics(AnalyticsDateRange::monthly()) << M::Analytics() << pane << main;
    QTest::newRow("main: settings do nothing")
        << Variant::Main << M::Settings(PreferenceMenu::Window) << main << pane << main;
}

void TestMenus::selectorClick()
{
    QFETCH(Variant, variant);
    QFETCH(MainMenuSelector, clicked);
    QFETCH(MainMenuSelector, activeMenu);
    QFETCH(MainMenuSelector, doublePaneWorking);
    QFETCH(MainMenuSelector, sessionPage);
    ActivityMenu activity;
    // Watches from before the click, so the count covers that click alone.
    QSignalSpy announced(&activity, &ActivityMenu::activeMenuChanged);
    const iOSMenuSelectorModel model(appState(), activity, variant, true);
    model.handleClickMenu(clicked);
    QCOMPARE(appState().activeMenu(), activeMenu);
    QCOMPARE(appState().doublePaneWorking(), doublePaneWorking);
    QCOMPARE(activity.activeMenu(), sessionPage);
    // The session pages announce a change exactly once when they are the target and stay silent
    // otherwise.
    const bool writesSessionPages = variant == Variant::Working || variant == Variant::Rest;
    QCOMPARE(announced.count(), writesSessionPages ? 1 : 0);
    // The window starts on the timer. A row that expects it there still must have logged no
    // navigation, and a row that expects another page must have logged just one.
    QCOMPARE(navigations(), activeMenu == M::Main() ? 0 : 1);
}

void TestMenus::menuNavigationBySessionState_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("running"); // what the entries carry as `isSession`
    using S = SessionState;
    // The two flags are independent. Breathing, reflecting and onboarding disable the menus
    // without running, a session runs with the menus enabled, and in the idle and reminder rows
    // neither holds.
    QTest::newRow("idle") << S::idle << false << false;
    QTest::newRow("breathe") << S::breathe << true << false;
    QTest::newRow("session") << S::session << false << true;
    QTest::newRow("paused") << S::session_paused << false << true;
    QTest::newRow("reflect") << S::session_reflect << true << false;
    QTest::newRow("rest end") << S::rest_end << false << true;
    QTest::newRow("onboarding") << S::onboarding << true << false;
    QTest::newRow("onboarding reminder") << S::onboarding_reminder << false << false;
}

void TestMenus::menuNavigationBySessionState()
{
    // Hides the fixture member of the same name; the two functions under test need the enum value
    // only.
    QFETCH(SessionState, state);
    QFETCH(bool, disabled);
    QFETCH(bool, running);
    QCOMPARE(disableMenuNavigation(state), disabled);
    QCOMPARE(isRunning(state), running);
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it for the meta-object code to be linked.
QTEST_MAIN(TestMenus)
#include "test_menus.moc"
