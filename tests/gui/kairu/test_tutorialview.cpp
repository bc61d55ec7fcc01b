/*
 * Checks the getting-started page inside the real main window: which steps are ticked, what its
 * guide and finish buttons do, and which controls elsewhere carry tutorial badges. A test calls
 * start() and then build(), changes the account, the session store or the app state, and reads the
 * result back through ticks(), railEntries() or badgedTips(). Links the app opens are caught by a
 * recorder instead of reaching a browser. The fixture's scheduler supplies the time, so delays
 * such as the one before the closing alert are checked to the millisecond.
 */
#include "AppFixture.h"
#include "RootViewWindow.h"
#include "app/account/AuthMachineService.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/TutorialViewModel.h"
#include "app/main/RootRouting.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "gui/design/Actionable.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/TutorialBadge.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/design/ViewFixtures.h"
#include "gui/growth/TutorialView.h"
#include "gui/main/ContentView.h"
#include "gui/main/IdleView.h"
#include "gui/main/MainMenuContainer.h"
#include "gui/main/MainMenuItem.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLineEdit>
#include <QScrollArea>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Qt Test keeps data columns in QVariant, so these enums have to be known as metatypes before they
// serve as columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kairu::AuthState)
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Stands in for the browser: what the app asked to open.
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    // In the order of opening, with repeats kept, so a link opened twice counts twice.
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to stay a slot with this name, because QDesktopServices calls it by the string "open".
    void open(const QUrl& url) { opened << url; }
};

// Serves both as the site the app is given and as the start of the link a test expects, so the two
// cannot drift apart.
const QString kWebsite = QStringLiteral("https://focus.example.org");

} // namespace

// The getting-started page in the main window, over the real account service, store and defaults of the
// test's temporary folders, on virtual time.
class TestTutorialView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // The handler points at m_links, so it is taken back before the test object and its recorder
    // go.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"https"_qs); }
    // Makes the fixture but does not start the app: start() has something to store first.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup();

    void newUserSeesNothingTicked();
    void accountTicksOnlyWhenSignedIn_data();
    void accountTicksOnlyWhenSignedIn();
    void firstSessionTicksAndDeletingUnticks();
    void calendarSwitchTicks();
    void guideOpensEachTime();
    void pageComesFromTheTutorialEntry();
    void finishingEndsTheChecklistForGood();
    void screensCarryTheirBadges_data();
    void screensCarryTheirBadges();
    void pendingMinimiseButtonOnlyOpensItsTip();
    void screenshots_data() { addAppearanceRows(); }
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    void start();
    // The main window, on the checklist page unless told otherwise.
    void build(bool checklist = true, int width = 1000);
    // Searches the window on each call, so it follows the page as it comes and goes, and gives
    // null when there is none.
    TutorialView* page() const { return m_window ? m_window->findChild<TutorialView*>() : nullptr; }
    QList<bool> ticks() const;
    // Needs a window: unlike page(), it does not check for one.
    MainMenuContainer* rail() const { return m_window->findChild<MainMenuContainer*>(); }
    QList<MainMenuSelector> railEntries() const;
    // The tips the window's controls carry with a badge on screen, by name, sorted.
    QStringList badgedTips() const;

    // Lives as long as the test object, across tests, which is why cleanup() empties its list.
    LinkRecorder m_links;
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
};

// The variable is set before the first fixture is made, so any app started by these tests finds
// it. From here on https links go to the recorder.
void TestTutorialView::initTestCase()
{
    initViewTests();
    qputenv("KAIRU_WEBSITE_URL", kWebsite.toUtf8());
    QDesktopServices::setUrlHandler(u"https"_qs, &m_links, "open");
}

// The window goes first, because its views work on the app inside the fixture.
void TestTutorialView::cleanup()
{
    m_window.reset();
    m_fixture.reset();
    m_links.opened.clear();
}

// The onboarding flag has to be stored before the app starts, so that it is there when the app
// first reads it.
void TestTutorialView::start()
{
    DefaultsRepositories::onboardingRepository()->save(true);
    m_fixture->start();
    m_fixture->settle();
}

// Advances a virtual second so that the change of page can finish, then checks that the checklist
// is really there. A failed check leaves only this helper, not the calling test.
void TestTutorialView::build(bool checklist, int width)
{
    m_window = showRootView(*m_fixture, width);
    QVERIFY(m_window);
    if (checklist)
        appState().navigateToActiveMenu(MainMenuSelector::Tutorial());
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY(!checklist || page());
}

// In page order: account, first session, calendar. It needs the checklist in the window, since
// page() is not checked for null.
QList<bool> TestTutorialView::ticks() const
{
    QList<bool> ticked;
    for (const KairuCheckmarkView* tick : page()->ticks())
        ticked << tick->isActive();
    return ticked;
}

// In the same order as menuItems(), so an index found here also fits there.
QList<MainMenuSelector> TestTutorialView::railEntries() const
{
    QList<MainMenuSelector> entries;
    for (const MainMenuItem* item : rail()->menuItems())
        entries << item->model().menu;
    return entries;
}

// Both the badge and its control have to be visible, so tips on hidden screens do not count. The
// names are sorted because findChildren() follows the widget tree, and expected lists have to be
// written in sorted order too.
QStringList TestTutorialView::badgedTips() const
{
    QStringList keys;
    for (const TutorialTooltip* tip : m_window->findChildren<TutorialTooltip*>()) {
        auto* control = qobject_cast<QWidget*>(tip->parent());
        if (tip->badge() && tip->badge()->isVisible() && control && control->isVisible())
            keys << toString(tip->key());
    }
    keys.sort();
    return keys;
}

void TestTutorialView::newUserSeesNothingTicked()
{
    start();
    build();
    QStringList ids;
    for (const SettingAnyItem* row : page()->itemRows())
        ids << row->objectName();
    QCOMPARE(ids, (QStringList{u"acc"_qs, u"firstSession"_qs, u"cal"_qs}));
    QCOMPARE(ticks(), (QList<bool>{false, false, false}));
    QVERIFY(page()->guideRow()->itemType() == SettingAnyItem::ItemType::ExternalLink);
    // The guide for the system the app runs on.
    QCOMPARE(TutorialView::guideTitle().arguments, QStringList{u"Linux"_qs});
    QVERIFY(page()->column()->width() <= TutorialView::maxColumnWidth);
}

void TestTutorialView::accountTicksOnlyWhenSignedIn_data()
{
    QTest::addColumn<AuthState>("state");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("signed out") << AuthState::loggedOut << false;
    QTest::newRow("signing in") << AuthState::loggedInTransition << false;
    QTest::newRow("expired") << AuthState::loggedInExpired << false;
    QTest::newRow("signed in") << AuthState::loggedIn << true;
}

// Only the loggedIn state ticks the account step. The tick is read straight after the state is
// set, with no flush, so the page has to follow at once. The other two steps must stay as they
// were.
void TestTutorialView::accountTicksOnlyWhenSignedIn()
{
    QFETCH(AuthState, state);
    QFETCH(bool, ticked);
    start();
    build();
    // From signed in, so every row is a change the page has to follow.
    app().authMachineService().setState(accountIn(AuthState::loggedIn));
    QCOMPARE(ticks().first(), true);
    app().authMachineService().setState(accountIn(state));
    QCOMPARE(ticks(), (QList<bool>{ticked, false, false}));
}

// Stores a five-minute break and a 25-minute focus session: 1800 - 300 = 1500 seconds.
void TestTutorialView::firstSessionTicksAndDeletingUnticks()
{
    start();
    build();
    const QDateTime now = m_fixture->clock->now();
    // A break alone is no session.
    QVERIFY(app().sessionTaskCommandService().addSession({.name = u"Rest"_qs,
                                                          .startDate = now.addSecs(-3600),
                                                          .endDate = now.addSecs(-3300),
                                                          .type = SessionTaskType::rest}));
    QVERIFY(app().sessionTaskCommandService().addSession({.name = u"Write"_qs,
                                                          .startDate = now.addSecs(-1800),
                                                          .endDate = now.addSecs(-300),
                                                          .type = SessionTaskType::fullFocus}));
    // The page learns of stored sessions with a delay, so this waits and tries again instead of
    // comparing once.
    QTRY_COMPARE(ticks(), (QList<bool>{false, true, false}));
    const auto last = app().sessionTaskQueryService().getLastSession();
    QVERIFY(last);
    // The last session is the focus one. Deleting it leaves the break in the store, so the lost
    // tick also proves that a break does not count.
    QVERIFY(app().sessionTaskCommandService().deleteSession(last->id));
    QTRY_COMPARE(ticks(), (QList<bool>{false, false, false}));
}

// Goes both ways, because the tick mirrors the setting and is not a record that it was once
// switched on.
void TestTutorialView::calendarSwitchTicks()
{
    start();
    build();
    appState().setShowUserCalendar(true);
    QCOMPARE(ticks(), (QList<bool>{false, false, true}));
    appState().setShowUserCalendar(false);
    QCOMPARE(ticks(), (QList<bool>{false, false, false}));
}

// The stored state keeps a single "setup" entry however often the guide is opened, while the usage
// trace and the links count both clicks.
void TestTutorialView::guideOpensEachTime()
{
    start();
    build();
    for (int i = 0; i < 2; ++i) {
        SettingAnyItem* guide = page()->guideRow();
        QTest::mouseClick(guide, Qt::LeftButton, {}, guide->lineRect().center());
        ui::flush();
    }
    QCOMPARE(appState().tutorialState2(), (TutorialState{{u"setup"_qs, true}}));
    QCOMPARE(m_fixture->trace.count(u"usage:OpenGettingStartedGuide"_qs), 2);
    const QUrl guide(kWebsite + u'/' + TutorialViewModel::guidePath);
    QCOMPARE(m_links.opened, (QList<QUrl>{guide, guide}));
}

// Leaves the page, then comes back by clicking its entry in the rail.
void TestTutorialView::pageComesFromTheTutorialEntry()
{
    start();
    build();
    appState().navigateToActiveMenu(MainMenuSelector::Main());
    m_fixture->scheduler->advance(1s);
    // Accepts a page that is gone as well as one that is only hidden.
    QTRY_VERIFY(!page() || !page()->isVisible());
    const QList<MainMenuSelector> entries = railEntries();
    const auto at = entries.indexOf(MainMenuSelector::Tutorial());
    // Guards the lookup below, since indexOf() gives -1 when the entry is missing.
    QVERIFY(at >= 0);
    MainMenuItem* entry = rail()->menuItems().at(at);
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY(appState().activeMenu() == MainMenuSelector::Tutorial());
    QTRY_VERIFY(page() && page()->isVisible());
}

void TestTutorialView::finishingEndsTheChecklistForGood()
{
    start();
    build();
    SettingButton* finish = page()->finishButton();
    QTest::mouseClick(finish, Qt::LeftButton, {}, finish->rect().center());
    // The main page at once, the alert a second later.
    QVERIFY(appState().activeMenu() == MainMenuSelector::Main());
    QVERIFY(appState().completedAllTutorials2());
    QCOMPARE(m_fixture->trace.count(u"usage:FinishedListicalOnboarding"_qs), 1);
    QVERIFY(!appState().alert());
    // Stops one millisecond short, so an alert that comes too early is caught. The next step
    // completes the 1000.
    m_fixture->scheduler->advance(999ms);
    QVERIFY(!appState().alert());
    m_fixture->scheduler->advance(1ms);
    QVERIFY(appState().alert());
    QVERIFY(appState().alert()->kind() == AlertType::Kind::genericError);
    // Compares the localisation key and not the translated text.
    QCOMPARE(appState().alert()->title().source(), u"$setup_complete"_qs);
    // A missing subtitle turns into an empty text, which fails the comparison instead of reading
    // an empty optional.
    QCOMPARE(appState().alert()->subtitle().value_or(DisplayText()).source(), u"$setup_complete_details"_qs);
    ui::flush();
    QVERIFY(!railEntries().contains(MainMenuSelector::Tutorial()));

    // A new launch reads the same files.
    m_window.reset();
    m_fixture = std::make_unique<AppFixture>(std::nullopt, false);
    // Calls the fixture's own start() and not the helper, which would store the onboarding flag
    // again. What this launch knows has to come from the files.
    m_fixture->start();
    m_fixture->settle();
    QVERIFY(appState().completedAllTutorials2());
    QVERIFY(showInWindow(m_window, app().getContentView().release(), QSize(1000, 700)));
    // An empty rail would pass the next check without proving anything.
    QVERIFY(!railEntries().isEmpty());
    QVERIFY(!railEntries().contains(MainMenuSelector::Tutorial()));
}

// The names are in sorted order, as badgedTips() returns them.
void TestTutorialView::screensCarryTheirBadges_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QStringList>("badged");
    QTest::newRow("idle") << SessionState::idle << QStringList{u"miniPlayer"_qs, u"setIntention"_qs};
    QTest::newRow("focus") << SessionState::session
                           << QStringList{u"changeCategory"_qs, u"changeIntention"_qs};
    QTest::newRow("focus ended") << SessionState::session_end
                                 << QStringList{u"changeCategory"_qs, u"changeIntention"_qs,
                                                u"takeABreak"_qs};
}

// Brings the window to the given session state, checks which badges show, and then checks that
// none of them covers a control.
void TestTutorialView::screensCarryTheirBadges()
{
    QFETCH(SessionState, state);
    QFETCH(QStringList, badged);
    start();
    build(false, 749);
    if (state != SessionState::idle) {
        StartSessionParams params;
        params.title = u"Write"_qs;
        params.skipBreathe = true;
        QVERIFY(app().sessionTimerService().startSession(params));
        m_fixture->scheduler->advance(1s);
        // Lets the session run a minute at a time until the state is reached. For the focus row
        // the loop ends at once. The limit of 120 minutes keeps a state that never comes from
        // hanging the test.
        for (int minute = 0; minute < 120 && app().sessionMachine().state() != state; ++minute)
            m_fixture->scheduler->advance(1min);
        ui::flush();
        QVERIFY(app().sessionMachine().state() == state);
    }
    QTRY_COMPARE(badgedTips().join(u','), badged.join(u','));
    // Each badge sits in one of the places around its control, never over the control.
    for (const TutorialTooltip* tip : m_window->findChildren<TutorialTooltip*>()) {
        auto* control = static_cast<QWidget*>(tip->parent());
        if (!tip->badge() || !control->isVisible())
            continue;
        // Both rectangles are in window coordinates, since a badge and its control can have
        // different parents.
        const QRect placed(control->mapTo(m_window.get(), QPoint(0, 0)), control->size());
        const QRect badge(tip->badge()->mapTo(m_window.get(), QPoint(0, 0)), tip->badge()->size());
        QVERIFY2(tutorialBadgePlaces(placed, TutorialBadge::frameSize()).contains(badge),
                 qPrintable(toString(tip->key())));
        QVERIFY(!badge.intersects(placed));
        // Nor over a neighbouring control.
        for (QWidget* other : m_window->findChildren<QWidget*>()) {
            // A control's ancestors enclose it and so may well overlap its badge. They are not
            // neighbours and are left out.
            if (!other->isVisible() || other->isAncestorOf(control) ||
                !(qobject_cast<Actionable*>(other) || qobject_cast<QAbstractButton*>(other) ||
                  qobject_cast<QLineEdit*>(other)))
                continue;
            const QRect area(other->mapTo(m_window.get(), QPoint(0, 0)), other->size());
            QVERIFY2(!badge.intersects(area),
                     qPrintable(toString(tip->key()) + u" covers "_qs +
                                QString::fromLatin1(other->metaObject()->className())));
        }
    }
    saveScreenshot(*m_window, toString(state) + u"-badges"_qs);
    // Skipping the tutorial takes every badge away at once.
    TutorialItems items = appState().tutorialItem();
    // Works on a copy, so nothing changes until the items are set back on the app state.
    markAllTutorialTipsSeen(items);
    appState().setTutorialItem(items);
    QVERIFY(badgedTips().isEmpty());
}

// While its tip is still pending, the button shows the tip instead of doing its own job.
void TestTutorialView::pendingMinimiseButtonOnlyOpensItsTip()
{
    start();
    build(false);
    auto* idle = m_window->findChild<IdleView*>();
    QVERIFY(idle && idle->minimizeRow());
    QWidget* button = idle->minimizeRow()->findChild<QWidget*>();
    // Set beforehand as a marker: a switch of the window form would clear it, so finding it still
    // set shows that none took place.
    appState().setTemporarilyDisableKeyboardShortcut(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ui::flush();
    QCOMPARE(appState().shownTutorialItem(), std::optional(TutorialItemKey::miniPlayer));
    // The window form did not switch, and the badge counted nothing.
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    QCOMPARE(m_fixture->trace.count(u"usage:InAppOnboarding"_qs), 0);
}

// The calendar is switched on so that the picture holds a ticked step beside unticked ones.
void TestTutorialView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    start();
    build();
    appState().setShowUserCalendar(true);
    ui::flush();
    const QImage shot = grabView(*m_window, appearance);
    const QRect column(page()->column()->mapTo(m_window.get(), QPoint(0, 0)), page()->column()->size());
    QVERIFY(column.width() <= TutorialView::maxColumnWidth);
    // Centred in the page.
    const QRect area(page()->mapTo(m_window.get(), QPoint(0, 0)), page()->size());
    // One pixel of slack, because QRect::center() rounds to whole pixels.
    QVERIFY(std::abs(column.center().x() - area.center().x()) <= 1);
    QVERIFY(!shot.isNull());
    saveScreenshot(*m_window, u"checklist"_qs);
}

// The screen layout comes before the application object, as Qt sets up its platform when that is
// constructed.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTutorialView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tutorialview.moc"
