/*
 * Taps a reveal counter in scripted rhythms on a manual clock and checks which taps flip it,
 * whether it ends up shown and which toast goes with a flip. A data row holds the gaps in
 * milliseconds; the loop turns each gap into a clock advance and then one tap, so no real waiting
 * is involved. Results are gathered first and compared after the last tap.
 */
#include "app/growth/FeatureFlagRevealCounter.h"
#include "platform/time/Clock.h"

#include <QtTest>

using namespace kairu;

// Five taps, each within 2 seconds of the one before, flip the flag editor; a longer gap starts the count
// anew.
class TestFeatureFlagRevealCounter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void taps_data()
    {
        QTest::addColumn<QList<int>>("gapsMs");  // before each tap; the first from the page's creation
        QTest::addColumn<QList<int>>("flipsAt"); // taps (from 1) that flip the editor
        QTest::addColumn<bool>("shown");
        QTest::newRow("four taps") << QList<int>{100, 100, 100, 100} << QList<int>{} << false;
        QTest::newRow("five within 2 s") << QList<int>{100, 100, 100, 100, 100} << QList<int>{5} << true;
        QTest::newRow("gaps of exactly 2 s")
            << QList<int>{2000, 2000, 2000, 2000, 2000} << QList<int>{5} << true;
        QTest::newRow("four, then a fifth 2.1 s later")
            << QList<int>{100, 100, 100, 100, 2100} << QList<int>{} << false;
        // The late tap 5 is not lost but opens a new run, so taps 5 to 9 are the five and the flip
        // comes at 9.
        QTest::newRow("four, a fifth 2.1 s later, four more")
            << QList<int>{100, 100, 100, 100, 2100, 100, 100, 100, 100} << QList<int>{9} << true;
        QTest::newRow("first tap long after the page opened")
            << QList<int>{60000, 100, 100, 100, 100} << QList<int>{5} << true;
        // A flip also restarts the count: taps 6 to 10 flip again, and two flips lead back to
        // hidden.
        QTest::newRow("five, then five more")
            << QList<int>{100, 100, 100, 100, 100, 100, 100, 100, 100, 100} << QList<int>{5, 10} << false;
    }

    void taps()
    {
        QFETCH(QList<int>, gapsMs);
        QFETCH(QList<int>, flipsAt);
        QFETCH(bool, shown);
        ManualClock clock;
        FeatureFlagRevealCounter counter(clock);
        QList<int> flips;
        QStringList toasts;
        for (int i = 0; i < gapsMs.size(); ++i) {
            clock.advance(gapsMs.at(i));
            if (counter.tap()) {
                flips.append(i + 1);
                // The text is read straight after its flip, because it alternates with the state.
                toasts.append(counter.toastMessage());
            }
        }
        QCOMPARE(flips, flipsAt);
        QCOMPARE(counter.isFeatureFlagManagerShown(), shown);
        // Index 0 is the first flip, so even indices announce showing and odd ones hiding; a row
        // without flips compares nothing here.
        for (int i = 0; i < toasts.size(); ++i)
            QCOMPARE(toasts.at(i),
                     i % 2 == 0 ? u"Feature Flag Manager Shown"_qs : u"Feature Flag Manager Hidden"_qs);
    }
};

QTEST_GUILESS_MAIN(TestFeatureFlagRevealCounter)
#include "test_featureflagrevealcounter.moc"
