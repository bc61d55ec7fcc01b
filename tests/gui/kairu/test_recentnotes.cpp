/*
 * Checks the recent notes panel by saving sessions, building a container over a started app and
 * comparing its rows, toggles and model with the shared app state. Each test gets a fresh fixture,
 * and time moves when a test advances the fixture's scheduler. Sessions go in before the panel is
 * built, while filter changes go through the app state, by click or by setter, and must reach
 * panels that already exist. The last test renders the panel in both appearances and stores the
 * pictures.
 */
#include "AppFixture.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/timeline/TimerTimelineItemViewModel.h"
#include "app/todo/RecentNotesViewModel.h"
#include "gui/analytics/CloudButton.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineItem.h"
#include "gui/todo/RecentNotes.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Builds a 25-minute session that ended the given number of minutes before now: with 10, it starts
// 35 minutes ago and ends 10 minutes ago. The id goes into the name and notes too, so sessions
// stay distinguishable and have notes to show.
SessionTaskStruct noted(const QDateTime& now, const QString& id, int minutesAgo, SessionTaskType type)
{
    SessionTaskStruct task;
    task.id = id;
    task.name = u"Write "_qs + id;
    task.notes = u"Draft of chapter "_qs + id;
    task.startDate = now.addSecs(-60 * (minutesAgo + 25));
    task.endDate = now.addSecs(-60 * minutesAgo);
    task.type = type;
    task.projectId = DEFAULT_PROJECT().first().id;
    return task;
}

// The search is recursive, so rows nested in inner widgets count as well. A panel without a rows
// widget gives an empty list instead of a null dereference.
QList<RenderTimelineItem*> rowsOf(RecentNotes& notes)
{
    return notes.rows() ? notes.rows()->findChildren<RenderTimelineItem*>() : QList<RenderTimelineItem*>{};
}

} // namespace

class TestRecentNotes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_fixture;

    const ViewContext& context() { return m_fixture->app->viewContext(); }
    AppState& appState() { return *m_fixture->app->appState(); }
    QDateTime now() { return m_fixture->clock->now(); }

    // Writes through the shared controller's context and then saves that context. The checks sit
    // in a helper, so a failure is recorded but ends this function alone; the calling test carries
    // on.
    void save(const QList<SessionTaskStruct>& tasks)
    {
        Context& main = DataController::shared().context();
        BaseSessionTaskCoreDataRepository repo(main, *m_fixture->clock);
        for (const SessionTaskStruct& task : tasks)
            QVERIFY(repo.add(task, u"1"_qs));
        QVERIFY(main.save());
    }

    // Page 1 of the stacked layout is taken as the hint. Requiring that no rows exist as well
    // catches a panel that switches page but keeps stale rows. The panel must contain a stacked
    // layout, since the result of the search is dereferenced unchecked.
    static bool showsHint(RecentNotes& notes)
    {
        return notes.findChild<QStackedLayout*>()->currentIndex() == 1 && rowsOf(notes).isEmpty();
    }

private Q_SLOTS:
    // Runs once, before the first fixture exists. It needs the application object that main
    // creates.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // Qt Test calls this before each test function and again for each data row, so filters set on
    // one app state do not carry over to the next.
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
    }
    void cleanup() { m_fixture.reset(); }

    // Without noted sessions the hint shows, and the toggles still change the settings.
    void hintAndWorkingToggles()
    {
        // The container is a local, so it is destroyed when the test returns, before cleanup takes
        // away the app whose view context it was given.
        RecentNotesContainer container(context(), 500);
        RecentNotes& notes = *container.notes();
        QCOMPARE(container.height(), 500);
        QVERIFY(showsHint(notes));
        QTest::mouseClick(notes.breakToggle(), Qt::LeftButton);
        QVERIFY(appState().filterRecentNotesFromBreak());
        QVERIFY(notes.breakToggle()->isActive());
        QTest::mouseClick(notes.breakToggle(), Qt::LeftButton);
        QVERIFY(!appState().filterRecentNotesFromBreak());
        QVERIFY(!notes.breakToggle()->isActive());
    }

    // A toggle flips the app state's setting: this panel's list and a second panel follow at once.
    void toggleReachesEveryPanel()
    {
        // One focus and one rest session: with the filter off both give a row, and hiding breaks
        // must leave exactly the focus one.
        save({noted(now(), u"focus"_qs, 10, SessionTaskType::fullFocus),
              noted(now(), u"break"_qs, 40, SessionTaskType::rest)});
        RecentNotesContainer first(context(), 500);
        RecentNotesContainer second(context(), 500);
        first.resize(560, 500);
        QCOMPARE(rowsOf(*first.notes()).size(), 2);
        QTest::mouseClick(first.notes()->breakToggle(), Qt::LeftButton);
        QVERIFY(appState().filterRecentNotesFromBreak());
        QCOMPARE(rowsOf(*first.notes()).size(), 1);
        QCOMPARE(rowsOf(*first.notes()).first()->sessionTask().id, u"focus"_qs);
        // The second panel was not clicked, so its toggle and list can have changed only by
        // following the app state.
        QVERIFY(second.notes()->breakToggle()->isActive());
        QCOMPARE(second.notes()->viewModel().tasks().size(), 1);
        // A click on a row opens its menu and leaves the list as it is.
        QTest::mouseClick(rowsOf(*first.notes()).first(), Qt::LeftButton, {}, QPoint(40, 10));
        QVERIFY(appState().sessionContextModel());
        QCOMPARE(appState().sessionContextModel()->id(), u"focus"_qs);
        QCOMPARE(rowsOf(*first.notes()).size(), 1);
    }

    // The rows' relative times move with the model's clock, once a minute of virtual time.
    void relativeTimesFollowTheClock()
    {
        // The session ended one minute ago; advancing 59 minutes puts its end a full hour back,
        // far enough for the displayed text to differ.
        save({noted(now(), u"a"_qs, 1, SessionTaskType::fullFocus)});
        RecentNotesContainer container(context(), 500);
        container.resize(560, 500);
        container.show();
        // Looks the row up again on each call, so no pointer is held to a row that an update may
        // have replaced.
        const auto clockText = [&] {
            return rowsOf(*container.notes()).first()->rows().first()->model().clockDisplay();
        };
        const QString before = clockText();
        m_fixture->scheduler->advance(std::chrono::minutes(59));
        // Polls while running the event loop, because the new text may arrive through queued
        // events.
        QTRY_VERIFY(clockText() != before);
    }

    // Built hidden, the panel times nothing; hidden and shown again (the window put away and brought back),
    // its clock reads the time at once and runs, and the filters, changed meanwhile, apply and are followed.
    void showingAgainFollowsTheClockAndFilters()
    {
        save({noted(now(), u"focus"_qs, 10, SessionTaskType::fullFocus),
              noted(now(), u"break"_qs, 40, SessionTaskType::rest)});
        RecentNotesContainer container(context(), 500);
        container.resize(560, 500);
        const RecentNotesViewModel& model = container.notes()->viewModel();
        QVERIFY(!model.timerVM().isRunning());
        container.show();
        QVERIFY(model.timerVM().isRunning());
        container.hide();
        QVERIFY(!model.timerVM().isRunning());
        appState().setFilterRecentNotesFromBreak(true);
        m_fixture->scheduler->advance(std::chrono::minutes(5));
        // The filter is already on, yet the hidden model still holds both sessions: changes are
        // not followed until the panel is shown.
        QCOMPARE(model.tasks().size(), 2);

        container.show();
        QVERIFY(model.timerVM().isRunning());
        // Five minutes passed while the clock was stopped, so equality here proves that showing
        // refreshes the time without waiting for a tick.
        QCOMPARE(model.timerVM().now(), now());
        QCOMPARE(model.tasks().size(), 1);
        // With the panel visible the model follows directly; no event loop turn lies between the
        // setter and the check.
        appState().setFilterRecentNotesFromBreak(false);
        QCOMPARE(model.tasks().size(), 2);
    }

    // Three states in two appearances give six rows. The state string both steers the setup and
    // names the saved screenshot.
    void screenshots_data()
    {
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::addColumn<QString>("state");
        for (const auto& [appearance, name] :
             {std::pair{ui::Appearance::light, "light"}, std::pair{ui::Appearance::dark, "dark"}}) {
            QTest::addRow("rows, %s", name) << appearance << u"rows"_qs;
            QTest::addRow("hint, %s", name) << appearance << u"hint"_qs;
            QTest::addRow("both toggles, %s", name) << appearance << u"both-toggles"_qs;
        }
    }
    void screenshots()
    {
        QFETCH(ui::Appearance, appearance);
        QFETCH(QString, state);
        // The hint state is reached by saving nothing.
        if (state != u"hint")
            save({noted(now(), u"a"_qs, 5, SessionTaskType::fullFocus),
                  noted(now(), u"b"_qs, 50, SessionTaskType::rest),
                  noted(now(), u"c"_qs, 130, SessionTaskType::partialFocus)});
        // Both filters are set before the container is built, so this covers a panel that starts
        // out filtered rather than one that is toggled later.
        if (state == u"both-toggles") {
            appState().setFilterRecentNotesFromBreak(true);
            appState().setFilterRecentNotesByActiveCategory(true);
        }
        RecentNotesContainer container(context(), 520);
        container.resize(560, 520);
        container.show();
        // The picture is taken after the window is exposed, so the layout has been applied at its
        // final size.
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        const QImage image = grabView(container, appearance);
        saveScreenshot(container, state);
        QVERIFY(coveredPixels(image) > 0);
        // This must be false for the doubly filtered state too: the two filters together may not
        // empty the list into the hint.
        QCOMPARE(showsHint(*container.notes()), state == u"hint");
        QCOMPARE(container.notes()->breakToggle()->isActive(), state == u"both-toggles");
    }
};

// The offscreen screen is configured before the application is created, and the application before
// the tests run, since widgets and the translation setup depend on it.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestRecentNotes test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recentnotes.moc"
