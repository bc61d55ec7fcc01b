/*
 * Checks how the start, end and duration of a date picker keep one another consistent, on virtual
 * time and in several time zones. An assignment is announced at once and queues a reaction; after
 * a quiet period the reaction may write another of the values, until nothing is pending. Fixture
 * plays that wait by advancing the scheduler, while the model's own settle() gets there with the
 * clock standing still, and one table of rows holds both ways to the same results. The time zone
 * is state of the whole process: a test sets it before parsing local dates, and cleanup puts UTC
 * back.
 */
#include "app/main/DatePickerModel.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <ctime>
#include <limits>
#include <tuple>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// The ends of the 64-bit range, where turning hours into seconds or adding the minutes would
// overflow without a limit.
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

// Changes the zone for the whole process. tzset makes the C library read TZ again; without it,
// local conversions could go on using the earlier zone. The effect outlasts the calling test.
void useZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// A local date of the zone in force: "yyyy-MM-dd HH:mm", with ":ss" or ":ss.zzz" when given.
QDateTime local(const QString& text)
{
    // The longest pattern is tried first and the first that fits wins. None of them names a zone,
    // so the text is read as local time: "2024-05-14 10:00" is a different instant in Kolkata than
    // in New York.
    for (const QString& format :
         {u"yyyy-MM-dd HH:mm:ss.zzz"_qs, u"yyyy-MM-dd HH:mm:ss"_qs, u"yyyy-MM-dd HH:mm"_qs}) {
        const QDateTime date = QDateTime::fromString(text, format);
        if (date.isValid())
            return date;
    }
    // Text that fits no pattern comes back as an invalid date and does not stop the test here.
    return {};
}

// "1,30,0" becomes {1, 30, 0}. A missing part is read as an empty string and converts to 0, so "2"
// would mean two hours. Signs are kept, as in "-25,0,0".
HourMinuteSecond triple(const QString& text)
{
    const QStringList parts = text.split(u',');
    return {parts.value(0).toLongLong(), parts.value(1).toLongLong(), parts.value(2).toLongLong()};
}

// Checks compare triples in this form so that a failed QCOMPARE prints both values readably.
QString text(const HourMinuteSecond& t)
{
    return u"(%1, %2, %3)"_qs.arg(t.hour).arg(t.minute).arg(t.second);
}

// The scheduler is built on the clock, so the clock is declared first. Tests make the fixture
// before the model, which means that the model is destroyed while both still exist.
struct Fixture
{
    ManualClock clock{QDateTime::fromString(u"2024-05-14T12:00:00Z"_qs, Qt::ISODate)};
    ManualScheduler scheduler{clock};

    // Advances virtual time one debounce at a time until no reaction waits; the number of passes it took.
    int settle()
    {
        // The limit of 50 keeps reactions that go on triggering each other from hanging the run;
        // the count returned then fails a check against fewPasses.
        int passes = 0;
        while (scheduler.pendingCount() > 0 && passes < 50) {
            scheduler.advance(DatePickerModel::debounceDelay);
            ++passes;
        }
        return passes;
    }
};

// Settling takes a few passes of the debounce, never an echo between the reactions.
constexpr int fewPasses = 5;

} // namespace

// QtTest runs the private slots as tests, apart from those ending in _data, which fill the table
// for the slot they are named after, and cleanup. runReactionRow stays outside the slots so that
// it is not run by itself: it takes an argument and needs a row to fetch.
class TestDatePickerModel : public QObject
{
    Q_OBJECT

private:
    void runReactionRow(bool atOnce);

private Q_SLOTS:
    // QtTest calls this after a test whether it passed or failed, so a zone set by one does not
    // reach the next.
    void cleanup() { useZone("UTC"); }

    void freshInstanceEndsNow();
    void reactions_data();
    void reactions();
    // The same changes settled at once, as a form does before it saves: the same dates, with no time passing.
    void settlingAtOnceGivesWhatWaitingGives_data() { reactions_data(); }
    void settlingAtOnceGivesWhatWaitingGives();
    void anIntervalShownStaysAsGiven_data();
    void anIntervalShownStaysAsGiven();
    void burstReachesTheReactionOnce();
    void everyAssignmentIsAnnounced();
    void reassigningBothRunsBothReactions();
    void splitAndJoin_data();
    void splitAndJoin();
    void farApartDatesNeverOverflow_data();
    void farApartDatesNeverOverflow();
    void sharedIsMadeOnce();
};

void TestDatePickerModel::freshInstanceEndsNow()
{
    Fixture f;
    DatePickerModel model(f.clock, f.scheduler);
    QCOMPARE(model.endDate(), f.clock.now());
    // 1500 seconds are the 25 minutes that the duration shows; the end is the clock's present time
    // and the start is counted back from it.
    QCOMPARE(model.startDate(), f.clock.now().addSecs(-1500));
    QCOMPARE(model.hourMinDuration(), (HourMinuteSecond{0, 25, 0}));
    QSignalSpy durations(&model, &DatePickerModel::hourMinDurationChanged);
    QSignalSpy ends(&model, &DatePickerModel::endDateChanged);
    // The reactions each see the first values once and find them consistent.
    QVERIFY(f.settle() <= fewPasses);
    // The spies were attached after construction, so a signal here could come only from a reaction
    // rewriting values that already agree.
    QCOMPARE(durations.count(), 0);
    QCOMPARE(ends.count(), 0);
}

// The start rows work against the end. A start later than the end on the same day goes back a day.
// One set days earlier is pulled to the end's day if its clock time is before the end's: with an
// end on 14 May 09:00, 11 May 08:00 becomes 14 May 08:00, while 11 May 10:00 stays and gives 71
// hours. A start on the day after the end also stays, with a negative duration.
void TestDatePickerModel::reactions_data()
{
    // A row holds an interval, one change to it and the three values expected once everything has
    // settled. An empty "changed" checks the starting interval alone.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("changed"); // start, end, duration or nothing
    QTest::addColumn<QString>("value");   // a date, or a triple "h,m,s"
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<QString>("expectedEnd");
    // Durations are whole seconds with the fraction cut off: 10:00:00 to 10:24:59.900 is 0,24,59.
    // An end less than a second from where the duration would put it is not rewritten, which keeps
    // the .600 of 11:00:00.600.
    QTest::addColumn<QString>("expectedDuration");

    // Both zones expect the same values, as no clock change falls on these days in May. With a
    // start at 10:00, an end set to 09:00 is taken as the next day, 23 hours on. A duration of 25
    // hours is cut to the part below a day, 1 hour, yet exactly 24 hours stays. A duration of -1
    // hour would put the end at 09:00, which again counts as the next day and gives 23 hours.
    for (const QByteArray& zone : {QByteArray("Asia/Kolkata"), QByteArray("America/New_York")}) {
        // Names rows in the form "Asia/Kolkata: one day". It returns a pointer because the deduced
        // return type of a lambda drops a reference, and the values must be streamed into the row
        // that QtTest holds, not into a copy.
        const auto row = [&zone](const char* name) {
            return &QTest::newRow(
                u"%1: %2"_qs.arg(QString::fromLatin1(zone), QString::fromUtf8(name)).toUtf8().constData());
        };
        *row("one day") << zone << "2024-05-14 10:00"
                        << "2024-05-14 11:30"
                        << ""
                        << ""
                        << "2024-05-14 10:00"
                        << "2024-05-14 11:30"
                        << "1,30,0";
        *row("end before the start is the next day") << zone << "2024-05-14 10:00"
                                                     << "2024-05-14 11:00"
                                                     << "end"
                                                     << "2024-05-14 09:00"
                                                     << "2024-05-14 10:00"
                                                     << "2024-05-15 09:00"
                                                     << "23,0,0";
        *row("start after the end is the day before") << zone << "2024-05-14 00:00"
                                                      << "2024-05-14 01:00"
                                                      << "start"
                                                      << "2024-05-14 23:00"
                                                      << "2024-05-13 23:00"
                                                      << "2024-05-14 01:00"
                                                      << "2,0,0";
        *row("start days earlier with an earlier clock time moves to the end's day")
            << zone << "2024-05-14 07:00"
            << "2024-05-14 09:00"
            << "start"
            << "2024-05-11 08:00"
            << "2024-05-14 08:00"
            << "2024-05-14 09:00"
            << "1,0,0";
        *row("start days earlier with a later clock time stays") << zone << "2024-05-14 07:00"
                                                                 << "2024-05-14 09:00"
                                                                 << "start"
                                                                 << "2024-05-11 10:00"
                                                                 << "2024-05-11 10:00"
                                                                 << "2024-05-14 09:00"
                                                                 << "71,0,0";
        *row("start a day earlier at the end's clock time stays") << zone << "2024-05-14 13:00"
                                                                  << "2024-05-14 14:00"
                                                                  << "start"
                                                                  << "2024-05-13 14:00"
                                                                  << "2024-05-13 14:00"
                                                                  << "2024-05-14 14:00"
                                                                  << "24,0,0";
        *row("start on the day after stays, negative") << zone << "2024-05-14 13:00"
                                                       << "2024-05-14 14:00"
                                                       << "start"
                                                       << "2024-05-15 15:00"
                                                       << "2024-05-15 15:00"
                                                       << "2024-05-14 14:00"
                                                       << "-25,0,0";
        *row("duration moves the end") << zone << "2024-05-14 10:00"
                                       << "2024-05-14 10:25"
                                       << "duration"
                                       << "1,30,0"
                                       << "2024-05-14 10:00"
                                       << "2024-05-14 11:30"
                                       << "1,30,0";
        *row("a day and more collapses below a day") << zone << "2024-05-14 10:00"
                                                     << "2024-05-14 10:25"
                                                     << "duration"
                                                     << "25,0,0"
                                                     << "2024-05-14 10:00"
                                                     << "2024-05-14 11:00"
                                                     << "1,0,0";
        *row("exactly a day stays") << zone << "2024-05-14 10:00"
                                    << "2024-05-14 10:25"
                                    << "duration"
                                    << "24,0,0"
                                    << "2024-05-14 10:00"
                                    << "2024-05-15 10:00"
                                    << "24,0,0";
        *row("a negative duration turns into the next day") << zone << "2024-05-14 10:00"
                                                            << "2024-05-14 10:25"
                                                            << "duration"
                                                            << "-1,0,0"
                                                            << "2024-05-14 10:00"
                                                            << "2024-05-15 09:00"
                                                            << "23,0,0";
        *row("an end under a second away is left") << zone << "2024-05-14 10:00:00"
                                                   << "2024-05-14 11:00:00.600"
                                                   << "duration"
                                                   << "1,0,0"
                                                   << "2024-05-14 10:00"
                                                   << "2024-05-14 11:00:00.600"
                                                   << "1,0,0";
        *row("an unchanged duration leaves the end on the start's day") << zone << "2024-05-14 10:00"
                                                                        << "2024-05-15 09:00"
                                                                        << "end"
                                                                        << "2024-05-14 09:00"
                                                                        << "2024-05-14 10:00"
                                                                        << "2024-05-14 09:00"
                                                                        << "23,0,0";
        *row("seconds of the interval stay in the duration") << zone << "2024-05-14 10:00:00"
                                                             << "2024-05-14 10:00:30"
                                                             << "end"
                                                             << "2024-05-14 10:24:59.900"
                                                             << "2024-05-14 10:00"
                                                             << "2024-05-14 10:24:59.900"
                                                             << "0,24,59";
    }

    // Around the changes of the clock in Berlin: 31 March 2024 02:00 jumps to 03:00, 27 October 03:00 goes
    // back to 02:00.
    const QByteArray berlin("Europe/Berlin");
    // The clock shows three hours between 01:00 and 04:00, but 02:00 to 03:00 is skipped that
    // night, so two real hours pass.
    QTest::newRow("dst: an end past the gap counts real hours") << berlin << "2024-03-31 01:00"
                                                                << "2024-03-31 01:30"
                                                                << "end"
                                                                << "2024-03-31 04:00"
                                                                << "2024-03-31 01:00"
                                                                << "2024-03-31 04:00"
                                                                << "2,0,0";
    // The end moves by a calendar day, not by 24 hours: 30 March 09:00 becomes 31 March 09:00,
    // where 24 hours would give 10:00. The 23 hours on the clock are 22 real ones.
    QTest::newRow("dst: the next day keeps its clock time across the gap") << berlin << "2024-03-30 10:00"
                                                                           << "2024-03-30 11:00"
                                                                           << "end"
                                                                           << "2024-03-30 09:00"
                                                                           << "2024-03-30 10:00"
                                                                           << "2024-03-31 09:00"
                                                                           << "22,0,0";
    // A start at 23:00 lies after the end at 05:00 and goes back to the 26th. The clock shows six
    // hours between them; the hour that runs twice makes it seven.
    QTest::newRow("dst: the day before across the repeated hour") << berlin << "2024-10-27 04:00"
                                                                  << "2024-10-27 05:00"
                                                                  << "start"
                                                                  << "2024-10-27 23:00"
                                                                  << "2024-10-26 23:00"
                                                                  << "2024-10-27 05:00"
                                                                  << "7,0,0";
    // A duration is added as real time: three hours after midnight, with the gap in between, the
    // clock shows 04:00 and not 03:00.
    QTest::newRow("dst: a duration across the gap") << berlin << "2024-03-31 00:00"
                                                    << "2024-03-31 00:25"
                                                    << "duration"
                                                    << "3,0,0"
                                                    << "2024-03-31 00:00"
                                                    << "2024-03-31 04:00"
                                                    << "3,0,0";
    // 02:30 is earlier in the day than the end's 05:00, so the start is pulled to the 31st, where
    // 02:30 does not exist. It lands on 03:00, the first clock time after the gap, two hours
    // before the end.
    QTest::newRow("dst: a clock time inside the gap moves to its end") << berlin << "2024-03-31 04:00"
                                                                       << "2024-03-31 05:00"
                                                                       << "start"
                                                                       << "2024-03-28 02:30"
                                                                       << "2024-03-31 03:00"
                                                                       << "2024-03-31 05:00"
                                                                       << "2,0,0";
}

void TestDatePickerModel::reactions()
{
    runReactionRow(false);
}

void TestDatePickerModel::settlingAtOnceGivesWhatWaitingGives()
{
    runReactionRow(true);
}

// Takes one row through its course: build, settle, change one value, settle again, compare all
// three. atOnce selects only the way of settling, so both callers are held to the same expected
// values.
void TestDatePickerModel::runReactionRow(bool atOnce)
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, changed);
    QFETCH(QString, value);
    QFETCH(QString, expectedStart);
    QFETCH(QString, expectedEnd);
    QFETCH(QString, expectedDuration);
    // This has to come before the local() calls below, which read their text in the zone in force.
    useZone(zone);

    Fixture f;
    DatePickerModel model(f.clock, f.scheduler, local(start), local(end));
    const QDateTime began = f.clock.now();
    // Settles in the chosen way and checks that way's own promise: at once leaves nothing pending
    // and the clock unmoved, while waiting must finish within a few passes.
    const auto settle = [&] {
        if (atOnce) {
            model.settle();
            QVERIFY(!model.hasPendingReactions());
            QCOMPARE(f.clock.now(), began);
            return;
        }
        const int passes = f.settle();
        QVERIFY2(passes <= fewPasses, qPrintable(u"settled after %1 passes"_qs.arg(passes)));
    };
    // Lets the reactions to the constructor's values finish first. Otherwise they would still be
    // waiting when the change comes, and the row would not show what that change does by itself.
    settle();
    if (changed == u"start")
        model.setStartDate(local(value));
    else if (changed == u"end")
        model.setEndDate(local(value));
    else if (changed == u"duration")
        model.setHourMinDuration(triple(value));
    // A setter queues its reaction and does not run it, so one must be waiting right after a
    // change. In the row without a change none may be left.
    QCOMPARE(model.hasPendingReactions(), !changed.isEmpty());
    settle();

    QCOMPARE(model.startDate(), local(expectedStart));
    QCOMPARE(model.endDate(), local(expectedEnd));
    QCOMPARE(text(model.hourMinDuration()), text(triple(expectedDuration)));
}

void TestDatePickerModel::anIntervalShownStaysAsGiven_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The expected length is real time: 01:30 to 03:30 across the spring change is one hour, and
    // 00:30 to 03:30 across the autumn change is four. The interval of 25 hours stays whole here,
    // although the same length set as a duration is cut to one hour.
    QTest::addColumn<QString>("duration");

    // A fresh model waits to react to its own 25 minutes; a form shows a stored or prefilled interval over
    // it at once. The clock changes: Berlin 31 March and 27 October 2024, New York 10 March and 3 November.
    for (const auto& [zoneName, spring, autumn] :
         {std::tuple{QByteArray("Europe/Berlin"), u"2024-03-31"_qs, u"2024-10-27"_qs},
          std::tuple{QByteArray("America/New_York"), u"2024-03-10"_qs, u"2024-11-03"_qs}}) {
        // A lambda cannot capture a structured binding before C++20, so row captures this ordinary
        // variable instead.
        const QByteArray zone = zoneName;
        const auto row = [&zone](const char* name) {
            return &QTest::newRow(
                u"%1: %2"_qs.arg(QString::fromLatin1(zone), QString::fromUtf8(name)).toUtf8().constData());
        };
        *row("an hour") << zone << u"2024-05-14 22:30"_qs << u"2024-05-14 23:30"_qs << u"1,0,0"_qs;
        *row("three hours across midnight")
            << zone << u"2024-05-14 22:30"_qs << u"2024-05-15 01:30"_qs << u"3,0,0"_qs;
        *row("a day and an hour") << zone << u"2024-05-14 10:00"_qs << u"2024-05-15 11:00"_qs << u"25,0,0"_qs;
        *row("an hour and a half with seconds")
            << zone << u"2024-05-14 10:00:20"_qs << u"2024-05-14 11:30:45"_qs << u"1,30,25"_qs;
        *row("across the spring change")
            << zone << spring + u" 01:30"_qs << spring + u" 03:30"_qs << u"1,0,0"_qs;
        *row("across the autumn change")
            << zone << autumn + u" 00:30"_qs << autumn + u" 03:30"_qs << u"4,0,0"_qs;
    }
}

void TestDatePickerModel::anIntervalShownStaysAsGiven()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, duration);
    useZone(zone);

    Fixture f;
    // No settling here: the reactions queued by construction must still be waiting when
    // setInterval is called, since dropping them is part of what is tested.
    DatePickerModel model(f.clock, f.scheduler);
    QSignalSpy starts(&model, &DatePickerModel::startDateChanged);
    QSignalSpy ends(&model, &DatePickerModel::endDateChanged);
    QSignalSpy durations(&model, &DatePickerModel::hourMinDurationChanged);
    // Each listener already reads the whole interval when it hears of it.
    QStringList heard;
    // Records all three values at the moment the start is announced. If the signal came before the
    // end and the duration were stored, the text would mix new values with old ones.
    connect(&model, &DatePickerModel::startDateChanged, this, [&] {
        heard << model.startDate().toString(Qt::ISODate) + u' ' + model.endDate().toString(Qt::ISODate) +
                     u' ' + text(model.hourMinDuration());
    });

    model.setInterval(local(start), local(end));

    const auto shown = [&] {
        QCOMPARE(model.startDate(), local(start));
        QCOMPARE(model.endDate(), local(end));
        QCOMPARE(text(model.hourMinDuration()), text(triple(duration)));
    };
    shown();
    // The list has a single entry: the start was announced once, with the complete interval behind
    // it.
    QCOMPARE(heard, QStringList{local(start).toString(Qt::ISODate) + u' ' + local(end).toString(Qt::ISODate) +
                                u' ' + text(triple(duration))});
    // A reaction still waiting could rewrite the interval later. Time passing and an explicit
    // settle() are tried as well, and the same values must be read after each.
    QVERIFY(!model.hasPendingReactions());
    f.scheduler.advance(1s);
    shown();
    model.settle();
    shown();
    // The spies were attached before setInterval, so one signal each covers that call and all that
    // followed it.
    QCOMPARE(starts.count(), 1);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(durations.count(), 1);

    // A change made afterwards reacts as ever: an end before the start is taken as the next day.
    model.setEndDate(local(start).addSecs(-3600));
    f.settle();
    // In the row from 22:30 to 23:30 the end is set to 21:30, an hour before the start, and
    // becomes 21:30 on the following day. addDays keeps the clock time, also across a change of
    // the clock.
    QCOMPARE(model.endDate(), local(start).addSecs(-3600).addDays(1));
}

void TestDatePickerModel::burstReachesTheReactionOnce()
{
    useZone("Asia/Kolkata");
    Fixture f;
    DatePickerModel model(f.clock, f.scheduler, local(u"2024-05-14 10:00"_qs), local(u"2024-05-14 11:00"_qs));
    QVERIFY(f.settle() <= fewPasses);
    QSignalSpy durations(&model, &DatePickerModel::hourMinDurationChanged);
    QSignalSpy starts(&model, &DatePickerModel::startDateChanged);

    // Taken alone, the first start (after the end) would move to the day before.
    model.setStartDate(local(u"2024-05-14 12:00"_qs));
    f.scheduler.advance(5ms);
    model.setStartDate(local(u"2024-05-14 10:30"_qs));
    // By now 14 ms have passed since the first change but only 9 since the second, which started
    // the wait anew.
    f.scheduler.advance(9ms);
    QCOMPARE(durations.count(), 0); // still inside the quiet period of the second change
    QVERIFY(f.settle() <= fewPasses);

    // The two signals are the two assignments themselves; a third would mean that a reaction had
    // written the start.
    QCOMPARE(starts.count(), 2);
    QCOMPARE(durations.count(), 1);
    // The signal carries the new duration as its argument. It is the 30 minutes from 10:30 to
    // 11:00, so the start at 12:00 never led to a duration of its own.
    QCOMPARE(durations.first().first().value<HourMinuteSecond>(), (HourMinuteSecond{0, 30, 0}));
    QCOMPARE(model.startDate(), local(u"2024-05-14 10:30"_qs));
}

void TestDatePickerModel::everyAssignmentIsAnnounced()
{
    Fixture f;
    DatePickerModel model(f.clock, f.scheduler);
    QVERIFY(f.settle() <= fewPasses);
    QSignalSpy starts(&model, &DatePickerModel::startDateChanged);
    QSignalSpy ends(&model, &DatePickerModel::endDateChanged);
    QSignalSpy durations(&model, &DatePickerModel::hourMinDurationChanged);
    // Setters do not compare with the value they replace: assigning an equal one is still
    // announced and still queues the reaction.
    model.setStartDate(model.startDate());
    model.setEndDate(model.endDate());
    model.setHourMinDuration(model.hourMinDuration());
    QCOMPARE(starts.count(), 1);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(durations.count(), 1);
    // Equal values need no reaction to write anything.
    QVERIFY(f.settle() <= fewPasses);
    // The counts have not grown, because a reaction writes only what differs. That is also what
    // lets a chain of reactions come to an end.
    QCOMPARE(starts.count(), 1);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(durations.count(), 1);
}

void TestDatePickerModel::reassigningBothRunsBothReactions()
{
    useZone("Asia/Kolkata");
    Fixture f;
    DatePickerModel model(f.clock, f.scheduler, local(u"2024-05-14 10:00"_qs), local(u"2024-05-15 09:00"_qs));
    QVERIFY(f.settle() <= fewPasses);
    // An end on the start's day with the duration unchanged is left where it was put.
    model.setEndDate(local(u"2024-05-14 09:00"_qs));
    QVERIFY(f.settle() <= fewPasses);
    // Read as the next day, this end would be 23 hours after the start, which the duration already
    // says. There is nothing to write, and the end stays before the start.
    QCOMPARE(model.endDate(), local(u"2024-05-14 09:00"_qs));

    QStringList announced;
    connect(&model, &DatePickerModel::startDateChanged, this, [&] { announced << u"start"_qs; });
    connect(&model, &DatePickerModel::endDateChanged, this, [&] { announced << u"end"_qs; });
    // Without arguments the call assigns the values the model already has. Equal values are
    // announced too, the end before the start, and both reactions are queued.
    model.setEndDateAndStartDate();
    QCOMPARE(announced, (QStringList{u"end"_qs, u"start"_qs}));
    QVERIFY(f.settle() <= fewPasses);
    // The start reaction ran again on the same values: the start now lies after the end on one day.
    QCOMPARE(model.startDate(), local(u"2024-05-13 10:00"_qs));
    QCOMPARE(model.endDate(), local(u"2024-05-14 09:00"_qs));
    QCOMPARE(model.hourMinDuration(), (HourMinuteSecond{23, 0, 0}));

    // The start is the first argument, although the name puts the end first: 08:00 to 08:45 gives
    // 45 minutes.
    model.setEndDateAndStartDate(local(u"2024-05-14 08:00"_qs), local(u"2024-05-14 08:45"_qs));
    QVERIFY(f.settle() <= fewPasses);
    QCOMPARE(model.startDate(), local(u"2024-05-14 08:00"_qs));
    QCOMPARE(model.hourMinDuration(), (HourMinuteSecond{0, 45, 0}));
}

void TestDatePickerModel::splitAndJoin_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("hour");
    QTest::addColumn<qint64>("minute");
    QTest::addColumn<qint64>("second");
    QTest::newRow("zero") << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("under a minute") << qint64(59) << qint64(0) << qint64(0) << qint64(59);
    QTest::newRow("one of each") << qint64(3661) << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("negative: every part takes the sign")
        << qint64(-61) << qint64(0) << qint64(-1) << qint64(-1);
    // Division cuts toward zero: -3700 seconds is -1 hour with -100 seconds left, which is -1
    // minute and -40 seconds.
    QTest::newRow("negative hours") << qint64(-3700) << qint64(-1) << qint64(-1) << qint64(-40);
    QTest::newRow("hours are not capped") << qint64(90061) << qint64(25) << qint64(1) << qint64(1);
    // After the whole hours, 1807 seconds remain of the largest value, which is 30 minutes and 7
    // seconds. The smallest lies one further from zero, hence -8 in the next row.
    QTest::newRow("largest") << int64Max << int64Max / 3600 << qint64(30) << qint64(7);
    QTest::newRow("smallest") << int64Min << int64Min / 3600 << qint64(-30) << qint64(-8);
}

void TestDatePickerModel::splitAndJoin()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, hour);
    QFETCH(qint64, minute);
    QFETCH(qint64, second);
    const HourMinuteSecond split = DatePickerModel::totalSecondToTimeTuple(seconds);
    QCOMPARE(text(split), text({hour, minute, second}));
    // Joining must give back the exact number even at the ends of the range. The parts share one
    // sign, so no partial sum goes beyond the total.
    QCOMPARE(DatePickerModel::totalSecond(split), seconds);
    // A double holds whole numbers exactly only up to 2^53, so the largest rows are compared after
    // the same rounding on both sides.
    QCOMPARE(DatePickerModel::getDurationSecond(split), double(seconds));
}

void TestDatePickerModel::farApartDatesNeverOverflow_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    // Taken from QDate, which counts in days, so the expected value does not pass through
    // milliseconds. From 1800 to 2200 there are 146097 days, or 3506328 hours.
    QTest::addColumn<qint64>("days");
    QTest::newRow("centuries apart") << QDateTime(QDate(1800, 1, 1), QTime(0, 0), Qt::UTC)
                                     << QDateTime(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC)
                                     << QDate(1800, 1, 1).daysTo(QDate(2200, 1, 1));
    // Milliseconds between these do not fit 64 bits.
    QTest::newRow("millions of years apart") << QDateTime(QDate(-200'000'000, 1, 1), QTime(0, 0), Qt::UTC)
                                             << QDateTime(QDate(200'000'000, 1, 1), QTime(0, 0), Qt::UTC)
                                             << QDate(-200'000'000, 1, 1).daysTo(QDate(200'000'000, 1, 1));
}

void TestDatePickerModel::farApartDatesNeverOverflow()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(qint64, days);
    useZone("UTC");
    QCOMPARE(DatePickerModel::calculateHourMinDuration(start, end), (HourMinuteSecond{days * 24, 0, 0}));
    // Swapping the dates changes the sign and nothing else.
    QCOMPARE(DatePickerModel::calculateHourMinDuration(end, start), (HourMinuteSecond{-days * 24, 0, 0}));
    // This many hours cannot be held as seconds in 64 bits. The sum stops at the end of the range
    // on its own side and does not wrap round to the other sign.
    QCOMPARE(DatePickerModel::totalSecond({int64Max, 59, 59}), int64Max);
    QCOMPARE(DatePickerModel::totalSecond({int64Min, -59, -59}), int64Min);

    Fixture f;
    DatePickerModel model(f.clock, f.scheduler, start, end);
    // The far interval has to settle by itself before the huge durations are set on it.
    QVERIFY(f.settle() <= fewPasses);
    // Lengths past every date: the end stops at the last date the model keeps, and everything settles.
    for (const HourMinuteSecond& huge :
         {HourMinuteSecond{int64Max, 59, 59}, HourMinuteSecond{int64Min, 0, 0}}) {
        model.setHourMinDuration(huge);
        const int passes = f.settle();
        QVERIFY2(passes <= fewPasses, qPrintable(u"settled after %1 passes"_qs.arg(passes)));
        QVERIFY(model.startDate().isValid());
        QVERIFY(model.endDate().isValid());
        // The length asked for is not kept as given: the duration must describe the dates that
        // were really stored.
        QCOMPARE(model.hourMinDuration(),
                 DatePickerModel::calculateHourMinDuration(model.startDate(), model.endDate()));
    }
}

void TestDatePickerModel::sharedIsMadeOnce()
{
    // The slots start as null, so a thread that stored nothing fails the last comparison.
    DatePickerModel* seen[4] = {};
    QList<QThread*> threads;
    // slot names the array element itself, so the captured reference stays good after the loop
    // moves on and each thread writes a place of its own. create() only prepares a thread; none
    // runs yet.
    for (DatePickerModel*& slot : seen)
        threads << QThread::create([&slot] { slot = &DatePickerModel::shared(); });
    // The first asker is the GUI thread, as in the app, so its timers run on the event loop.
    DatePickerModel& model = DatePickerModel::shared();
    // The threads start only now, when this thread already has the instance, so they can find it
    // but not be the first to ask.
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        // wait() returns true once the thread has finished. Only then may its QThread be deleted
        // and its slot be read without a race.
        QVERIFY(thread->wait(10'000));
        delete thread;
    }
    for (DatePickerModel* other : seen)
        QCOMPARE(other, &model);
    // The shared model begins like a fresh one, with 25 minutes.
    QCOMPARE(model.hourMinDuration(), (HourMinuteSecond{0, 25, 0}));
}

// Runs the tests under a core application, with no GUI. The moc file is included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDatePickerModel)
#include "test_datepickermodel.moc"
