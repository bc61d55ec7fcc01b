/*
 * Drives animations and slot transitions with a scheduler that is advanced by hand, so values can
 * be compared at chosen instants without real waiting. A slot test settles on one content, swaps
 * in another, then reads opacity, blur and scale of the inserted and the leaving widget as time
 * moves on. The content has to be settled first, or the first insertion would mix into the
 * readings. Many cases also vary the setting that disables animation, which is consulted when a
 * change happens. A pendingCount() of 0 at the end shows that a finished animation leaves no work
 * scheduled.
 */
#include "app/settings/AppStateFixture.h"
#include "gui/design/Animations.h"
#include "gui/design/AppStateAnimationSettings.h"
#include "platform/ui/Animated.h"
#include "platform/ui/SlotFixture.h"

#include <QTest>
#include <algorithm>
#include <cmath>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

using Source = TransitionSlot::TransitionSource;

struct Fixture : test::SlotFixture
{
    using SlotFixture::SlotFixture;

    // Shows `key` with the transition settled, as the screen was before the change under test.
    void settleOn(const QString& key)
    {
        slot->setContent(content(key));
        // Longer than any transition used here; the slowest, the background one, takes 1 s.
        scheduler.advance(2000ms);
    }
};

// The tolerance is absolute, so it also works around 0, where the relative comparison QCOMPARE
// makes for doubles is of little use.
bool near(double actual, double expected, double tolerance = 1e-3)
{
    return std::abs(actual - expected) <= tolerance;
}

} // namespace

class TestAnimations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newWithAnimationRunsBodyOnce_data();
    void newWithAnimationRunsBodyOnce();
    void opacityBlurTransition_data();
    void opacityBlurTransition();
    void fadeTimings_data();
    void fadeTimings();
    void settingOnSwapsDefaultButFadeTransitionFades();
    void bareTransitionsMoveOnlyInAnimatedChanges_data();
    void bareTransitionsMoveOnlyInAnimatedChanges();
    void newAnimationDecidesAtEachChange_data();
    void newAnimationDecidesAtEachChange();
    void vocabulary();
    void appStateSwitchIsReadAtEachCall();
};

void TestAnimations::newWithAnimationRunsBodyOnce_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("animation"); // 0 the default, 1 explicitly none, 2 one that ignores the setting
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<double>("valueAfterReturn");
    QTest::addColumn<double>("valueAt64ms");
    // 64 of 150 ms is 0.427 of the time; easing starts slowly, so the value has come only to
    // 0.375.
    QTest::newRow("on, default ease-in-out 0.15 s") << false << 0 << true << 0.0 << 0.375276;
    // There is a transaction, but it carries no animation, so the value jumps.
    QTest::newRow("on, none: the change jumps") << false << 1 << true << 1.0 << 1.0;
    QTest::newRow("off: body runs directly") << true << 0 << false << 1.0 << 1.0;
    // With animation off no transaction is opened at all, so even an animation that ignores the
    // setting has nothing to act through.
    QTest::newRow("off, even for an animation ignoring it") << true << 2 << false << 1.0 << 1.0;
}

void TestAnimations::newWithAnimationRunsBodyOnce()
{
    QFETCH(bool, disabled);
    QFETCH(int, animation);
    QFETCH(bool, inTransaction);
    QFETCH(double, valueAfterReturn);
    QFETCH(double, valueAt64ms);
    Fixture f(disabled);
    Animated<double> value(f.animator, 0);
    int runs = 0;
    bool sawTransaction = false;
    const auto body = [&] {
        ++runs;
        // Read inside the body, because the transaction is current only while the body runs.
        sawTransaction = Transaction::current() != nullptr;
        value.set(1);
    };
    if (animation == 0)
        newWithAnimation(f.settings, body);
    else
        newWithAnimation(f.settings,
                         animation == 1 ? std::nullopt : std::optional(Anim::linear(0.15).ignoringSetting()),
                         body);
    QCOMPARE(runs, 1);
    QCOMPARE(sawTransaction, inTransaction);
    QCOMPARE(value.value(), valueAfterReturn);
    f.scheduler.advance(64ms);
    QVERIFY2(near(value.value(), valueAt64ms), qPrintable(QString::number(value.value())));
    // Now at 160 ms, just past the 150 ms of the default animation.
    f.scheduler.advance(96ms);
    QCOMPARE(value.value(), 1.0);
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestAnimations::opacityBlurTransition_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off: ignored") << true;
}

void TestAnimations::opacityBlurTransition()
{
    QFETCH(bool, disabled);
    Fixture f(disabled);
    f.slot->setTransition(kairu::opacityBlurTransition());
    QVERIFY(f.show());
    f.settleOn("a");
    // The change is made outside newWithAnimation, so the movement must come from timing that the
    // transition carries itself. The expected values are the same with the setting on or off.
    f.slot->setContent(f.content("b"));

    // Two blurs of radius 4 make one of radius 4√2.
    QCOMPARE(f.inserted().opacity, 0.0);
    QVERIFY(near(f.inserted().blurRadius, 4 * std::sqrt(2.0)));
    QCOMPARE(f.inserted().scale, 0.99);
    QCOMPARE(f.leaving().opacity, 1.0);
    f.scheduler.advance(16ms);
    QVERIFY(f.leaving().opacity < 1); // the removal fades from the first frame
    QVERIFY(f.leaving().blurRadius > 0);
    QVERIFY(f.leaving().scale < 1);
    QCOMPARE(f.inserted().opacity, 0.0);

    // 16 + 176 = 192 ms, the last step of 16 ms before the removal ends at 0.2 s, so the old
    // widget is nearly clear but still there.
    f.scheduler.advance(176ms); // 0.192 s
    QCOMPARE(f.slot->leaving().size(), 1);
    QVERIFY(near(f.leaving().opacity, 0.0, 0.01));
    QVERIFY(near(f.leaving().blurRadius, 4, 0.05)); // one blur layer only on the way out
    QCOMPARE(f.inserted().opacity, 0.0);            // transparent for the first 0.2 s
    f.scheduler.advance(16ms);                      // 0.208 s
    QCOMPARE(f.slot->leaving().size(), 0);
    // Only the opacity waits for the 0.2 s delay. Blur and scale have run their course while the
    // widget was transparent, so they are already at rest below.
    QVERIFY(near(f.inserted().opacity, 0.003078, 1e-5)); // ease-in-out 0.2 s, 8 ms in
    QCOMPARE(f.inserted().blurRadius, 0.0);
    QCOMPARE(f.inserted().scale, 1.0);
    // 208 + 192 = 400 ms: the delay of 0.2 s plus a fade of 0.2 s.
    f.scheduler.advance(192ms); // 0.4 s
    QCOMPARE(f.inserted().opacity, 1.0);
    QVERIFY(f.inserted().isIdentity());
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestAnimations::fadeTimings_data()
{
    QTest::addColumn<Source>("transition");
    QTest::addColumn<double>("delay");
    QTest::addColumn<double>("insertion");
    QTest::addColumn<double>("removal");
    static const FixedAnimationSettings on; // the sources read it when the slot changes, later
    QTest::newRow("onboarding") << onboardingViewTransition(on) << 0.2 << 0.5 << 0.3;
    QTest::newRow("default") << defaultViewTransition(on) << 0.2 << 0.5 << 0.2;
    QTest::newRow("breathe") << breatheViewTransition(on) << 0.2 << 0.5 << 0.3;
    // No delay and equal lengths: old and new content fade across each other for the whole second.
    QTest::newRow("background") << backgroundViewTransition(on) << 0.0 << 1.0 << 1.0;
    // The delay stays at 0.2 s although the removal takes only 0.1 s, so the slot shows nothing
    // for a moment in between.
    QTest::newRow("plain fade") << fadeTransition(0.7, 0.1) << 0.2 << 0.7 << 0.1;
}

void TestAnimations::fadeTimings()
{
    QFETCH(Source, transition);
    QFETCH(double, delay);
    QFETCH(double, insertion);
    QFETCH(double, removal);
    Fixture f;
    f.slot->setTransition(transition);
    QVERIFY(f.show());
    f.settleOn("a");
    // Sample at exact instants: each step lands on a frame, and the remainder is done in a second step.
    const auto advanceTo = [&, start = f.clock.now()](double seconds) {
        // The start is caught when the lambda is made, just before the change, and the time
        // already passed is taken off. Instants therefore count from the change: going from 0.284
        // to 0.316 s advances 32 ms.
        f.scheduler.advance(
            std::chrono::milliseconds(qint64(std::llround(seconds * 1000)) - start.msecsTo(f.clock.now())));
    };
    f.slot->setContent(f.content("b"));
    const std::vector<std::pair<double, std::function<void()>>> checks = {
        {0, [&] { QCOMPARE(f.inserted().opacity, 0.0); }},
        {removal - 0.016, [&] { QCOMPARE(f.slot->leaving().size(), 1); }},
        {removal + 0.016, [&] { QCOMPARE(f.slot->leaving().size(), 0); }},
        {delay, [&] { QCOMPARE(f.inserted().opacity, 0.0); }},
        {delay + insertion / 2,
         [&] {
             // Half the time gives half the opacity on a symmetric curve. The wide tolerance
             // allows for an instant between two frames, such as 0.45 s, where the value shown is
             // slightly behind.
             QVERIFY2(near(f.inserted().opacity, 0.5, 0.06),
                      qPrintable(QString::number(f.inserted().opacity)));
         }},
        {delay + insertion + 0.016, [&] { QCOMPARE(f.inserted().opacity, 1.0); }},
    };
    auto inOrder = checks;
    // Time cannot run backwards, and the order of the instants differs by row: with a removal of
    // 0.3 s the check at the 0.2 s delay comes before both removal checks, with 0.1 s after them.
    // The stable sort keeps the written order for equal instants, as at 0 for the background row.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, check] : inOrder) {
        advanceTo(at);
        check();
        // A failed QCOMPARE inside a check returns only from that lambda, so the loop has to stop
        // by itself; it also adds the instant to the report.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at %1 s").arg(at)));
    }
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestAnimations::settingOnSwapsDefaultButFadeTransitionFades()
{
    // Animation starts out disabled, and both slots then change inside one newWithAnimation call.
    Fixture f(true);
    TransitionSlot* fading = new TransitionSlot(f.animator, &f.window);
    fading->resize(f.window.size());
    f.slot->setTransition(defaultViewTransition(f.settings));
    fading->setTransition(fadeTransition(0.5, 0.2));
    QVERIFY(f.show());
    f.settleOn("a");
    fading->setContent(f.content("a"));
    f.scheduler.advance(2000ms);

    newWithAnimation(f.settings, [&] {
        f.slot->setContent(f.content("b"));
        fading->setContent(f.content("b"));
    });
    // The default transition swaps at once: nothing is leaving and the new content is already at
    // rest. The plain fade takes no settings and still runs.
    QCOMPARE(f.slot->leaving().size(), 0);
    QVERIFY(f.inserted().isIdentity());
    QCOMPARE(fading->leaving().size(), 1);
    QCOMPARE(Fixture::layerOf(fading->currentWidget()).opacity, 0.0);
    // 0.2 s into the 0.5 s fade, after the 0.2 s delay.
    f.scheduler.advance(400ms);
    QVERIFY(Fixture::layerOf(fading->currentWidget()).opacity > 0);
    QVERIFY(f.inserted().isIdentity());

    // Switching the setting back takes effect at the next change.
    f.settings.setDisableAnimation(false);
    // The transition is not set again: the source given at the start consults the same settings
    // object at this change.
    newWithAnimation(f.settings, [&] { f.slot->setContent(f.content("c")); });
    QCOMPARE(f.slot->leaving().size(), 1);
    QCOMPARE(f.inserted().opacity, 0.0);
}

void TestAnimations::bareTransitionsMoveOnlyInAnimatedChanges_data()
{
    QTest::addColumn<bool>("throughNewWithAnimation");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("moves");
    QTest::newRow("plain change") << false << false << false;
    QTest::newRow("animated change") << true << false << true;
    QTest::newRow("animated change, animation off") << true << true << false;
}

void TestAnimations::bareTransitionsMoveOnlyInAnimatedChanges()
{
    QFETCH(bool, throughNewWithAnimation);
    QFETCH(bool, disabled);
    QFETCH(bool, moves);
    Fixture f(disabled);
    // Neither effect has an animation of its own, so without one from the change there is nothing
    // to move them and the content is swapped at once.
    f.slot->setTransition([] { return AnyTransition::blur().combined(AnyTransition::scaleDim()); });
    QVERIFY(f.show());
    f.settleOn("a");
    const auto change = [&] { f.slot->setContent(f.content("b")); };
    if (throughNewWithAnimation)
        newWithAnimation(f.settings, change);
    else
        change();
    // When the change is animated, the inserted widget starts from the full effect, blur 4 and
    // scale 0.99; otherwise it is at rest from the start.
    QCOMPARE(f.inserted().blurRadius, moves ? 4.0 : 0.0);
    QCOMPARE(f.inserted().scale, moves ? 0.99 : 1.0);
    QCOMPARE(f.slot->leaving().size(), moves ? 1 : 0);
    f.scheduler.advance(160ms); // the default change animation lasts 0.15 s
    QVERIFY(f.inserted().isIdentity());
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestAnimations::newAnimationDecidesAtEachChange_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("attachesNone");
    QTest::addColumn<int>("transaction"); // 0 none, 1 newWithAnimation, 2 one that ignores the setting
    QTest::addColumn<double>("valueAt100ms");
    // The attached animation is linear over 0.5 s, the transactions' linear over 1 s.
    QTest::newRow("attached, outside any change animation") << false << false << 0 << 0.2;
    QTest::newRow("attached beats the transaction") << false << false << 1 << 0.2;
    // Attaching none is not the same as attaching nothing: it cancels the transaction's animation,
    // and the value jumps to 1.
    QTest::newRow("attached none suppresses the transaction") << false << true << 1 << 1.0;
    QTest::newRow("animation off: nothing attached") << true << false << 0 << 1.0;
    // The attached none does not count while the setting is on, or the value would jump to 1 as
    // two rows above. The transaction's 1 s animation gives 0.1 instead.
    QTest::newRow("animation off: the transaction decides") << true << true << 2 << 0.1;
}

void TestAnimations::newAnimationDecidesAtEachChange()
{
    QFETCH(bool, disabled);
    QFETCH(bool, attachesNone);
    QFETCH(int, transaction);
    QFETCH(double, valueAt100ms);
    Fixture f(disabled);
    Animated<double> value(f.animator, 0);
    // Attached once, before the change; whether it applies is settled when the value is set.
    newAnimation(value, f.settings, attachesNone ? std::nullopt : std::optional(Anim::linear(0.5)));
    const auto change = [&] { value.set(1); };
    if (transaction == 1)
        newWithAnimation(f.settings, Anim::linear(1), change);
    else if (transaction == 2)
        Transaction::withAnimation(Anim::linear(1).ignoringSetting(), change);
    else
        change();
    f.scheduler.advance(100ms);
    // The tolerance covers the last frame before 100 ms: at 96 ms the 0.5 s animation stands at
    // 0.192.
    QVERIFY2(near(value.value(), valueAt100ms, 0.02), qPrintable(QString::number(value.value())));
}

void TestAnimations::vocabulary()
{
    QCOMPARE(quickSpring(), Anim::spring(0.3, 0.85));
    QCOMPARE(defaultChangeAnimation(), Anim::easeInOut(0.15));
    for (const Transition& bare : {AnyTransition::blur(), AnyTransition::scaleDim()}) {
        QCOMPARE(bare.insertion().size(), 1);
        // Without an animation of its own, a bare transition takes the one of the change, as
        // bareTransitionsMoveOnlyInAnimatedChanges relies on.
        QVERIFY(!bare.insertion().constFirst().animation);
        QCOMPARE(bare.insertion(), bare.removal());
    }
    // The other tests here expect these same two numbers as starting values.
    QCOMPARE(AnyTransition::blur().insertion().constFirst().active, 4.0);
    QCOMPARE(AnyTransition::scaleDim().insertion().constFirst().active, 0.99);
}

void TestAnimations::appStateSwitchIsReadAtEachCall()
{
    test::AppStateFixture::clearDefaults();
    // Declared before the fixture, so the folder is removed only after the fixture is gone.
    QTemporaryDir sounds;
    QVERIFY(test::AppStateFixture::installShippedSounds(sounds));
    test::AppStateFixture fixture;
    AppState& appState = fixture.make();
    // Built once, before either switch. Both later values must be seen through this one object,
    // which fails if it keeps a copy of the setting.
    const AppStateAnimationSettings settings(appState);
    appState.setDisableAnimation(true);
    QVERIFY(settings.disableAnimation());
    appState.setDisableAnimation(false);
    QVERIFY(!settings.disableAnimation());
}

QTEST_MAIN(TestAnimations)
#include "test_animations.moc"
