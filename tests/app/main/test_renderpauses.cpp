/*
 * Checks how pauses are coloured against their session, converted to and from metadata records,
 * removed by index and summed up in a line of text. Times are offsets from one fixed, hour-long
 * session, in UTC so that no clock change can shift them. Reversed, zero-length and out-of-range
 * pauses are part of the input: the functions have to give a result for them rather than reject or
 * reorder them.
 */
#include "app/main/RenderPauses.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::RenderPauses;

namespace {

// A session from 10:00:00 to 11:00:00 UTC.
const QDateTime sessionStart = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
const QDateTime sessionEnd = sessionStart.addSecs(3600);

} // namespace

Q_DECLARE_METATYPE(kairu::RenderPauses::PickerBackground)

class TestRenderPauses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backgrounds_data()
    {
        using B = PickerBackground;
        // Offsets from the session's start: negative lies before it, and 3'600'000 is its end.
        // Both bounds belong to the session, so 0 and 3'600'000 stay uncoloured, while one
        // millisecond beyond either gives FaintYellow on that side alone.
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<B>("startSide");
        QTest::addColumn<B>("endSide");
        QTest::newRow("from the session's start") << qint64(0) << qint64(600'000) << B::None << B::None;
        QTest::newRow("a second before the start")
            << qint64(-1000) << qint64(600'000) << B::FaintYellow << B::None;
        QTest::newRow("a millisecond before the start")
            << qint64(-1) << qint64(600'000) << B::FaintYellow << B::None;
        QTest::newRow("up to the end") << qint64(600'000) << qint64(3'600'000) << B::None << B::None;
        // No one-second allowance on the colour, unlike the bounds test.
        QTest::newRow("a second past the end")
            << qint64(600'000) << qint64(3'601'000) << B::None << B::FaintYellow;
        QTest::newRow("a millisecond past the end")
            << qint64(600'000) << qint64(3'600'001) << B::None << B::FaintYellow;
        QTest::newRow("over both ends")
            << qint64(-1000) << qint64(3'601'000) << B::FaintYellow << B::FaintYellow;
        // Red needs an end strictly before the start, so a pause of no length gets no colour.
        QTest::newRow("zero length") << qint64(600'000) << qint64(600'000) << B::None << B::None;
        QTest::newRow("ends a second before it starts")
            << qint64(600'000) << qint64(599'000) << B::Red << B::Red;
        // Reversed wins over the session's bounds.
        QTest::newRow("reversed and outside") << qint64(3'700'000) << qint64(-5000) << B::Red << B::Red;
    }

    void backgrounds()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(PickerBackground, startSide);
        QFETCH(PickerBackground, endSide);
        const PauseTuple pause{sessionStart.addMSecs(startMs), sessionStart.addMSecs(endMs)};
        const RowBackgrounds colours = rowBackgrounds(pause, sessionStart, sessionEnd);
        QCOMPARE(colours.start, startSide);
        QCOMPARE(colours.end, endSide);
    }

    void conversionsRoundTrip()
    {
        // The offsets of 1500 and 2500 milliseconds would expose a conversion that cuts to whole
        // seconds.
        const QList<PauseTuple> pauses{{sessionStart.addSecs(600), sessionStart.addSecs(900)},
                                       {sessionStart.addMSecs(1500), sessionStart.addMSecs(2500)},
                                       // Out of order and reversed pairs are kept as they are.
                                       {sessionStart.addSecs(300), sessionStart.addSecs(200)}};
        const QList<SessionMeta> meta = convertTupleToMetaPauses(pauses);
        QCOMPARE(meta.size(), pauses.size());
        for (qsizetype i = 0; i < meta.size(); ++i) {
            QVERIFY(meta[i].type == SessionMetaType::PAUSE);
            QCOMPARE(meta[i].startDate, pauses[i].first);
            QCOMPARE(meta[i].endDate, pauses[i].second);
        }
        QCOMPARE(convertMetaPausesToTuplePauses(meta), pauses);
        QVERIFY(convertTupleToMetaPauses({}).isEmpty());
        QVERIFY(convertMetaPausesToTuplePauses({}).isEmpty());
    }

    void removingAMiddlePause()
    {
        const PauseTuple first{sessionStart.addSecs(60), sessionStart.addSecs(120)};
        const PauseTuple second{sessionStart.addSecs(600), sessionStart.addSecs(700)};
        const PauseTuple third{sessionStart.addSecs(1200), sessionStart.addSecs(1300)};
        QCOMPARE(removingPause({first, second, third}, 1), (QList<PauseTuple>{first, third}));
        // An index equal to the size, like a negative one, leaves the list as it was.
        QCOMPARE(removingPause({first, second, third}, 3), (QList<PauseTuple>{first, second, third}));
        QCOMPARE(removingPause({first, second, third}, -1), (QList<PauseTuple>{first, second, third}));
    }

    void lengthLine_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<QString>("expected");
        // 3'900'000 milliseconds are 65 minutes, split into 1h and 5min. The reversed row splits
        // -65 the same way, so both parts carry the sign.
        QTest::newRow("an hour and five minutes")
            << qint64(0) << qint64(3'900'000) << u"$duration: 1h 5min"_qs;
        // One minute and 59.999 seconds: cut, not rounded to two.
        QTest::newRow("a fraction is dropped") << qint64(0) << qint64(119'999) << u"$duration: 0h 1min"_qs;
        QTest::newRow("reversed") << qint64(3'900'000) << qint64(0) << u"$duration: -1h -5min"_qs;
    }

    void lengthLine()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        QFETCH(QString, expected);
        // The namespace is spelled out because this slot has the same name and would hide the free
        // function.
        QCOMPARE(RenderPauses::lengthLine({sessionStart.addMSecs(startMs), sessionStart.addMSecs(endMs)}),
                 expected);
    }

    void lengthLineAtTheEndsOfTheCalendar()
    {
        // The span is about 10.5 billion minutes, beyond a 32-bit integer, where a wrapped count
        // could come out with the wrong sign. The checks look at the sign, not at the digits.
        const QDateTime first = QDateTime(QDate(-9999, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime last = QDateTime(QDate(9999, 12, 31), QTime(23, 59), Qt::UTC);
        const QString forward = RenderPauses::lengthLine({first, last});
        const QString backward = RenderPauses::lengthLine({last, first});
        QVERIFY(forward.startsWith(u"$duration: "_qs));
        QVERIFY(!forward.contains(u'-'));
        QVERIFY(backward.contains(u'-'));
    }
};

QTEST_GUILESS_MAIN(TestRenderPauses)
#include "test_renderpauses.moc"
