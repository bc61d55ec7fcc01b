/*
 * Drives the analytics page with mouse clicks and key presses and compares what it shows with the
 * menu model, the app state and the stored sessions. Every row starts from a fresh AppFixture, and
 * most tests then call open(), which builds the root view and clicks through to the page, and
 * choose(), which picks the kind of period. Input helpers end in settle(), so assertions read a
 * state in which virtual time, posted UI work and deferred deletions have run out. The fixture's
 * fixed clock is what lets the data tables spell out exact dates.
 */
#include "AppFixture.h"
#include "FakeSleepSource.h"
#include "RootViewWindow.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/GenerateStatisticSummary.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/main/MainWindowObserver.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "gui/analytics/AnalyticsDetailViewContainer.h"
#include "gui/analytics/AnalyticsFilterPopUp.h"
#include "gui/analytics/AnalyticsOverviewContainer.h"
#include "gui/analytics/AnalyticsView.h"
#include "gui/analytics/CenteredActivityLoader.h"
#include "gui/analytics/CloudButton.h"
#include "gui/analytics/DayWeekSelector.h"
#include "gui/analytics/PeriodStrip.h"
#include "gui/analytics/SelectedPeriodPage.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MainButton.h"
#include "gui/design/OverlayView.h"
#include "gui/design/PagedView.h"
#include "gui/design/SmallButton.h"
#include "gui/design/TutorialBadge.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/design/ViewFixtures.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/main/AnalyticsDatePickerView.h"
#include "gui/main/ContentView.h"
#include "gui/main/ExportDataMenu.h"
#include "gui/main/FloatingAddButton.h"
#include "gui/main/MenuEntry.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/shell/MacStatusBar.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/StatusItemView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QMenu>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// QTest columns carry their values as QVariant, so both types must be known to the metatype system
// before addColumn and QFETCH can use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kairu::AnalyticsDateRange)
Q_DECLARE_METATYPE(kairu::ui::Appearance)

namespace {

// Gives a local time, which equals UTC here because main() sets the time zone first. day(2024, 3,
// 3, 23) is 23:00 on 3 March, and without the hour it is midnight, the form in which period bounds
// are written.
QDateTime day(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// The fixture's today is Monday 4 March 2024.
const QList<std::pair<const char*, AnalyticsDateRange>> kinds{
    {"day", AnalyticsDateRange::daily()},
    {"week", AnalyticsDateRange::weekly()},
    {"month", AnalyticsDateRange::monthly()},
    {"28 days", AnalyticsDateRange::custom(28)},
};

} // namespace

// The analytics page over the real app, store and menu, in the main window's root view, on virtual time: how
// it is reached, what each kind shows, its keys through the router, its buttons and pills, and how it looks.
class TestAnalyticsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once for the whole class, before any fixture exists. The translations are needed
        // because several tests find or check widgets by their localized text.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // QtTest calls this before each test function and again before each data row, so no row sees
    // the sessions, filters or tutorial state that another row left in its fixture.
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
    }
    void cleanup()
    {
        // The order matters: the window holds views over the app, and the delegate holds a
        // reference to the app and a sleep source that points at the fixture's trace. Both must be
        // gone before the fixture is.
        m_window.reset();
        m_delegate.reset();
        m_fixture.reset();
    }

    void reachedFromTheRailAndTheTabBar_data();
    void reachedFromTheRailAndTheTabBar();
    void reachedFromTheTray();
    void perKind_data();
    void perKind();
    void keys_data();
    void keys();
    void exportAsksForThePeriodOnShow_data();
    void exportAsksForThePeriodOnShow();
    void filterPills();
    void periodButtonOpensThePickerAndNamesThePeriod();
    void compactPadding_data();
    void compactPadding();
    void dragOnThePagerMovesNothing();
    void newKindStopsTheOldBodyAtOnce();
    void summariesOfTheStore_data();
    void summariesOfTheStore();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    AnalyticsMenu& menu() { return app().viewContext().services().analyticsMenu; }
    // Asks the menu at each call, so after choose() it answers for the kind now chosen. Keep dates
    // from it rather than a reference when a test changes the kind.
    TimeSlideShowGenerator& selected() { return menu().selectedSlideShow(); }

    // Builds the root view without an AppDelegate, shows it at the given width and runs what is
    // due at once. It leaves the app on its starting menu; open() does the step to the analytics
    // page.
    void build(int width = 900)
    {
        // No download card over the page: it would hold the arrows.
        appState().setShowiOSDownloadPopup(false);
        // The unique_ptr gives the view up here, and from then on m_root only observes it. The
        // popup setting above is made first so that the view is created with the card already off.
        m_root = app().getContentView().release();
        // A text field the user clicks into; it never takes the keyboard by itself.
        m_input = new QLineEdit;
        // With ClickFocus neither Tab nor showing the window gives the field the keyboard, so
        // keys() can rely on it being unfocused until it is clicked.
        m_input->setFocusPolicy(Qt::ClickFocus);
        // Ties the field's focus to the temporarilyDisableKeyboardShortcut state, which keys()
        // checks before it presses a blocked key.
        disableShortcutsWhileFocused(m_input, appState());
        QVERIFY(showInWindow(m_window, m_root, QSize(width, 760), m_input));
        advance();
    }
    // One turn of the app: due timers fire on the virtual clock first, then the UI work they
    // queued is flushed, then Qt delivers its events. With 0 ms only work already due runs.
    void advance(std::chrono::milliseconds by = 0ms)
    {
        m_fixture->scheduler->advance(by);
        ui::flush();
        QCoreApplication::processEvents();
    }
    void settle()
    {
        // Twenty turns of 100 ms make two seconds of virtual time. Small steps let a timer started
        // in one turn fire in a later one, which a single jump followed by one flush would not
        // allow for.
        for (int i = 0; i < 20; ++i)
            advance(100ms);
        // Plain processEvents() leaves deleteLater() objects alive here. Without this, findChild
        // and findChildren would still return widgets the page has already dropped, and checks
        // such as the absent tutorial badge would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void click(QWidget* widget)
    {
        // On null this records a failure and leaves only the helper; the calling test goes on. The
        // click may also delete the widget, as the clear pill's does, so callers look widgets up
        // again afterwards.
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the window rather than to the page, so the test passes only if the key
        // is routed on to the page.
        QTest::keyClick(m_window.get(), key, modifiers);
        settle();
    }
    // Null until the page has been opened. It needs build() to have set m_root in the same row.
    AnalyticsView* view() const { return m_root ? m_root->findChild<AnalyticsView*>() : nullptr; }
    // The page as a user opens it: the rail's entry in a wide window, the tab bar's in a narrow one.
    AnalyticsView& open(int width = 900)
    {
        build(width);
        for (MenuEntry* entry : m_root->findChildren<MenuEntry*>())
            if (entry->isVisible() && entry->model().menu == MainMenuSelector::Analytics())
                click(entry);
        // QVERIFY contains a bare return, which a function returning a reference cannot compile,
        // so it is wrapped in a lambda of its own.
        [&] { QVERIFY(view()); }();
        return *view();
    }
    void choose(const AnalyticsDateRange& kind)
    {
        // Sets the kind on the model without a click; the view has to follow by itself while
        // settle() runs.
        menu().setAnalyticsDateRange(kind);
        settle();
    }
    // Adds a session through the app's command service, the end being the start plus the minutes.
    // It may cross midnight: 23:00 and 90 minutes ends at 00:30 the next day.
    void store(const QDateTime& start, int minutes)
    {
        QVERIFY(app().sessionTaskCommandService().addSession(
            {.name = u"Deep work"_qs, .startDate = start, .endDate = start.addSecs(minutes * 60)}));
    }

    // Declared first so that it is also destroyed last if the members go without cleanup(), in the
    // same order cleanup() uses.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<QWidget> m_window;
    // Set by build() and owned elsewhere, as is m_input. Both are usable only until cleanup()
    // resets the window.
    ContentView* m_root = nullptr;
    QLineEdit* m_input = nullptr;
};

void TestAnalyticsView::reachedFromTheRailAndTheTabBar_data()
{
    // The two widths lie on either side of the 748 at which the page turns compact, so 900 must
    // give the wide form and 600 the compact one.
    QTest::addColumn<int>("width");
    QTest::newRow("side rail") << 900;
    QTest::newRow("tab bar") << 600;
}

void TestAnalyticsView::reachedFromTheRailAndTheTabBar()
{
    QFETCH(int, width);
    AnalyticsView& view = open(width);
    QVERIFY(view.isVisible());
    QCOMPARE(view.isCompact(), width < 748);
    QVERIFY(appState().activeMenu() == MainMenuSelector::Analytics());
    // No kind has been chosen yet, so this also fixes that the page opens on the day kind, whose
    // body is the detail container.
    QVERIFY(qobject_cast<AnalyticsDetailViewContainer*>(view.body()));
}

// The tray's report item brings the window up on the analytics page.
void TestAnalyticsView::reachedFromTheTray()
{
    auto sleep = std::make_shared<FakeSleepSource>(&m_fixture->trace);
    // This test does not call build(): the delegate makes its own window, and m_window and the
    // input field play no part. The recording status item takes the place of a real tray icon.
    m_delegate = std::make_unique<AppDelegate>(
        app(),
        AppDelegate::Platform{
            sleep, nullptr, [](int) {},
            [] { return std::unique_ptr<StatusItemView>(std::make_unique<RecordingStatusItemView>()); }});
    // Has to come before the tray menu is read below, since launching is what the status bar and
    // its menu are reached through.
    m_delegate->applicationDidFinishLaunching();
    settle();
    QAction* report = nullptr;
    // Menu actions are matched by their translated text, so the comparison goes through
    // localizedString as well.
    for (QAction* action : m_delegate->statusBar()->statusMenu().actions())
        if (action->text() == localizedString(u"$daily_report"_qs))
            report = action;
    QVERIFY(report);
    report->trigger();
    settle();
    auto* view = m_delegate->window()->findChild<AnalyticsView*>();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->body());
}

// Per kind, a period before the current one: the strip under the header, the body of the selected page with
// loaders on the others, the way back to the current period, which goes once used.
void TestAnalyticsView::perKind_data()
{
    QTest::addColumn<AnalyticsDateRange>("kind");
    QTest::addColumn<QString>("backLabel"); // empty: none
    QTest::newRow("day") << AnalyticsDateRange::daily() << u"$today"_qs;
    QTest::newRow("week") << AnalyticsDateRange::weekly() << u"$this_week"_qs;
    QTest::newRow("month") << AnalyticsDateRange::monthly() << u"$this_month"_qs;
    // A custom span has no label for its current period, so the empty text makes perKind() expect
    // no way back and stop after that check.
    QTest::newRow("28 days") << AnalyticsDateRange::custom(28) << QString();
}

void TestAnalyticsView::perKind()
{
    QFETCH(AnalyticsDateRange, kind);
    QFETCH(QString, backLabel);
    AnalyticsView& view = open();
    choose(kind);
    const bool daily = kind == AnalyticsDateRange::daily();
    QCOMPARE(bool(view.dayStrip()), daily);
    QCOMPARE(bool(view.periodStrip()), !daily);
    // Counts the children in addition to asking the accessors, so a strip of the former kind that
    // was left behind in the page also fails the test.
    QCOMPARE(view.findChildren<PeriodStrip*>().size() + view.findChildren<DayWeekSelector*>().size(), 1);
    // The page stands on the current period at this point, so there is nothing to go back to.
    QVERIFY(!view.currentPeriodButton());

    click(view.previousButton());
    const QDateTime shown = selected().selectedDate();
    QVERIFY(shown < selected().items().last());
    if (daily)
        QVERIFY(qobject_cast<AnalyticsDetailViewContainer*>(view.body()));
    else
        QVERIFY(qobject_cast<AnalyticsOverviewContainer*>(view.body()));
    int loaders = 0;
    // Exactly one page may match the date on show and hold a real body. With three pages, for
    // example, two must hold loaders.
    for (SelectedPeriodPage* page : view.pages()) {
        QCOMPARE(page->isSelected(), page->date() == shown);
        loaders += qobject_cast<CenteredActivityLoader*>(page->content()) ? 1 : 0;
    }
    QCOMPARE(loaders, view.pages().size() - 1);

    QCOMPARE(bool(view.currentPeriodButton()), !backLabel.isEmpty());
    if (backLabel.isEmpty())
        return;
    QCOMPARE(view.currentPeriodButton()->caption(), localizedString(backLabel));
    click(view.currentPeriodButton());
    QVERIFY(selected().selectedDate() > shown);
    // The menu gives the untranslated key, such as $this_week, while the button's caption above is
    // the translated text. That is why only the caption is compared through localizedString.
    QCOMPARE(menu().displayedDateString(), backLabel);
    QVERIFY(!view.currentPeriodButton());
}

// The keys through the router: each refused while a text input has the keyboard, the arrows also while an
// overlay shows.
void TestAnalyticsView::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("blocker"); // "", "input" or "overlay"
    QTest::addColumn<QString>("kindAfter");
    QTest::addColumn<int>("stepsAfter"); // periods from the current one, of the kind after
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    // Each starts on the week before this one.
    const QList<std::tuple<const char*, int, int, QString, int>> cases{
        {"Ctrl+Alt+1", Qt::Key_1, ctrlAlt, u"Day"_qs, 0},   {"Ctrl+Alt+2", Qt::Key_2, ctrlAlt, u"Week"_qs, 0},
        {"Ctrl+Alt+3", Qt::Key_3, ctrlAlt, u"Month"_qs, 0}, {"Ctrl+Alt+0", Qt::Key_0, ctrlAlt, u"Week"_qs, 0},
        {"left", Qt::Key_Left, 0, u"Week"_qs, -2},          {"right", Qt::Key_Right, 0, u"Week"_qs, 0},
    };
    // Every case gives two rows: the key by itself, and the same key with the input focused, where
    // the page must stay on Week at -1. QtTest copies the row name, so the temporary string is
    // fine.
    for (const auto& [name, key, modifiers, kind, steps] : cases) {
        QTest::newRow(name) << key << modifiers << QString() << kind << steps;
        QTest::newRow(qPrintable(QString::fromLatin1(name) + u", input"_qs))
            << key << modifiers << u"input"_qs << u"Week"_qs << -1;
    }
    QTest::newRow("left, overlay") << int(Qt::Key_Left) << 0 << u"overlay"_qs << u"Week"_qs << -1;
    QTest::newRow("right, overlay") << int(Qt::Key_Right) << 0 << u"overlay"_qs << u"Week"_qs << -1;
    // Unlike the arrows, a kind shortcut still works under an overlay, and it lands on the current
    // day rather than one step back.
    QTest::newRow("Ctrl+Alt+1, overlay") << int(Qt::Key_1) << ctrlAlt << u"overlay"_qs << u"Day"_qs << 0;
}

void TestAnalyticsView::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, blocker);
    QFETCH(QString, kindAfter);
    QFETCH(int, stepsAfter);
    AnalyticsView& view = open();
    choose(AnalyticsDateRange::weekly());
    // Puts the page at -1, so that each outcome differs from the start: left gives -2, right gives
    // 0, and a refused key leaves -1.
    click(view.previousButton());
    QVERIFY(!m_input->hasFocus());
    if (blocker == u"input") {
        click(m_input);
        // Checked before the key is pressed; otherwise a click that missed the field would look
        // like a key that was not refused.
        QVERIFY(m_input->hasFocus());
        QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    } else if (blocker == u"overlay") {
        // The period button's pending tip comes up over the page.
        click(view.periodButton());
        QTRY_VERIFY(appState().anyOverlayViewisShown());
    }
    // The local variable key hides the method of that name, hence the explicit this.
    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(menu().selectedAnalyticsDateRange().rawValue(), kindAfter);
    const AnalyticsDateRange kind = menu().selectedAnalyticsDateRange();
    // The expected date is worked out from the clock, not from what the page showed. For Week the
    // current period starts on 4 March, so -2 steps is 19 February; for Day and 0 steps it is 4
    // March itself.
    const QDateTime current = TimeSlideShowGenerator::normalizeDate(kind, m_fixture->clock->now());
    QCOMPARE(selected().selectedDate(), kind.iterator(current, stepsAfter, *m_fixture->clock));
}

// The export button asks for exactly the period on show, and the root view shows the export menu for it.
void TestAnalyticsView::exportAsksForThePeriodOnShow_data()
{
    QTest::addColumn<AnalyticsDateRange>("kind");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // One period back from Monday 4 March 2024.
    QTest::newRow("day") << AnalyticsDateRange::daily() << day(2024, 3, 3) << day(2024, 3, 4);
    // The end is the start of the following period, not the last day covered: this week runs
    // through Sunday 3 March and ends at midnight on the 4th.
    QTest::newRow("week") << AnalyticsDateRange::weekly() << day(2024, 2, 26) << day(2024, 3, 4);
    QTest::newRow("month") << AnalyticsDateRange::monthly() << day(2024, 2, 1) << day(2024, 3, 1);
    // The current 28 days run from 6 February to 5 March, so that today is included. One step back
    // moves both bounds by 28 days, to 9 January and 6 February.
    QTest::newRow("28 days") << AnalyticsDateRange::custom(28) << day(2024, 1, 9) << day(2024, 2, 6);
}

void TestAnalyticsView::exportAsksForThePeriodOnShow()
{
    QFETCH(AnalyticsDateRange, kind);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    AnalyticsView& view = open();
    choose(kind);
    click(view.previousButton());
    click(view.shareButton());
    // Returns from the test if no export was asked for, which protects the dereference on the next
    // line.
    QVERIFY(appState().exportDataParams());
    const ExportDataParameter& params = *appState().exportDataParams();
    QVERIFY(params.instrumentationSource == UsageInstrumentation::Source::AnalyticsViewButton);
    QCOMPARE(params.dateRange.startDate, std::optional(start));
    QCOMPARE(params.dateRange.endDate, std::optional(end));
    // The state above is only the request; this waits for the root view to react to it by putting
    // up the menu.
    QTRY_VERIFY(m_window->findChild<ExportDataMenu*>());
}

// Notes-only follows its pill; the clear pill shows only while a filter is on and takes itself away; the
// filter pill raises the filter pop-up.
void TestAnalyticsView::filterPills()
{
    AnalyticsView& view = open();
    QVERIFY(!view.clearFilterPill());
    QVERIFY(!view.notesOnlyPill()->isActive());
    click(view.notesOnlyPill());
    // Model and pill are checked separately, since the click must reach the menu and the menu's
    // change must come back to the pill.
    QVERIFY(menu().notesOnly());
    QVERIFY(view.notesOnlyPill()->isActive());
    QVERIFY(view.clearFilterPill() && view.clearFilterPill()->isVisible());
    click(view.clearFilterPill());
    QVERIFY(menu().hasNoFilter());
    QVERIFY(!view.notesOnlyPill()->isActive());
    QVERIFY(!view.clearFilterPill());
    // A hidden category is a filter too.
    menu().handleSetFilter(u"W"_qs);
    // The filter was set on the model and not through click(), so the page needs this to catch up
    // before the pill is looked for.
    settle();
    QVERIFY(view.clearFilterPill());
    QCOMPARE(view.clearFilterPill()->caption()->text(), localizedString(u"$clear_filter"_qs));

    click(view.filterPill());
    QTRY_VERIFY(m_window->findChild<AnalyticsFilterPopUp*>());
}

// The period button, 200 wide, names the period on show and opens the period sheet.
void TestAnalyticsView::periodButtonOpensThePickerAndNamesThePeriod()
{
    AnalyticsView& view = open();
    QCOMPARE(view.periodButton()->width(), 200);
    // The title in the props is the untranslated key, so it is compared without localizedString.
    QCOMPARE(view.periodButton()->props().title, u"$today"_qs);
    click(view.previousButton());
    QCOMPARE(view.periodButton()->props().title, u"$yesterday"_qs);
    choose(AnalyticsDateRange::monthly());
    QCOMPARE(view.periodButton()->props().title, u"$this_month"_qs);
    // The first click shows the button's tip; once read, a click opens the period sheet.
    QVERIFY(view.findChild<TutorialTooltip*>() && view.findChild<TutorialTooltip*>()->isPending());
    QVERIFY(m_window->findChild<TutorialBadge*>());
    click(view.periodButton());
    QVERIFY(appState().shownTutorialItem() == TutorialItemKey::changeReportPeriod);
    MainButton* ok = nullptr;
    // The overlay and its button may appear in different turns, so the condition is retried until
    // both exist, and it stores the button in passing.
    QTRY_VERIFY(m_window->findChild<OverlayView*>() &&
                (ok = m_window->findChild<OverlayView*>()->findChild<MainButton*>()));
    click(ok);
    QVERIFY(!m_window->findChild<TutorialBadge*>());
    // The first click was spent on the tip and must not have opened the sheet as well; only the
    // click after this does.
    QVERIFY(!appState().sheet());
    click(view.periodButton());
    QTRY_VERIFY(m_root->sheets()->sheetWindow());
    QVERIFY(m_root->sheets()->sheetWindow()->findChild<AnalyticsDatePickerView*>());
    // The export button stands at the row's trailing end, 24 in from the page's edge.
    const QPoint share = view.shareButton()->mapTo(&view, QPoint(view.shareButton()->width(), 0));
    // The point mapped above is the button's right edge, as its x is the button's full width.
    QCOMPARE(share.x(), view.width() - 24);
}

void TestAnalyticsView::compactPadding_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");
    QTest::newRow("wide") << 900 << 24;
    QTest::newRow("compact") << 600 << 12;
}

void TestAnalyticsView::compactPadding()
{
    QFETCH(int, width);
    QFETCH(int, side);
    AnalyticsView& view = open(width);
    for (const auto& [name, kind] : kinds) {
        choose(kind);
        // Exactly one strip exists for a kind, the day strip for the day and the period strip for
        // the others. The cast gives both branches the common type QWidget*.
        QWidget* strip = view.dayStrip() ? static_cast<QWidget*>(view.dayStrip()) : view.periodStrip();
        QCOMPARE(strip->mapTo(&view, QPoint()).x(), side);
        // The strip fills the page between equal margins: the page's width less 48 in the wide
        // form and less 24 in the compact one.
        QCOMPARE(strip->width(), view.width() - 2 * side);
        const QPoint share = view.shareButton()->mapTo(&view, QPoint(view.shareButton()->width(), 0));
        QCOMPARE(share.x(), view.width() - side);
    }
}

// Neither a drag across the body nor a sideways scroll turns the period.
void TestAnalyticsView::dragOnThePagerMovesNothing()
{
    AnalyticsView& view = open();
    choose(AnalyticsDateRange::weekly());
    PagedView* pager = view.pager();
    const QDateTime before = selected().selectedDate();
    // The page index is kept as well as the date, so a pager that moved without changing the
    // selected date would still be noticed.
    const int index = selected().page().index();
    QWidget* target = view.body();
    QVERIFY(target);
    const QPoint from = target->rect().center();
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    // Fifteen moves of 20 pixels take the pointer 300 to the right with the button held, far
    // beyond the distance at which Qt counts a press as a drag.
    for (int dx = 20; dx <= 300; dx += 20)
        QTest::mouseMove(target, from + QPoint(dx, 0));
    QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(300, 0));
    settle();
    QCOMPARE(selected().selectedDate(), before);
    QCOMPARE(selected().page().index(), index);
    QVERIFY(!pager->isDragging());
    QVERIFY(!pager->isDragEnabled());
}

// Switching the kind drops the old body in the same turn, before the view builds the new kind's pages.
void TestAnalyticsView::newKindStopsTheOldBodyAtOnce()
{
    AnalyticsView& view = open();
    // QPointer turns null when its object is destroyed, which is how the test can ask about the
    // old body without touching freed memory.
    QPointer<AnalyticsPeriodContainer> old = view.body();
    QVERIFY(old);
    // Calls the menu directly because choose() would settle and hide the difference: with no event
    // processed before the next check, the old body must be destroyed inside this call, not by a
    // deferred delete.
    menu().setAnalyticsDateRange(AnalyticsDateRange::weekly());
    QVERIFY(!old);
    settle();
    QVERIFY(qobject_cast<AnalyticsOverviewContainer*>(view.body()));
}

// On the real store each period shown carries the figures the statistics give for it.
void TestAnalyticsView::summariesOfTheStore_data()
{
    QTest::addColumn<AnalyticsDateRange>("kind");
    QTest::addColumn<int>("stepsBack");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // Where the period before the shown one begins; its figures are what the changes are measured
    // against. For last week, 26 February to 4 March, that is 19 February.
    QTest::addColumn<QDateTime>("prevStart");
    QTest::newRow("today") << AnalyticsDateRange::daily() << 0 << day(2024, 3, 4) << day(2024, 3, 5)
                           << day(2024, 3, 3);
    QTest::newRow("a day back") << AnalyticsDateRange::daily() << 1 << day(2024, 3, 3) << day(2024, 3, 4)
                                << day(2024, 3, 2);
    QTest::newRow("last week") << AnalyticsDateRange::weekly() << 1 << day(2024, 2, 26) << day(2024, 3, 4)
                               << day(2024, 2, 19);
    QTest::newRow("February") << AnalyticsDateRange::monthly() << 1 << day(2024, 2, 1) << day(2024, 3, 1)
                              << day(2024, 1, 1);
    QTest::newRow("28 days") << AnalyticsDateRange::custom(28) << 0 << day(2024, 2, 6) << day(2024, 3, 5)
                             << day(2024, 1, 9);
}

void TestAnalyticsView::summariesOfTheStore()
{
    QFETCH(AnalyticsDateRange, kind);
    QFETCH(int, stepsBack);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QDateTime, prevStart);
    // A session every third day from 2 January to 2 March, 21 in all, at hours from 7 to 15 and 20
    // minutes plus the day of the month long. On 2 January that is 9:00 for 22 minutes.
    for (QDate d(2024, 1, 2); d <= QDate(2024, 3, 4); d = d.addDays(3))
        store(d.startOfDay().addSecs(3600 * (7 + d.day() % 9)), 20 + d.day());
    // The loop leaves 3 and 4 March empty, so this session alone gives the rows for those two days
    // their figures: an hour before midnight and half an hour after it.
    store(day(2024, 3, 3, 23), 90); // over midnight into today
    settle();
    AnalyticsView& view = open();
    choose(kind);
    for (int i = 0; i < stepsBack; ++i)
        click(view.previousButton());
    // Makes sure the clicks arrived at the period the row describes before any figures are
    // compared.
    QCOMPARE(selected().selectedDate(), start);
    QTRY_VERIFY(view.body() && view.body()->pane());
    settle();
    const QList<SessionTaskStruct> stored =
        BaseSessionTaskCoreDataRepository(DataController::shared().context(), *m_fixture->clock).getAll();
    // The 21 sessions of the loop and the one over midnight make 22, so this guards against
    // comparing two summaries of an almost empty store.
    QVERIFY(stored.size() > 20);
    // Computes the figures from the stored sessions, apart from the page, with the same menu so
    // that the same filter settings apply. The test thus checks that the page passes the right
    // sessions and bounds, not the arithmetic itself.
    const SessionStatisticSummary expected =
        generateStatisticSummary(app().projectService(), stored, stored, start, end, prevStart, menu());
    const SessionStatisticSummary& shown = view.body()->periodViewModel().summary();
    const AnalyticsSummary& a = shown.analyticsSummary;
    const AnalyticsSummary& b = expected.analyticsSummary;
    // Two empty summaries would also be equal, so the page must show some focus time before the
    // comparison means anything.
    QVERIFY(!a.totalFocus.current.isEmpty());
    QCOMPARE(a.totalFocusedNeutralDistracted, b.totalFocusedNeutralDistracted);
    // A change against nothing is not a number, which equals nothing; compared as texts.
    const auto cell = [](const OverviewCellData& c) {
        return QStringList{c.current, c.prev, QString::number(c.changeRatio)};
    };
    // Goes through the cells by pointer to member, so a new cell of this type is covered by adding
    // it to this list.
    for (const auto member : {&AnalyticsSummary::totalFocus, &AnalyticsSummary::totalBreak,
                              &AnalyticsSummary::focusBreakRatio, &AnalyticsSummary::averagePerDay,
                              &AnalyticsSummary::mostFocusedDOT, &AnalyticsSummary::mostDistractedDOT})
        QCOMPARE(cell(a.*member), cell(b.*member));
    QVERIFY(shown.stackedSeriesData == expected.stackedSeriesData);
}

void TestAnalyticsView::screenshots_data()
{
    QTest::addColumn<AnalyticsDateRange>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<ui::Appearance>("appearance");
    // Four kinds, two widths and two appearances give 16 rows, each with a tag such as "28 days
    // compact light".
    for (const auto& [name, kind] : kinds)
        for (const auto& [form, width] : {std::pair{"compact", 600}, std::pair{"wide", 1000}})
            for (const auto& [look, appearance] :
                 {std::pair{"light", ui::Appearance::light}, std::pair{"dark", ui::Appearance::dark}})
                QTest::addRow("%s %s %s", name, form, look) << kind << width << appearance;
}

void TestAnalyticsView::screenshots()
{
    QFETCH(AnalyticsDateRange, kind);
    QFETCH(int, width);
    QFETCH(ui::Appearance, appearance);
    // Created before anything is drawn, so that painter warnings from building the page count as
    // well as those from the grab; the list must be empty at the end.
    PainterWarnings warnings;
    for (QDate d(2024, 1, 20); d <= QDate(2024, 3, 4); d = d.addDays(2))
        store(d.startOfDay().addSecs(3600 * (8 + d.day() % 5)), 25 + d.day() * 2);
    AnalyticsView& view = open(width);
    choose(kind);
    click(view.previousButton());
    QTRY_VERIFY(view.body() && view.body()->pane());
    settle();
    const QImage image = grabView(*m_window, appearance);
    // The row's tag serves as the picture's name with spaces turned into hyphens, for example
    // 28-days-compact-light, so tags must stay unique.
    saveScreenshot(image, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(coveredPixels(image) > 0);
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // The zone is set before any date is made. The tables and sessions are written in local time,
    // and UTC has no clock changes that could shift a midnight or the length of a day.
    qputenv("TZ", "UTC");
    tzset();
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    // Created after the application, which widgets and QTest need. The result of qExec becomes the
    // exit code, so it is zero only when nothing failed.
    TestAnalyticsView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_analyticsview.moc"
