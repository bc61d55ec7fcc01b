/*
 * Tests the horizontal tab bar: its entries and their widths, the lit dot, clicks, numbered
 * shortcuts, blocking by the session's state, and the More button for destinations that do not
 * fit. Each test builds a MenuFixture with the app state and a bar on its environment, often
 * inside a TabBarWindow, then changes the state or sends input and reads the active menu, the
 * navigation count or the entries' models. Updates of the bar are posted, so a change of state is
 * followed by ui::flush() before the entries are read. Six destinations fit side by side; a
 * seventh leaves five and More.
 */
#include "MenuFixture.h"

#include "app/main/TabBarMenu.h"
#include "app/model/Localization.h"
#include "gui/main/TabBarItem.h"
#include "gui/main/TabBarMenuContainer.h"
#include "gui/main/TabBarView.h"

#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;
using M = MainMenuSelector;

// Makes SessionState usable as a column type in the data functions below.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

QStringList shownIds(const TabBarMenuContainer& bar)
{
    QStringList ids;
    for (const TabBarItem* item : bar.menuItems())
        ids << item->model().menu.id();
    return ids;
}

// A window of the main window's width with the tab bar along its bottom, as the root view places it.
struct TabBarWindow
{
    // Without params the bar chooses its destinations itself. A test can pass its own list, or a
    // callback for clicks, instead.
    explicit TabBarWindow(test::MenuFixture& f, TabBarMenuContainer::Params params = {})
    {
        window.resize(600, 120);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        bar = new TabBarMenuContainer(f.environment(), std::move(params), &window);
        // The height is set by hand here. The bar that tabBarView() makes comes with it, as
        // rootBarIs48High checks.
        bar->setFixedHeight(48);
        column->addWidget(bar);
    }

    QWidget window;
    TabBarMenuContainer* bar;
};

} // namespace

class TestTabBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void followsTheTutorialsAndTheWindowForm();
    void buttonsShareTheWidth();
    void activeDotFollowsThePage_data();
    void activeDotFollowsThePage();
    void clickNavigatesOnceAndClosesTheFloatingList();
    void numberedShortcuts_data();
    void numberedShortcuts();
    void menuNavigationDisabled_data();
    void menuNavigationDisabled();
    void moreOpensTheRest();
    void entriesTakeNoFocus();
    void rootBarIs48High();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestTabBar::followsTheTutorialsAndTheWindowForm()
{
    test::MenuFixture f;
    TabBarMenuContainer bar(f.environment());
    QCOMPARE(shownIds(bar), (QStringList{"$session", "$calendar", "$report", "$account", "$tutorial",
                                         "$preferences:General"}));
    // Six entries still fit, so there is no More button. Here the settings are an ordinary entry
    // at the end of the bar.
    QVERIFY(!bar.moreItem());
    f.appState().setCompletedAllTutorials2(true);
    ui::flush();
    QCOMPARE(shownIds(bar),
             (QStringList{"$session", "$calendar", "$report", "$account", "$preferences:General"}));
}

void TestTabBar::buttonsShareTheWidth()
{
    test::MenuFixture f;
    TabBarWindow w(f);
    QVERIFY(test::showActive(w.window));
    const QList<TabBarItem*>& items = w.bar->menuItems();
    QCOMPARE(items.size(), 6);
    for (TabBarItem* item : items) {
        // At a width of 600 the six entries get 100 each. One pixel of difference is allowed, as a
        // width need not divide evenly.
        QVERIFY2(std::abs(item->width() - items.first()->width()) <= 1,
                 qPrintable(QString::number(item->width())));
        QCOMPARE(item->height(), 48);
    }
    QCOMPARE(items.first()->x(), 0);
    // QRect::right() is the last column inside the rectangle, x + width - 1, so it equals the
    // bar's width less one when the entries reach the edge.
    QCOMPARE(items.last()->geometry().right(), w.bar->width() - 1);
    // The bar paints the app's background.
    QCOMPARE(checkPixels(grabView(*w.bar, Appearance::light),
                         {{"background", QPoint(2, 2), ui::color(DSBackground(), w.bar)}}),
             QString());
}

// An entry of the tab bar is lit for variants of its page as well: a week of analytics lights
// entry 2 and the window settings light entry 5. The scratchpad has no entry here, so nothing is
// lit.
void TestTabBar::activeDotFollowsThePage_data()
{
    QTest::addColumn<MainMenuSelector>("page");
    QTest::addColumn<int>("lit");
    QTest::newRow("timer") << M::Main() << 0;
    QTest::newRow("a week of analytics") << M::Analytics(AnalyticsDateRange::weekly()) << 2;
    QTest::newRow("the window settings") << M::Settings(PreferenceMenu::Window) << 5;
    QTest::newRow("the scratchpad: none") << M::Scratchpad() << -1;
}

void TestTabBar::activeDotFollowsThePage()
{
    QFETCH(MainMenuSelector, page);
    QFETCH(int, lit);
    test::MenuFixture f;
    TabBarWindow w(f);
    f.appState().navigateToActiveMenu(page);
    ui::flush();
    w.window.show();
    const QList<TabBarItem*>& items = w.bar->menuItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The flag in the model and the dot on screen are checked apart, so that an update that
        // stops at the model would show. A lit index of -1 matches no entry.
        QCOMPARE(items.at(i)->model().isActive, i == lit);
        QCOMPARE(test::showsDot(*items.at(i)), i == lit);
        QCOMPARE(items.at(i)->model().color, f.theme.theme->activeColor());
    }
}

void TestTabBar::clickNavigatesOnceAndClosesTheFloatingList()
{
    test::MenuFixture f;
    int itemClicks = 0;
    // The callback writes to a local variable, which is therefore declared before the window and
    // outlives the bar.
    TabBarWindow w(f, {.onItemClick = [&] { ++itemClicks; }});
    QVERIFY(test::showActive(w.window));
    TabBarItem* calendar = w.bar->menuItems().at(1);
    f.appState().setShowFloatingTabBarItems(true);
    test::click(calendar);
    QCOMPARE(f.appState().activeMenu(), M::Calendar());
    QCOMPARE(f.navigations(), 1);
    QVERIFY(!f.appState().showFloatingTabBarItems());
    // The page on screen: the callback runs and the list closes, but the window does not switch again.
    f.appState().setShowFloatingTabBarItems(true);
    test::click(calendar);
    QCOMPARE(f.navigations(), 1);
    // The callback ran for both clicks, though the second one did not navigate.
    QCOMPARE(itemClicks, 2);
    QVERIFY(!f.appState().showFloatingTabBarItems());
    QVERIFY(calendar->model().isActive);
}

void TestTabBar::numberedShortcuts_data()
{
    QTest::addColumn<bool>("completedTutorials");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<MainMenuSelector>("page"); // the timer when nothing happens
    QTest::newRow("Ctrl+2") << false << Qt::Key_2 << M::Calendar();
    QTest::newRow("Ctrl+4") << false << Qt::Key_4 << M::Account();
    QTest::newRow("Ctrl+5, tutorials open") << false << Qt::Key_5 << M::Tutorial();
    QTest::newRow("Ctrl+6, tutorials open") << false << Qt::Key_6 << M::Settings(PreferenceMenu::General);
    // With the tutorials gone, the settings move up from the sixth place to the fifth, and Ctrl+6
    // has no entry left.
    QTest::newRow("Ctrl+5, tutorials done") << true << Qt::Key_5 << M::Settings(PreferenceMenu::General);
    QTest::newRow("Ctrl+6, tutorials done") << true << Qt::Key_6 << M::Main();
    QTest::newRow("Ctrl+7") << false << Qt::Key_7 << M::Main();
}

void TestTabBar::numberedShortcuts()
{
    QFETCH(bool, completedTutorials);
    QFETCH(Qt::Key, key);
    QFETCH(MainMenuSelector, page);
    test::MenuFixture f;
    // Set before the bar is built, so it starts with the right entries and needs no flush.
    f.appState().setCompletedAllTutorials2(completedTutorials);
    TabBarWindow w(f);
    QVERIFY(test::showActive(w.window));
    test::pressCommand(w.window, key);
    QCOMPARE(f.appState().activeMenu(), page);
}

// Each row gives a state, whether the menu works in it, and the key of the text that explains why
// not. An empty key stands for no tooltip.
void TestTabBar::menuNavigationDisabled_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("navigates");
    QTest::addColumn<QString>("why"); // the entries' tooltip
    QTest::newRow("breathing") << SessionState::breathe << false << "$menu_blocked_breathing";
    QTest::newRow("reflection") << SessionState::session_reflect << false << "$menu_blocked_reflection";
    QTest::newRow("onboarding") << SessionState::onboarding << false << "$menu_blocked_onboarding";
    QTest::newRow("session") << SessionState::session << true << "";
}

void TestTabBar::menuNavigationDisabled()
{
    QFETCH(SessionState, state);
    QFETCH(bool, navigates);
    QFETCH(QString, why);
    test::MenuFixture f;
    // Seven destinations, one more than fit, so that the bar has a More button and the blocking
    // can be checked on it too.
    TabBarWindow w(f, {.destinations = [] {
                       return QList<M>{M::Main(),     M::Calendar(),   M::Analytics(), M::Account(),
                                       M::Tutorial(), M::Scratchpad(), M::More()};
                   }});
    QVERIFY(test::showActive(w.window));
    f.setState(state);
    // Entries that cannot act say so: greyed (drawn disabled) and why, in their tooltip.
    QList<MenuEntry*> entries(w.bar->menuItems().cbegin(), w.bar->menuItems().cend());
    entries << w.bar->moreItem();
    for (MenuEntry* entry : entries) {
        QCOMPARE(entry->isEnabled(), navigates);
        QCOMPARE(entry->toolTip(), why.isEmpty() ? QString() : localizedString(why));
    }
    test::click(w.bar->menuItems().at(3));
    QCOMPARE(f.appState().activeMenu(), navigates ? M::Account() : M::Main());
    test::pressCommand(w.window, Qt::Key_2);
    QCOMPARE(f.appState().activeMenu(), navigates ? M::Calendar() : M::Main());
    // More is the sixth button. Its key opens the floating list and does not change the page.
    test::pressCommand(w.window, Qt::Key_6);
    QCOMPARE(f.appState().showFloatingTabBarItems(), navigates);
    // Where the menu works, the click on Account and Ctrl+2 make two navigations; opening the list
    // adds none.
    QCOMPARE(f.navigations(), navigates ? 2 : 0);
    // The entries carry whether a session runs, though they do not draw it.
    QCOMPARE(w.bar->menuItems().first()->model().isSession, state == SessionState::session);
    // Once the state allows it again, the same key works.
    f.setState(SessionState::idle);
    QCOMPARE(w.bar->menuItems().first()->toolTip(), QString());
    // The bar stayed the same through the change of state, so this shows that the shortcuts were
    // blocked for a time and not taken away.
    test::pressCommand(w.window, Qt::Key_3);
    QCOMPARE(f.appState().activeMenu(), M::Analytics());
}

void TestTabBar::moreOpensTheRest()
{
    test::MenuFixture f;
    QList<M> destinations{M::Main(),    M::Calendar(), M::Analytics(),
                          M::Account(), M::Tutorial(), M::Settings()};
    // The function reads the local list by reference, so a destination added below is seen the
    // next time the bar asks.
    TabBarWindow w(f, {.destinations = [&] { return destinations; }});
    QVERIFY(test::showActive(w.window));
    QVERIFY(!w.bar->moreItem());
    destinations << M::Scratchpad();
    // A change of the local list notifies nobody, so the bar has to be told to bring itself up to
    // date.
    ui::scheduleSync(w.bar);
    // The rebuild, then the showing of the new buttons it posts.
    ui::flush();
    ui::flush();
    QVERIFY(w.bar->moreItem()->isVisible());
    // Five of the seven destinations keep their own button. The other two, the settings and the
    // scratchpad, go behind More, and opening it hands just these to the floating list.
    QCOMPARE(w.bar->menuItems().size(), 5);
    QVERIFY(w.bar->moreItem());
    QCOMPARE(w.bar->moreItem()->model().menu, M::More());
    test::pressCommand(w.window, Qt::Key_6);
    QVERIFY(f.appState().showFloatingTabBarItems());
    QCOMPARE(f.appState().tabBarItemSelectors(), std::optional(QList<M>{M::Settings(), M::Scratchpad()}));
    // The list is open, but the page is still the timer, which has its own button, so More is not
    // lit.
    QVERIFY(!w.bar->moreItem()->model().isActive);
    // More is lit while the page on screen is one of the rest.
    f.appState().navigateToActiveMenu(M::Scratchpad());
    ui::flush();
    QVERIFY(w.bar->moreItem()->model().isActive);
    QVERIFY(test::showsDot(*w.bar->moreItem()));
    saveScreenshot(w.window, QStringLiteral("more"));
}

void TestTabBar::entriesTakeNoFocus()
{
    test::MenuFixture f;
    TabBarWindow w(f);
    QVERIFY(test::showActive(w.window));
    for (TabBarItem* item : w.bar->menuItems()) {
        QCOMPARE(item->focusPolicy(), Qt::NoFocus);
        // The policy alone does not rule out that handling a click sets the focus, so each entry
        // is really clicked.
        test::click(item);
        QVERIFY(!item->hasFocus());
    }
}

void TestTabBar::rootBarIs48High()
{
    test::MenuFixture f;
    QWidget window;
    window.resize(500, 300);
    // No height is set in this test: the 48 has to come from tabBarView() itself, even in a window
    // 300 high.
    TabBarMenuContainer* bar = tabBarView(f.environment(), &window);
    auto* column = new QVBoxLayout(&window);
    column->addStretch(1);
    column->addWidget(bar);
    window.show();
    QCOMPARE(bar->height(), 48);
    QCOMPARE(bar->direction(), TabBarMenuContainer::Direction::Vertical);
    QCOMPARE(bar->menuItems().size(), 6);
}

void TestTabBar::screenshots()
{
    QFETCH(Appearance, appearance);
    test::MenuFixture f;
    f.appState().navigateToActiveMenu(M::Analytics(AnalyticsDateRange::monthly()));
    TabBarWindow w(f);
    // The window shrinks to the bar's own height, which leaves no empty space above it in the
    // picture. At 480 wide the six entries get 80 each.
    w.window.resize(480, 48);
    ui::flush();
    // Kept from before the entries are greyed: the dot is checked in this image at the end.
    const QImage image = grabView(w.window, appearance);
    saveScreenshot(w.window, QStringLiteral("tabbar"));
    // While breathing every entry is greyed.
    f.setState(SessionState::breathe);
    grabView(w.window, appearance);
    saveScreenshot(w.window, QStringLiteral("tabbar-blocked"));
    TabBarItem* analytics = w.bar->menuItems().at(2);
    const QRectF dot = menuEntryGeometry(analytics->size(), analytics->iconSide()).dot;
    // A month of analytics is on screen, so the dot has to appear under entry 2, in the active
    // colour of the theme. The spot is worked out from the entry's size and icon and mapped to the
    // window.
    QCOMPARE(checkPixels(image, {{"dot", analytics->mapTo(&w.window, dot.center().toPoint()),
                                  ui::color(f.theme.theme->activeColor(), &w.window)}}),
             QString());
}

QTEST_MAIN(TestTabBar)
#include "test_tabbar.moc"
