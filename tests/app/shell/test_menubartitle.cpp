/*
 * Pins the text of the menu bar title for each combination of session state, intention and
 * settings in its table. TitleFixture gives the generator a hand-moved clock, a countdown part way
 * through a session, and fixed values for project and daily total. Tests change settings, timer or
 * total after the generator is built and expect the next title to follow, so the generator must
 * read them on each call and not keep copies. The remaining tests cover clock formatting and
 * values that cannot be shown as a time.
 */
#include "support/MenubarFakes.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionState.h"
#include "app/model/Localization.h"
#include "app/shell/MenubarTitleGenerator.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QtTest>
#include <limits>

using namespace kairu;
using namespace kairu::test;

// Needed to carry the state through the QVariant columns of byState.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// A session of 25 minutes with 12:05 left: 12:55 have run.
struct TitleFixture
{
    TitleFixture()
    {
        // The start is put 1500 - 725 = 775 seconds back, which is 12:55 run. Of the 1500 seconds,
        // 725 are left, which is 12:05.
        timer.overrideTimer(clock.now().addSecs(-(1500 - 725)), std::nullopt, 1500.0, 0.0);
        total.seconds = 7500; // 2h 5min
    }

    ManualClock clock;
    ManualScheduler scheduler{clock};
    CountdownTimer timer{clock, scheduler};
    MenubarSettings settings;
    FixedActiveProject project;
    FixedTodayTotal total;
    // Declared last, since it refers to the settings, project, timer and total above it.
    MenubarTitleGenerator generator{settings, project, timer, total};
};

} // namespace

class TestMenubarTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test. The application object already exists then,
    // created by QTEST_GUILESS_MAIN, so instance() can be dereferenced.
    void initTestCase() { installTranslations(*QCoreApplication::instance()); }

    // The state table over the four settings; "Write" is the intention, "Work" the category.
    void byState_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<QString>("intention");
        // Each letter switches one setting on, in whatever order they stand; a letter left out
        // switches its setting off.
        QTest::addColumn<QString>("settings"); // t: task, c: category, d: duration, f: total focus
        QTest::addColumn<QString>("expected");
        using S = SessionState;
        QTest::newRow("session, all") << S::session << u"Write"_qs << u"tcdf"_qs << u"Work: Write - 12:05"_qs;
        QTest::newRow("breathe, all") << S::breathe << u"Write"_qs << u"tcdf"_qs << u"Work: Write - 12:05"_qs;
        QTest::newRow("session, no category")
            << S::session << u"Write"_qs << u"tdf"_qs << u"Write - 12:05"_qs;
        QTest::newRow("session, category only") << S::session << u"Write"_qs << u"c"_qs << u"Work"_qs;
        QTest::newRow("session, clock only") << S::session << u"Write"_qs << u"d"_qs << u"12:05"_qs;
        QTest::newRow("session, nothing shown") << S::session << u"Write"_qs << u""_qs << u""_qs;
        QTest::newRow("blank intention with category")
            << S::session << u""_qs << u"tcd"_qs << u"Work - 12:05"_qs;
        // With no category to lead the title, a dash takes the place of the empty intention.
        QTest::newRow("blank intention, no category")
            << S::session << u""_qs << u"td"_qs << u"\u2014 - 12:05"_qs;
        // Spaces are not treated like an empty intention: they are trimmed, but the colon after
        // the category stays, where the empty one above gives "Work" without it.
        QTest::newRow("spaces with category") << S::session << u"   "_qs << u"tc"_qs << u"Work: "_qs;
        QTest::newRow("spaces, no category") << S::session << u"  "_qs << u"t"_qs << u""_qs;
        QTest::newRow("intention trimmed") << S::session << u" Write \n"_qs << u"tc"_qs << u"Work: Write"_qs;
        QTest::newRow("paused") << S::session_paused << u"Write"_qs << u"tcd"_qs
                                << u"Paused (Work: Write - 12:05)"_qs;
        // Total focus has no part in a paused title, so nothing is left for the brackets and they
        // are dropped.
        QTest::newRow("paused, prefix alone") << S::session_paused << u"Write"_qs << u"f"_qs << u"Paused"_qs;
        // The ended states count up from the start: 12:55 have run.
        QTest::newRow("session ended")
            << S::session_end << u"Write"_qs << u"tcd"_qs << u"Session ended (Work: Write - 12:55)"_qs;
        QTest::newRow("reflecting") << S::session_reflect << u"Write"_qs << u"d"_qs
                                    << u"Session ended (12:55)"_qs;
        QTest::newRow("break hides task and category")
            << S::rest << u"Write"_qs << u"tcd"_qs << u"Break (12:05)"_qs;
        QTest::newRow("break, prefix alone") << S::rest << u"Write"_qs << u"tc"_qs << u"Break"_qs;
        QTest::newRow("break ended") << S::rest_end << u"Write"_qs << u"tcd"_qs << u"Break ended (12:55)"_qs;
        // 7500 seconds are 2 x 3600 + 5 x 60.
        QTest::newRow("idle with total") << S::idle << u"Write"_qs << u"tcdf"_qs << u"2h 5min Focus"_qs;
        QTest::newRow("idle without total") << S::idle << u"Write"_qs << u"tcd"_qs << u""_qs;
        QTest::newRow("onboarding") << S::onboarding << u"Write"_qs << u"tcdf"_qs << u""_qs;
        QTest::newRow("onboarding reminder") << S::onboarding_reminder << u"Write"_qs << u"tcdf"_qs << u""_qs;
    }
    void byState()
    {
        QFETCH(SessionState, state);
        QFETCH(QString, intention);
        QFETCH(QString, settings);
        QFETCH(QString, expected);
        TitleFixture f;
        f.settings.task = settings.contains(u't');
        f.settings.category = settings.contains(u'c');
        f.settings.duration = settings.contains(u'd');
        f.settings.total = settings.contains(u'f');
        QCOMPARE(f.generator.generateMenubarTitleByState(intention, state), expected);
    }

    // An hour or more keeps its hours; the countdown follows the clock.
    void clockForms()
    {
        TitleFixture f;
        // Duration is left at its default, which has to be on for the clocks below to appear.
        f.settings.task = f.settings.category = false;
        f.timer.overrideTimer(f.clock.now(), std::nullopt, 5400.0, 0.0);
        QCOMPARE(f.generator.generateMenubarTitleByState({}, SessionState::session), u"01:30:00"_qs);
        // The step is in milliseconds, so 1.5 seconds pass. 5398.5 seconds are left and show as
        // 01:29:58, while 1.5 seconds have run and show as 00:01: both fractions are cut off, not
        // rounded.
        f.clock.advance(1500);
        QCOMPARE(f.generator.generateMenubarTitleByState({}, SessionState::session), u"01:29:58"_qs);
        QCOMPARE(f.generator.generateMenubarTitleByState({}, SessionState::session_end),
                 u"Session ended (00:01)"_qs);
    }

    // A clock or total that is no number, or too large for one, shows as 0.
    void unusableValuesShowZero()
    {
        TitleFixture f;
        f.settings.task = f.settings.category = false;
        // Infinity would pass a plain check for a positive number, so it needs a test of its own.
        f.timer.overrideTimer(f.clock.now(), std::nullopt, std::numeric_limits<double>::infinity(), 0.0);
        QCOMPARE(f.generator.generateMenubarTitleByState({}, SessionState::session), u"00:00"_qs);
        // Finite, yet far beyond what an integer type holds. Converting such a double to an
        // integer is undefined in C++, so the range has to be checked before the cast.
        f.timer.overrideTimer(f.clock.now(), std::nullopt, 1e300, 0.0);
        QCOMPARE(f.generator.generateMenubarTitleByState({}, SessionState::session), u"00:00"_qs);
        // NaN compares false with everything, so a check written only as "less than zero" would
        // let it through.
        f.total.seconds = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(f.generator.generateTotalFocusTime(), u"0min Focus"_qs);
        f.total.seconds = -std::numeric_limits<double>::infinity();
        // Goes through the state table this time, with the total setting at its default, to show
        // that the idle title handles a bad total like the direct call above.
        QCOMPARE(f.generator.generateMenubarTitleByState({}, SessionState::idle), u"0min Focus"_qs);
    }
};

QTEST_GUILESS_MAIN(TestMenubarTitle)
#include "test_menubartitle.moc"
