/*
 * Checks the manager that stands between a control and its action: while a tip is unfinished,
 * asking for it records an event and marks the tip as shown, and the action passed in does not
 * run. Once the app state holds the tip as finished, the action runs and nothing is recorded. The
 * tests play the part of the popup by writing the finished tips back to the app state themselves,
 * then ask the manager again. The last test checks the text keys derived from a tip's name.
 */
#include "app/settings/AppStateFixture.h"

#include "app/growth/TutorialManager.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/RootRouting.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// Lets a tip's key be used as a column in the table of meta_data.
Q_DECLARE_METATYPE(kairu::TutorialItemKey)

namespace {

// A manager over a fresh app state, counting what it records.
struct Guard
{
    // Members are built in the order they are declared, and each one here is used by a later one:
    // the fixture makes the app state, and the manager takes both the recorder and the app state.
    // Reordering them would hand over something not yet built.
    AppStateFixture fixture;
    AppState& appState = fixture.make();
    RecordingInstrumentation instr;
    TutorialManager manager{instr, appState};
};

} // namespace

// A tip guards its control until the user has finished it; its state is the app state's.
class TestTutorialManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row, so tips stored by one do not count as finished in
    // the next.
    void init() { AppStateFixture::clearDefaults(); }

    void pendingTipShowsInsteadOfActing_data()
    {
        QTest::addColumn<TutorialItems>("stored");
        QTest::addColumn<bool>("runs");
        QTest::newRow("nothing stored") << TutorialItems{} << false;
        // A tip stored as false is treated like one that is not stored at all; only true lets the
        // action run.
        QTest::newRow("stored as false") << TutorialItems{{TutorialItemKey::changeStartDate, false}} << false;
        QTest::newRow("another tip finished")
            << TutorialItems{{TutorialItemKey::repeatSession, true}} << false;
        QTest::newRow("finished") << TutorialItems{{TutorialItemKey::changeStartDate, true}} << true;
    }

    void pendingTipShowsInsteadOfActing()
    {
        QFETCH(TutorialItems, stored);
        QFETCH(bool, runs);
        AppStateFixture f;
        AppState& appState = f.make();
        appState.setTutorialItem(stored);
        RecordingInstrumentation instr;
        TutorialManager manager(instr, appState);
        int ran = 0;
        manager.maybeShowTutorialPopup(TutorialItemKey::changeStartDate, [&ran] { ++ran; });
        QCOMPARE(ran, runs ? 1 : 0);
        if (runs) {
            QVERIFY(!appState.shownTutorialItem());
            QVERIFY(instr.events.isEmpty());
            return;
        }
        QCOMPARE(appState.shownTutorialItem(), std::optional(TutorialItemKey::changeStartDate));
        QCOMPARE(instr.events.size(), 1);
        QVERIFY(instr.events[0].first == UsageInstrumentation::EventName::InAppOnboarding);
        // The event carries the name of the tip's key as its variant, so renaming a key changes
        // what is recorded.
        QCOMPARE(instr.events[0].second, (QVariantMap{{u"variant"_qs, u"changeStartDate"_qs}}));
    }

    void finishingTheTipLetsTheActionThrough()
    {
        Guard g;
        AppState& appState = g.appState;
        RecordingInstrumentation& instr = g.instr;
        TutorialManager& manager = g.manager;
        int ran = 0;
        manager.maybeShowTutorialPopup(TutorialItemKey::repeatSession, [&ran] { ++ran; });
        QCOMPARE(ran, 0);
        // What the popup's "OK" does; the manager reads the state afresh.
        TutorialItems items = appState.tutorialItem();
        items[TutorialItemKey::repeatSession] = true;
        appState.setTutorialItem(items);
        manager.maybeShowTutorialPopup(TutorialItemKey::repeatSession, [&ran] { ++ran; });
        QCOMPARE(ran, 1);
        // Still the one event from the first, blocked call. The second call ran the action and
        // recorded nothing.
        QCOMPARE(instr.events.size(), 1);
    }

    // After the popup's way out, every guard either acts silently or shows its own tip and is counted.
    void guardsAfterTheWayOut_data()
    {
        // The second column is how many of the eleven tips let their action through afterwards.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("acting");
        QTest::newRow("OK on one tip") << u"ok"_qs << 1;
        QTest::newRow("skip finishes all eleven") << u"skip"_qs << 11;
    }

    void guardsAfterTheWayOut()
    {
        QFETCH(QString, way);
        QFETCH(int, acting);
        Guard g;
        AppState& appState = g.appState;
        RecordingInstrumentation& instr = g.instr;
        TutorialManager& manager = g.manager;
        int ran = 0;
        manager.maybeShowTutorialPopup(TutorialItemKey::repeatSession, [&ran] { ++ran; });
        QCOMPARE(ran, 0);
        QCOMPARE(instr.events.size(), 1);
        TutorialItems items = appState.tutorialItem();
        if (way == u"skip")
            markAllTutorialTipsSeen(items);
        else
            items[TutorialItemKey::repeatSession] = true;
        appState.setTutorialItem(items);
        // The blocked call above left a shown tip and an event behind. Both are cleared so that
        // the checks at the end see only what the loop causes.
        appState.setShownTutorialItem(std::nullopt);
        instr.events.clear();

        QStringList counted;
        // Walks the keys by number, which relies on setIntention being the first, miniPlayer the
        // last, and the eleven values having no gaps. A key added outside this range would not be
        // visited.
        for (int k = int(TutorialItemKey::setIntention); k <= int(TutorialItemKey::miniPlayer); ++k) {
            const auto key = TutorialItemKey(k);
            const int before = ran;
            manager.maybeShowTutorialPopup(key, [&ran] { ++ran; });
            // The action must have run in this round exactly when the tip counts as finished.
            QCOMPARE(manager.checkIfTutorialKeyIsFinished(key), ran > before);
        }
        for (const auto& event : std::as_const(instr.events)) {
            QVERIFY(event.first == UsageInstrumentation::EventName::InAppOnboarding);
            counted << event.second.value(u"variant"_qs).toString();
        }
        QCOMPARE(ran, acting);
        // After "ok" one guard acts and 11 - 1 = 10 are recorded; after "skip" all eleven act and
        // none is.
        QCOMPARE(int(counted.size()), 11 - acting);
        QVERIFY(!counted.contains(u"repeatSession"_qs));
        // A tip is marked as shown only if at least one guard held its action back.
        QCOMPARE(counted.isEmpty(), !appState.shownTutorialItem().has_value());
    }

    // Each capital in the key starts a new word, joined by underscores after "$tutorial_". A
    // single letter is a word too, so takeABreak gives take_a_break.
    void meta_data()
    {
        QTest::addColumn<TutorialItemKey>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("one word after the first")
            << TutorialItemKey::miniPlayer << QStringLiteral("$tutorial_mini_player");
        QTest::newRow("a one-letter word")
            << TutorialItemKey::takeABreak << QStringLiteral("$tutorial_take_a_break");
        QTest::newRow("four words") << TutorialItemKey::continueSessionFromBreak
                                    << QStringLiteral("$tutorial_continue_session_from_break");
        QTest::newRow("two words") << TutorialItemKey::setIntention
                                   << QStringLiteral("$tutorial_set_intention");
    }

    void meta()
    {
        QFETCH(TutorialItemKey, key);
        QFETCH(QString, title);
        // The namespace has to be spelled out, because inside this class plain "meta" means the
        // test function itself. The description key is the title key with "_description" added.
        QCOMPARE(kairu::meta(key), (PopupMeta{title, title + u"_description"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestTutorialManager)
#include "test_tutorialmanager.moc"
