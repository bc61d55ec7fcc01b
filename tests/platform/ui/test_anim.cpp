/*
 * Pins down animation curves as plain functions of elapsed seconds, with no clock or timer
 * involved. Table rows compare the progress of eased, linear, spring, delayed and repeating
 * animations with fixed numbers, and the other cases check when an animation counts as finished
 * and what its modifiers keep. Progress runs from 0 to 1, though a spring may pass 1 on its way.
 */
#include "platform/ui/Anim.h"

#include <QTest>
#include <cmath>

using namespace kairu::ui;

// Lets test data columns carry an Anim; the macro belongs outside any namespace, hence the full
// name.
Q_DECLARE_METATYPE(kairu::ui::Anim)

class TestAnim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressAtFixedTimes_data();
    void progressAtFixedTimes();
    void springsSettleWithinTolerance_data();
    void springsSettleWithinTolerance();
    void repeatForeverNeverFinishes();
    void settingFlagSurvivesModifiers();
};

void TestAnim::progressAtFixedTimes_data()
{
    QTest::addColumn<Anim>("animation");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("expected");
    const Anim second = Anim::easeInOut(1);
    QTest::newRow("ease-in-out start") << second << 0.0 << 0.0;
    QTest::newRow("ease-in-out 10%") << second << 0.1 << 0.019722;
    QTest::newRow("ease-in-out quarter") << second << 0.25 << 0.129162;
    QTest::newRow("ease-in-out half") << second << 0.5 << 0.5;
    // The curve is symmetric about its middle, so this is 1 - 0.019722.
    QTest::newRow("ease-in-out 90%") << second << 0.9 << 0.980278;
    QTest::newRow("ease-in-out end") << second << 1.0 << 1.0;
    QTest::newRow("ease-in-out after") << second << 7.0 << 1.0;
    QTest::newRow("ease-in quarter") << Anim::easeIn(1) << 0.25 << 0.093465;
    QTest::newRow("ease-in half") << Anim::easeIn(1) << 0.5 << 0.315357;
    QTest::newRow("ease-out quarter") << Anim::easeOut(1) << 0.25 << 0.378138;
    QTest::newRow("ease-out 90%") << Anim::easeOut(1) << 0.9 << 0.982973;
    QTest::newRow("linear") << Anim::linear(2) << 0.5 << 0.25;
    // Time is taken as a share of the duration: 0.05 / 0.2 = 0.25, which gives the quarter value
    // above.
    QTest::newRow("short duration scales time") << Anim::easeInOut(0.2) << 0.05 << 0.129162;
    QTest::newRow("default lasts 0.35 s") << Anim::default_() << 0.175 << 0.5;
    QTest::newRow("unnamed ease-in lasts 0.35 s") << Anim::easeIn() << 0.35 << 1.0;
    QTest::newRow("before the delay") << Anim::linear(1).delay(0.2) << 0.2 << 0.0;
    QTest::newRow("after the delay") << Anim::linear(1).delay(0.2) << 0.7 << 0.5;
    // Any time after zero is the end, without dividing by the duration.
    QTest::newRow("zero duration jumps") << Anim::linear(0) << 0.001 << 1.0;
    QTest::newRow("quick spring early") << Anim::spring(0.3, 0.85) << 0.1 << 0.681166;
    QTest::newRow("quick spring overshoots") << Anim::spring(0.3, 0.85) << 0.3 << 1.00602;
    // With critical damping progress is 1 - (1 + x) * exp(-x), where x = 2 * pi * 0.2 / 0.5, about
    // 2.513, giving 0.715416.
    QTest::newRow("critical spring") << Anim::spring(0.5, 1.0) << 0.2 << 0.715416;
    QTest::newRow("critical spring late") << Anim::spring(0.5, 1.0) << 0.5 << 0.986399;
    // The delay is taken off first: 1.2 - 1 = 0.2, the same value as the undelayed spring at 0.2.
    QTest::newRow("delayed spring") << Anim::spring(0.5, 1.0).delay(1) << 1.2 << 0.715416;
    QTest::newRow("autoreverse first leg") << Anim::linear(1).repeatForever() << 0.25 << 0.25;
    // 1.25 is a quarter into the second leg, which runs backwards: 1 - 0.25 = 0.75.
    QTest::newRow("autoreverse way back") << Anim::linear(1).repeatForever() << 1.25 << 0.75;
    QTest::newRow("autoreverse third leg") << Anim::linear(1).repeatForever() << 2.25 << 0.25;
    QTest::newRow("repeat restarts") << Anim::linear(1).repeatForever(false) << 1.25 << 0.25;
}

void TestAnim::progressAtFixedTimes()
{
    QFETCH(Anim, animation);
    QFETCH(double, elapsed);
    QFETCH(double, expected);
    // The expected values are rounded to about six digits, so the comparison allows for that
    // rounding.
    QVERIFY2(std::abs(animation.progress(elapsed) - expected) < 1e-5,
             qPrintable(QStringLiteral("%1 instead of %2").arg(animation.progress(elapsed)).arg(expected)));
}

void TestAnim::springsSettleWithinTolerance_data()
{
    QTest::addColumn<double>("response");
    QTest::addColumn<double>("damping");
    QTest::addColumn<double>("settle");
    QTest::addColumn<bool>("overshoots");
    QTest::newRow("quick spring") << 0.3 << 0.85 << 0.42403 << true;
    QTest::newRow("critically damped") << 0.5 << 1.0 << 0.73477 << false;
    // A negative settle time means that no fixed number is compared; the remaining checks still
    // apply.
    QTest::newRow("overdamped") << 0.5 << 1.5 << -1.0 << false;
}

void TestAnim::springsSettleWithinTolerance()
{
    QFETCH(double, response);
    QFETCH(double, damping);
    QFETCH(double, settle);
    QFETCH(bool, overshoots);
    const Anim spring = Anim::spring(response, damping);
    if (settle > 0)
        QVERIFY(std::abs(spring.duration() - settle) < 1e-4);
    // The duration must be the moment of settling itself: a millisecond earlier the spring still
    // counts as moving.
    QVERIFY(!spring.isFinished(spring.duration() - 0.001));
    QVERIFY(spring.isFinished(spring.duration()));
    QCOMPARE(spring.progress(spring.duration()), 1.0);
    // The snap to the target at the end is no bigger than the tolerance.
    QVERIFY(std::abs(1 - spring.progress(spring.duration() - 1e-9)) <= Anim::springTolerance * 1.0001);
    // Samples the motion each millisecond to find its peak, stopping short of the end, where
    // progress is set to exactly 1.
    double highest = 0;
    for (double t = 0.001; t < spring.duration(); t += 0.001)
        highest = std::max(highest, spring.progress(t));
    QCOMPARE(highest > 1, overshoots);
}

void TestAnim::repeatForeverNeverFinishes()
{
    const Anim pulse = Anim::easeInOut(0.5).repeatForever();
    QVERIFY(!pulse.isFinished(1e6));
    QVERIFY(Anim::easeInOut(0.5).isFinished(0.5));
    // The delay counts towards the end, which here comes at 0.1 + 0.5 = 0.6 s.
    QVERIFY(!Anim::easeInOut(0.5).delay(0.1).isFinished(0.5));
}

void TestAnim::settingFlagSurvivesModifiers()
{
    const Anim plain = Anim::easeInOut(0.2);
    QVERIFY(plain.followsSetting());
    // The flag is set first so that both later modifiers have to carry it along; plain itself
    // stays unchanged.
    const Anim ignoring = plain.ignoringSetting().delay(0.2).repeatForever();
    QVERIFY(!ignoring.followsSetting());
    QCOMPARE(ignoring.delaySeconds(), 0.2);
    // The flag takes part in equality, so two animations with the same curve differ if only one
    // follows the setting.
    QVERIFY(!(plain == plain.ignoringSetting()));
}

QTEST_GUILESS_MAIN(TestAnim)
#include "test_anim.moc"
