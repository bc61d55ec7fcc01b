/*
 * Exercises the floating list of page rows: its layout, clicks, shortcuts and blocked look. Except
 * for the tests of an empty list and of a leaving one, they go through FloatingWindow, which fills
 * the fixture's app state, marks the list open and then builds the view over that state. Clicks
 * and key presses are judged by what they leave there: the active page, the number of navigations
 * and the open flag. Each test makes its own fixture, so no page or flag carries over to the next.
 */
#include "MenuFixture.h"

#include "app/model/Localization.h"
#include "gui/design/Animations.h"
#include "gui/main/FloatingTabBarItems.h"
#include "platform/ui/TransitionSlot.h"

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;
using M = MainMenuSelector;

Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// The order matters, because shortcuts go by position and tests pick rows by index. Six rows are
// one more than the list has keys for.
const QList<M> sixRows{M::Scratchpad(), M::Tutorial(),  M::Account(),
                       M::Calendar(),   M::Analytics(), M::Settings(PreferenceMenu::Window)};

// The open list in a window of the modal panel's width.
struct FloatingWindow
{
    // The selectors have to be in the state before the list is built, since its size hint is read
    // straight afterwards. The fixture must outlive this object, so tests declare it first.
    explicit FloatingWindow(test::MenuFixture& f, const QList<M>& rows = sixRows)
    {
        f.appState().setTabBarItemSelectors(rows);
        f.appState().setShowFloatingTabBarItems(true);
        list = new FloatingTabBarItems(f.appState(), f.machine(), &window);
        // The height follows the rows: by the sums rowsLayout() checks, six rows give 24 + 6 * 44
        // + 24 = 312, which replaces the window's initial 100.
        window.resize(356, list->sizeHint().height());
        list->setGeometry(window.rect());
    }

    test::Host window{QSize(356, 100)};
    FloatingTabBarItems* list;
};

} // namespace

class TestFloatingTabBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void emptyListIsItsPadding();
    void rowsLayout();
    void clickOpensAndCloses();
    void sidePaddingTakesNoClick();
    void rowShortcuts_data();
    void rowShortcuts();
    void menuNavigationDisabled();
    void leavingListAnswersNoKey();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestFloatingTabBar::emptyListIsItsPadding()
{
    test::MenuFixture f;
    FloatingTabBarItems list(f.appState(), f.machine());
    QVERIFY(list.rows().isEmpty());
    // With no rows only the padding is left, 24 points on each side in both directions.
    QCOMPARE(list.sizeHint(), QSize(48, 48));
}

void TestFloatingTabBar::rowsLayout()
{
    test::MenuFixture f;
    FloatingWindow w(f, {M::Scratchpad(), M::Calendar()});
    w.window.show();
    QCOMPARE(w.list->rows().size(), 2);
    for (int i = 0; i < 2; ++i) {
        FloatingTabBarRow* row = w.list->rows().at(i);
        // The second row, for example, starts at 24 + 44 = 68 and is 308 points wide.
        QCOMPARE(row->geometry(), QRect(24, 24 + 44 * i, 356 - 48, 44));
        // The icon is centred in the row's height, (44 - 16) / 2 = 14. The title's left edge below
        // is 12 + 16 + 8 = 36, which leaves 308 - 12 - 36 = 260 points for it.
        QCOMPARE(row->iconRect(), QRectF(12, 14, 16, 16));
        // The title starts after the spacer's 8 points and runs to the side padding.
        QCOMPARE(row->titleRect(), QRectF(36, 0, 356 - 48 - 12 - 36, 44));
    }
    QCOMPARE(w.list->height(), 24 + 2 * 44 + 24);
}

void TestFloatingTabBar::clickOpensAndCloses()
{
    test::MenuFixture f;
    FloatingWindow w(f);
    QVERIFY(w.window.showExposed());
    test::click(w.list->rows().at(2));
    QCOMPARE(f.appState().activeMenu(), M::Account());
    QVERIFY(!f.appState().showFloatingTabBarItems());
    // The page already shown: no second switch, and the list closes again.
    f.appState().setShowFloatingTabBarItems(true);
    // The same row of the same list is clicked again, so the navigation count must stay at 1 while
    // the open flag still drops.
    test::click(w.list->rows().at(2));
    QCOMPARE(f.navigations(), 1);
    QVERIFY(!f.appState().showFloatingTabBarItems());
}

void TestFloatingTabBar::sidePaddingTakesNoClick()
{
    test::MenuFixture f;
    FloatingWindow w(f);
    QVERIFY(w.window.showExposed());
    FloatingTabBarRow* row = w.list->rows().first();
    // The row is 44 points high, so y = 22 is its middle. Both x positions lie 6 points inside an
    // edge, within the 12 points of side padding.
    test::click(row, QPoint(6, 22));
    test::click(row, QPoint(row->width() - 6, 22));
    QCOMPARE(f.navigations(), 0);
    // A click on the padding must not even close the list, which is why the same open list can be
    // clicked once more below.
    QVERIFY(f.appState().showFloatingTabBarItems());
    // The gap between icon and title counts.
    test::click(row, QPoint(32, 22));
    QCOMPARE(f.appState().activeMenu(), M::Scratchpad());
}

void TestFloatingTabBar::rowShortcuts_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("more");
    QTest::addColumn<M>("page"); // the timer when nothing happens
    QTest::newRow("Ctrl+7") << Qt::Key_7 << Qt::KeyboardModifiers() << M::Scratchpad();
    QTest::newRow("Ctrl+9") << Qt::Key_9 << Qt::KeyboardModifiers() << M::Account();
    // After 9 the keys go on in character order: colon, semicolon, less-than. Row index 3
    // therefore answers colon, which also needs Shift here.
    QTest::newRow("Ctrl+colon") << Qt::Key_Colon << Qt::KeyboardModifiers(Qt::ShiftModifier) << M::Calendar();
    QTest::newRow("Ctrl+semicolon") << Qt::Key_Semicolon << Qt::KeyboardModifiers() << M::Analytics();
    // The sixth row would follow with "<", which is Ctrl+Shift+comma elsewhere.
    QTest::newRow("Ctrl+less: no sixth")
        << Qt::Key_Less << Qt::KeyboardModifiers(Qt::ShiftModifier) << M::Main();
    QTest::newRow("Ctrl+6: not the list's") << Qt::Key_6 << Qt::KeyboardModifiers() << M::Main();
}

void TestFloatingTabBar::rowShortcuts()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, more);
    QFETCH(M, page);
    test::MenuFixture f;
    FloatingWindow w(f);
    // Shortcuts reach only an active window, so being exposed is not enough here.
    QVERIFY(test::showActive(w.window));
    test::pressCommand(w.window, key, more);
    QCOMPARE(f.appState().activeMenu(), page);
    // The list closes exactly when a page was opened. Rows that expect M::Main() stand for a key
    // without effect, so there the list must still be open.
    QCOMPARE(f.appState().showFloatingTabBarItems(), page == M::Main());
}

void TestFloatingTabBar::menuNavigationDisabled()
{
    test::MenuFixture f;
    FloatingWindow w(f);
    QVERIFY(test::showActive(w.window));
    // The state changes after the list was built, so the existing rows have to follow it.
    f.setState(SessionState::session_reflect);
    test::pressCommand(w.window, Qt::Key_7);
    test::click(w.list->rows().at(1));
    QCOMPARE(f.navigations(), 0);
    QVERIFY(f.appState().showFloatingTabBarItems());
    for (FloatingTabBarRow* row : w.list->rows())
        QCOMPARE(row->toolTip(), localizedString(u"$menu_blocked_reflection"_qs));
    // Greyed: the title no longer has the text colour.
    const QImage blocked = grabView(w.window, Appearance::light);
    FloatingTabBarRow* first = w.list->rows().first();
    // This band lies inside the title's rectangle, which starts at x = 36, so the icon's colour
    // cannot affect the search.
    const QRect title(first->mapTo(&w.window, QPoint(36, 10)), QSize(60, 24));
    QVERIFY(!findColor(blocked, title, ui::color(DSBlack(), &w.window), 40));
    saveScreenshot(w.window, QStringLiteral("floating-blocked"));
    grabView(w.window, Appearance::dark);
    saveScreenshot(w.window, QStringLiteral("floating-blocked"));
    // Back at rest the same rows must lose the tooltip and answer again, which shows that blocking
    // did not remove their shortcuts for good.
    f.setState(SessionState::rest);
    QCOMPARE(first->toolTip(), QString());
    test::pressCommand(w.window, Qt::Key_8);
    QCOMPARE(f.appState().activeMenu(), M::Tutorial());
}

// A list on its way out shows only its picture: its keys are gone at once.
void TestFloatingTabBar::leavingListAnswersNoKey()
{
    test::MenuFixture f;
    f.appState().setTabBarItemSelectors(QList<M>{M::Scratchpad(), M::Calendar()});
    test::Host window(QSize(356, 160));
    // The slot builds the list through the callback given to setContent(). That callback holds the
    // fixture by reference, so the fixture is declared before the window and destroyed after it.
    auto* slot = new ui::TransitionSlot(f.time.animator, &window);
    slot->setGeometry(window.rect());
    slot->setTransition(fadeTransition(0.2, 0.2));
    slot->setContent({QStringLiteral("list"),
                      [&] { return std::make_unique<FloatingTabBarItems>(f.appState(), f.machine()); },
                      {},
                      {}});
    QVERIFY(test::showActive(window));
    test::pressCommand(window, Qt::Key_8);
    QCOMPARE(f.appState().activeMenu(), M::Calendar());
    slot->clear();
    QVERIFY(!slot->leaving().isEmpty());
    // The clock has not moved since clear(), so the list is still fading out. Had its first row
    // answered, this key would have raised the count to 2.
    test::pressCommand(window, Qt::Key_7);
    QCOMPARE(f.navigations(), 1);
    // One second is well past the 0.2 second fade, so the leaving picture must be gone.
    f.time.scheduler.advance(1s);
    QVERIFY(slot->leaving().isEmpty());
}

void TestFloatingTabBar::screenshots()
{
    QFETCH(Appearance, appearance);
    test::MenuFixture f;
    FloatingWindow w(f, {M::Scratchpad(), M::Calendar(), M::Settings(PreferenceMenu::General)});
    const QImage image = grabView(w.window, appearance);
    saveScreenshot(w.window, QStringLiteral("floating"));
    // Icon and title in the text colour; no row drawn as the active one.
    FloatingTabBarRow* row = w.list->rows().first();
    const QColor text = ui::color(DSBlack(), &w.window);
    // The two search areas are the icon's rectangle and a band inside the title, both given in row
    // coordinates and mapped to the window.
    QVERIFY(findColor(image, QRect(row->mapTo(&w.window, QPoint(12, 14)), QSize(16, 16)), text, 40));
    QVERIFY(findColor(image, QRect(row->mapTo(&w.window, QPoint(36, 10)), QSize(60, 24)), text, 40));
}

QTEST_MAIN(TestFloatingTabBar)
#include "test_floatingtabbar.moc"
