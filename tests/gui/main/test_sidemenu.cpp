/*
 * Tests the vertical menu rail: which entries it lists, where they stand, which one is lit, and
 * how clicks and Ctrl shortcuts change the page. A MenuFixture holds the app state and counts
 * navigations, and RailWindow puts a rail built on it at the window's left edge. A test changes
 * the state or sends input, lets posted updates run with ui::flush() where entries have to be
 * rebuilt or redrawn, and then compares the active menu or the pixels. The settings entry stands
 * apart from the others and keeps working while they are blocked.
 */
#include "MenuFixture.h"

#include "app/model/Localization.h"
#include "gui/main/MainMenuContainer.h"
#include "gui/main/MainMenuItem.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace kairu;
using ui::Appearance;
using M = MainMenuSelector;

// Lets a SessionState travel through QVariant as a column of test data. The macro specializes a
// template of Qt's, so it stands outside any namespace.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Reads the ids in the order of menuItems(). The settings entry is not in that list and is checked
// through settingItem().
QStringList shownIds(const MainMenuContainer& rail)
{
    QStringList ids;
    for (const MainMenuItem* item : rail.menuItems())
        ids << item->model().menu.id();
    return ids;
}

// A window with the rail along its leading edge, as the root view places it.
struct RailWindow
{
    explicit RailWindow(test::MenuFixture& f, QSize size = {400, 420})
    {
        window.resize(size);
        auto* row = new QHBoxLayout(&window);
        // Layouts have margins by default. Without this the rail would not begin at the window's
        // corner, and the positions in layout() would be off.
        row->setContentsMargins(0, 0, 0, 0);
        rail = new MainMenuContainer(f.environment(), &window);
        row->addWidget(rail);
        row->addStretch(1);
    }

    QWidget window;
    // Owned by the window, its parent, and deleted with it.
    MainMenuContainer* rail;
};

} // namespace

class TestSideMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void followsTheTutorials();
    void layout();
    void commaMatchesTheClick();
    void activeEntry_data();
    void activeEntry();
    void clickOnThePageShownDoesNothing();
    void shortcuts_data();
    void shortcuts();
    void entriesTakeNoFocus();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestSideMenu::followsTheTutorials()
{
    test::MenuFixture f;
    RailWindow w(f);
    QCOMPARE(shownIds(*w.rail), (QStringList{"$session", "$report", "$account", "$tutorial"}));
    f.appState().setCompletedAllTutorials2(true);
    // The change of state reaches the rail through a posted update, so the list is read after the
    // flush.
    ui::flush();
    QCOMPARE(shownIds(*w.rail), (QStringList{"$session", "$report", "$account"}));
    QCOMPARE(w.rail->settingItem()->model().menu, M::Settings(PreferenceMenu::General));
}

void TestSideMenu::layout()
{
    test::MenuFixture f;
    RailWindow w(f);
    QVERIFY(test::showActive(w.window));
    const QRectF rail = w.rail->railRect();
    // The card begins 5 from the left, is 48 wide and stops 5 short of the window's bottom: in a
    // window 420 high it covers y from 0 to 415.
    QCOMPARE(rail, QRectF(5, 0, 48, w.window.height() - 5));
    const QList<MainMenuItem*>& items = w.rail->menuItems();
    QCOMPARE(items.first()->mapTo(&w.window, QPoint()), QPoint(5, 80));
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i)->size(), QSize(48, 48));
        // The entries follow each other without a gap, at 80, 128, 176 and 224.
        QCOMPARE(items.at(i)->y(), 80 + 48 * int(i));
    }
    // The settings entry ends 40 points above the rail's bottom, which is 5 above the window's.
    const QRect settings(w.rail->settingItem()->mapTo(&w.window, QPoint()), w.rail->settingItem()->size());
    // At a height of 420 the entry begins at 420 - 5 - 40 - 48 = 327.
    QCOMPARE(settings, QRect(5, w.window.height() - 5 - 40 - 48, 48, 48));
    // A one-point ring of the border colour round the card; the window's own background outside.
    const QImage image = grabView(w.window, Appearance::dark);
    const int middle = w.window.height() / 2;
    // Columns 5 and 52 are the first and last of the 48 wide rail, and row height - 6 is its last
    // one. Each of them has to show the ring, and the pixel next to it on the inside the card.
    QCOMPARE(checkPixels(image,
                         {{"ring", QPoint(5, middle), DSBorder().resolved(true)},
                          {"card", QPoint(6, middle), DSCard().resolved(true)},
                          {"ring, trailing", QPoint(52, middle), DSBorder().resolved(true)},
                          {"card, bottom", QPoint(28, w.window.height() - 7), DSCard().resolved(true)},
                          {"ring, bottom", QPoint(28, w.window.height() - 6), DSBorder().resolved(true)}},
                         2),
             QString());
    QVERIFY(findColor(image, QRect(0, middle, 5, 1), DSBorder().resolved(true), 2) == std::nullopt);
}

// Ctrl+comma opens what a click on the settings entry opens.
void TestSideMenu::commaMatchesTheClick()
{
    test::MenuFixture f;
    RailWindow w(f);
    QVERIFY(test::showActive(w.window));
    test::pressCommand(w.window, Qt::Key_Comma);
    const MainMenuSelector byKey = f.appState().activeMenu();
    // Back to the timer first, as a click on the entry of the page already shown would not
    // navigate. This step counts too, hence the three navigations at the end.
    f.appState().navigateToActiveMenu(M::Main());
    test::click(w.rail->settingItem());
    QCOMPARE(f.appState().activeMenu(), byKey);
    QCOMPARE(byKey, M::Settings(PreferenceMenu::General));
    QCOMPARE(f.navigations(), 3);
}

void TestSideMenu::activeEntry_data()
{
    QTest::addColumn<MainMenuSelector>("page");
    QTest::addColumn<int>("lit"); // -1: none
    QTest::addColumn<bool>("settingsLit");
    QTest::newRow("timer") << M::Main() << 0 << false;
    QTest::newRow("analytics") << M::Analytics() << 1 << false;
    // An entry of the rail is matched by its whole selector, date range included, so analytics
    // narrowed to a week lights none of them.
    QTest::newRow("analytics of a week: dark") << M::Analytics(AnalyticsDateRange::weekly()) << -1 << false;
    // The settings entry leads to the General page but is lit for the other settings pages as
    // well.
    QTest::newRow("another settings page") << M::Settings(PreferenceMenu::Calendar) << -1 << true;
}

void TestSideMenu::activeEntry()
{
    QFETCH(MainMenuSelector, page);
    QFETCH(int, lit);
    QFETCH(bool, settingsLit);
    test::MenuFixture f;
    RailWindow w(f);
    w.window.show();
    f.appState().navigateToActiveMenu(page);
    // Here the entries take over the new active page; their dots are read after it.
    ui::flush();
    const QList<MainMenuItem*>& items = w.rail->menuItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        QCOMPARE(test::showsDot(*items.at(i)), i == lit);
    QCOMPARE(test::showsDot(*w.rail->settingItem()), settingsLit);
}

void TestSideMenu::clickOnThePageShownDoesNothing()
{
    test::MenuFixture f;
    RailWindow w(f);
    QVERIFY(test::showActive(w.window));
    // The app starts on the timer, the first entry, so this click must leave the navigation count
    // at 0.
    test::click(w.rail->menuItems().first());
    QCOMPARE(f.navigations(), 0);
    test::click(w.rail->menuItems().at(2));
    QCOMPARE(f.appState().activeMenu(), M::Account());
    QCOMPARE(f.navigations(), 1);
}

// The number is the entry's place in the rail, counted from 1. The rail has four entries while the
// tutorials are open, so Ctrl+5 finds none and the page stays the timer.
void TestSideMenu::shortcuts_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<MainMenuSelector>("page"); // the timer when nothing happens
    QTest::newRow("Ctrl+2") << SessionState::idle << Qt::Key_2 << M::Analytics();
    QTest::newRow("Ctrl+4") << SessionState::session << Qt::Key_4 << M::Tutorial();
    QTest::newRow("Ctrl+5: nothing") << SessionState::idle << Qt::Key_5 << M::Main();
    QTest::newRow("Ctrl+comma") << SessionState::idle << Qt::Key_Comma
                                << M::Settings(PreferenceMenu::General);
    // Breathing blocks the numbered keys, while Ctrl+comma still works in it and during the
    // reflection.
    QTest::newRow("Ctrl+3 while breathing") << SessionState::breathe << Qt::Key_3 << M::Main();
    QTest::newRow("Ctrl+comma while breathing")
        << SessionState::breathe << Qt::Key_Comma << M::Settings(PreferenceMenu::General);
    QTest::newRow("Ctrl+comma during the reflection")
        << SessionState::session_reflect << Qt::Key_Comma << M::Settings(PreferenceMenu::General);
}

void TestSideMenu::shortcuts()
{
    QFETCH(SessionState, state);
    QFETCH(Qt::Key, key);
    QFETCH(MainMenuSelector, page);
    test::MenuFixture f;
    RailWindow w(f);
    QVERIFY(test::showActive(w.window));
    f.setState(state);
    test::pressCommand(w.window, key);
    QCOMPARE(f.appState().activeMenu(), page);
}

void TestSideMenu::entriesTakeNoFocus()
{
    test::MenuFixture f;
    RailWindow w(f);
    QVERIFY(test::showActive(w.window));
    f.setState(SessionState::breathe);
    // While navigation is off a click on an entry does nothing, and one on the settings entry still
    // navigates.
    test::click(w.rail->menuItems().at(1));
    QCOMPARE(f.appState().activeMenu(), M::Main());
    // Greyed, and the tooltip says why; the settings entry is not blocked.
    for (MainMenuItem* entry : w.rail->menuItems()) {
        QVERIFY(!entry->isEnabled());
        QCOMPARE(entry->toolTip(), localizedString(u"$menu_blocked_breathing"_qs));
    }
    QVERIFY(w.rail->settingItem()->isEnabled());
    QCOMPARE(w.rail->settingItem()->toolTip(), QString());
    test::click(w.rail->settingItem());
    QCOMPARE(f.appState().activeMenu(), M::Settings(PreferenceMenu::General));
    // The search finds the settings entry along with the others, so the focus rule is checked for
    // it too, right after it was clicked.
    for (QWidget* entry : w.rail->findChildren<MainMenuItem*>())
        QVERIFY(!entry->hasFocus() && entry->focusPolicy() == Qt::NoFocus);
    // The Ctrl+comma button is there but never seen nor clicked.
    QPushButton* hidden = w.rail->settingShortcut();
    // Qt does not fire the shortcut of a hidden widget, so the button has to count as visible.
    // Letting the mouse through keeps it from catching clicks meant for what lies beneath.
    QVERIFY(hidden->isVisible());
    QVERIFY(hidden->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
}

void TestSideMenu::screenshots()
{
    QFETCH(Appearance, appearance);
    test::MenuFixture f;
    f.appState().navigateToActiveMenu(M::Account());
    RailWindow w(f, {120, 420});
    ui::flush();
    // This image is taken before breathing starts, and the dot is looked for in it at the end, so
    // the greyed state does not affect that check.
    const QImage image = grabView(w.window, appearance);
    saveScreenshot(w.window, QStringLiteral("rail"));
    f.setState(SessionState::breathe);
    grabView(w.window, appearance);
    saveScreenshot(w.window, QStringLiteral("rail-blocked"));
    MainMenuItem* account = w.rail->menuItems().at(2);
    // The place of the dot comes from the same geometry function the entries' sizes are fed to,
    // and its centre is then mapped to the window. Index 2 is the account entry, the page chosen
    // above.
    const QRectF dot = menuEntryGeometry(account->size(), account->iconSide()).dot;
    QCOMPARE(checkPixels(image, {{"dot", account->mapTo(&w.window, dot.center().toPoint()),
                                  ui::color(f.theme.theme->activeColor(), &w.window)}}),
             QString());
}

QTEST_MAIN(TestSideMenu)
#include "test_sidemenu.moc"
