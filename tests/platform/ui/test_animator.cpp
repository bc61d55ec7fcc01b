/*
 * Exercises animated values, the animator that moves them and the transactions that choose their
 * animation, all on virtual time. Setting a value picks an animation from the call, from what is
 * attached to the value or from the current transaction, and jumps if there is none or the user's
 * setting forbids it. Running animations share one frame timer in the scheduler, so its pending
 * count tells whether anything still moves. Values refer to the animator, so the fixture is
 * declared first and outlives them.
 */
#include "platform/ui/Animated.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Transaction.h"

#include <QColor>
#include <QPointF>
#include <QTest>
#include <memory>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

using Fixture = test::VirtualAnimator;

} // namespace

class TestAnimator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameTimerLivesOnlyWhileAnimating();
    void droppingHandlesStopsTheTimer();
    void destroyingValueStopsItsAnimation();
    void retargetsFromCurrentValue();
    void interpolatesPointsAndColours();
    void settingDecidesPerChange_data();
    void settingDecidesPerChange();
    void transactionBodyRunsOnceBeforeReturning();
    void transactionAnimationReachesValues_data();
    void transactionAnimationReachesValues();
    void nestedTransactionsRestoreTheOuter();
};

void TestAnimator::frameTimerLivesOnlyWhileAnimating()
{
    Fixture f;
    QCOMPARE(f.scheduler.pendingCount(), 0);
    int changes = 0;
    Animated<double> value(f.animator, 0, [&] { ++changes; });
    f.scheduler.advance(1000ms);
    QCOMPARE(f.scheduler.pendingCount(), 0);

    value.set(1, Anim::linear(0.1));
    QCOMPARE(f.scheduler.pendingCount(), 1);
    QCOMPARE(changes, 1); // the first frame is shown at once
    QVERIFY(value.isAnimating());
    f.scheduler.advance(96ms);
    QVERIFY(value.value() > 0.9 && value.value() < 1);
    // Goes to 116 ms, past the 100 ms end, so the frame after the end lands on the target and the
    // timer stops.
    f.scheduler.advance(20ms);
    QCOMPARE(value.value(), 1.0);
    QVERIFY(!value.isAnimating());
    QVERIFY(!f.animator.isAnimating());
    QCOMPARE(f.scheduler.pendingCount(), 0);
    // Once settled, the change callback must stay silent however much time passes.
    const int settled = changes;
    f.scheduler.advance(1000ms);
    QCOMPARE(changes, settled);
}

void TestAnimator::droppingHandlesStopsTheTimer()
{
    Fixture f;
    double a = 0;
    double b = 0;
    bool finished = false;
    // The handles own the animations, so dropping one ends it; the finish callback is for
    // animations that run to their end, and the check below shows that a cancel does not call it.
    Cancellable first = f.animator.start(
        Anim::linear(1), [&](double p) { a = p; }, [&] { finished = true; });
    Cancellable second = f.animator.start(Anim::linear(1).repeatForever(), [&](double p) { b = p; });
    QCOMPARE(f.animator.runningCount(), 2);
    QCOMPARE(f.scheduler.pendingCount(), 1); // one timer for all
    // The exact comparison needs a frame to fall on 304 ms; a time between frames would show the
    // progress of the frame before.
    f.scheduler.advance(304ms);
    QCOMPARE(a, 0.304);
    first.cancel();
    f.scheduler.advance(304ms);
    QCOMPARE(a, 0.304); // stopped where it was
    QVERIFY(!finished);
    // The remaining animation keeps its own start time and is undisturbed by the cancel: 304 + 304
    // = 608 ms.
    QCOMPARE(b, 0.608);
    QCOMPARE(f.scheduler.pendingCount(), 1);
    second.cancel();
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestAnimator::destroyingValueStopsItsAnimation()
{
    Fixture f;
    // Held by pointer so that it can be destroyed while the animator and its scheduler live on.
    auto value = std::make_unique<Animated<QPointF>>(f.animator, QPointF());
    value->set(QPointF(10, 10), Anim::easeInOut(1));
    value.reset();
    QCOMPARE(f.scheduler.pendingCount(), 0);
    f.scheduler.advance(2000ms); // nothing left to call into the destroyed value
}

void TestAnimator::retargetsFromCurrentValue()
{
    Fixture f;
    Animated<double> value(f.animator, 0);
    value.set(100, Anim::linear(1));
    f.scheduler.advance(496ms);
    QCOMPARE(value.value(), 49.6);
    // The new animation runs from 49.6 to 0 over a full second of its own, so after 496 ms the
    // value is 49.6 * 0.504, about 25.
    value.set(0, Anim::linear(1));
    QCOMPARE(value.target(), 0.0);
    QCOMPARE(value.value(), 49.6); // continues from where it is, no jump
    f.scheduler.advance(496ms);
    QVERIFY(std::abs(value.value() - 49.6 * (1 - 0.496)) < 1e-9);
    // 496 + 512 = 1008 ms, just past the end of the second animation.
    f.scheduler.advance(512ms);
    QCOMPARE(value.value(), 0.0);
    // The same target again changes nothing, not even the animation under way.
    value.set(10, Anim::linear(1));
    f.scheduler.advance(496ms);
    // No animation would normally mean a jump to 10, but the target is already 10, so the value
    // stays at 10 * 0.496 = 4.96.
    value.set(10, std::nullopt);
    QCOMPARE(value.value(), 4.96);
}

void TestAnimator::interpolatesPointsAndColours()
{
    Fixture f;
    Animated<QPointF> point(f.animator, QPointF(0, 10));
    Animated<QColor> colour(f.animator, QColor(0, 0, 255, 0));
    point.set(QPointF(20, -10), Anim::linear(1));
    colour.set(QColor(255, 0, 0), Anim::linear(1));
    f.scheduler.advance(496ms);
    // Each coordinate moves by itself: 20 * 0.496 = 9.92 and 10 - 20 * 0.496 = 0.08.
    QCOMPARE(point.value(), QPointF(9.92, 0.08));
    // Fading in from a transparent blue shows red at half strength, with no blue in it.
    const QColor mid = colour.value();
    // Colours are weighted by their alpha: the start has alpha 0 and adds no blue, and red is 255
    // * 0.496 divided by the mixed alpha 0.496, which is 255 again. Mixing the channels directly
    // would give a murky purple.
    QCOMPARE(mid.blue(), 0);
    QCOMPARE(mid.red(), 255);
    QVERIFY(std::abs(mid.alphaF() - 0.496) < 0.01);
    f.scheduler.advance(1000ms);
    QCOMPARE(colour.value(), QColor(255, 0, 0));
}

void TestAnimator::settingDecidesPerChange_data()
{
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("ignoring");
    QTest::addColumn<bool>("animates");
    QTest::newRow("on, following") << false << false << true;
    QTest::newRow("off, following") << true << false << false;
    QTest::newRow("off, ignoring the setting") << true << true << true;
}

void TestAnimator::settingDecidesPerChange()
{
    QFETCH(bool, disabled);
    QFETCH(bool, ignoring);
    QFETCH(bool, animates);
    Fixture f;
    Animated<double> value(f.animator, 0);
    const Anim animation = ignoring ? Anim::easeOut(0.5).ignoringSetting() : Anim::easeOut(0.5);
    // Switched after the value was made, so the setting has to be read when the value changes and
    // not when it is built.
    f.settings.setDisableAnimation(disabled);
    value.set(1, animation);
    // An animated change still shows its starting value right after the call; a jump is already at
    // the target.
    QCOMPARE(value.value(), animates ? 0.0 : 1.0);
    QCOMPARE(f.scheduler.pendingCount(), animates ? 1 : 0);
    // The switch is read again at the next change.
    f.settings.setDisableAnimation(!disabled);
    value.set(2, animation);
    // The switch was just inverted, so a row that began disabled now animates, and one that began
    // enabled jumps and ends the animation under way.
    const bool animatesNow = ignoring || disabled;
    QCOMPARE(value.isAnimating(), animatesNow);
    f.scheduler.advance(1000ms);
    QCOMPARE(value.value(), 2.0);
}

void TestAnimator::transactionBodyRunsOnceBeforeReturning()
{
    Fixture f;
    Animated<double> value(f.animator, 0);
    int runs = 0;
    Transaction::withAnimation(Anim::linear(1), [&] {
        ++runs;
        QVERIFY(Transaction::current() != nullptr);
        // No animation is passed here, so the value has to find the one of the surrounding
        // transaction.
        value.set(1);
    });
    QCOMPARE(runs, 1);
    QVERIFY(Transaction::current() == nullptr);
    QVERIFY(value.isAnimating());
}

void TestAnimator::transactionAnimationReachesValues_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<bool>("transactionAnimates");
    QTest::addColumn<int>("attachment"); // 0 none, 1 an animation, 2 explicitly none, 3 attached nothing now
    QTest::addColumn<double>("expectedAt100ms");
    // Linear over 1 s from the transaction, over 0.5 s from the attachment.
    QTest::newRow("no transaction: jumps") << false << false << 0 << 1.0;
    // 100 ms of 1 s gives 0.1; the rows where the attached animation wins give 100 / 500 = 0.2.
    QTest::newRow("animated transaction") << true << true << 0 << 0.1;
    QTest::newRow("transaction without animation: jumps") << true << false << 0 << 1.0;
    QTest::newRow("attached animation wins") << true << true << 1 << 0.2;
    QTest::newRow("attached outside any transaction") << false << false << 1 << 0.2;
    QTest::newRow("attached none suppresses") << true << true << 2 << 1.0;
    QTest::newRow("nothing attached now: transaction decides") << true << true << 3 << 0.1;
}

void TestAnimator::transactionAnimationReachesValues()
{
    QFETCH(bool, inTransaction);
    QFETCH(bool, transactionAnimates);
    QFETCH(int, attachment);
    QFETCH(double, expectedAt100ms);
    Fixture f;
    Animated<double> value(f.animator, 0);
    if (attachment > 0)
        value.attachAnimation([attachment]() -> std::optional<AttachedAnimation> {
            // Two levels of optional tell the cases apart: an empty outer one leaves the choice to
            // the transaction, while an attachment holding no animation forces a jump.
            if (attachment == 3)
                return std::nullopt;
            return AttachedAnimation{attachment == 1 ? std::optional(Anim::linear(0.5)) : std::nullopt};
        });
    const auto change = [&] { value.set(1); };
    if (inTransaction)
        Transaction::withAnimation(transactionAnimates ? std::optional(Anim::linear(1)) : std::nullopt,
                                   change);
    else
        change();
    f.scheduler.advance(100ms);
    // 100 ms need not fall on a frame, so the value may lag slightly; 0.02 allows for that and
    // still separates 0.1 from 0.2.
    QVERIFY2(std::abs(value.value() - expectedAt100ms) < 0.02, qPrintable(QString::number(value.value())));
}

void TestAnimator::nestedTransactionsRestoreTheOuter()
{
    Fixture f;
    Animated<double> inner(f.animator, 0);
    Animated<double> outer(f.animator, 0);
    Transaction::withAnimation(Anim::linear(1), [&] {
        // The inner transaction has no animation and hides the outer one only while its body runs.
        // If the outer one were not restored afterwards, the next change would jump too.
        Transaction::withAnimation(std::nullopt, [&] { inner.set(1); });
        outer.set(1);
    });
    QCOMPARE(inner.value(), 1.0);
    QVERIFY(outer.isAnimating());
}

QTEST_GUILESS_MAIN(TestAnimator)
#include "test_animator.moc"
