/*
 * Drives the row that offers to start a form's interval right after the nearest earlier session,
 * and checks its text, its running count and what a tap writes. RowFixture puts the row over a
 * real DatePickerModel and a binding to a record, all on a manual clock and scheduler, so a test
 * changes the start date or the record, advances virtual time and reads the result back. Dates are
 * local, which is why initTestCase fixes the time zone before a test builds one. The offer depends
 * on calendar minutes: it shows while the record's end lies in an earlier minute than the form's
 * start.
 */
#include "app/main/DatePickerModel.h"
#include "app/model/Localization.h"
#include "gui/design/ConvenienceButton.h"
#include "gui/design/FormItem.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/AutoUpdatedNearestSessionTaskFormItem.h"
#include "platform/time/Clock.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <ctime>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Nearest = AutoUpdatedNearestSessionTaskFormItem::NearestSession;

namespace {

// A local date in the zone in force: "yyyy-MM-dd HH:mm", with ":ss" or ":ss.zzz" when given.
QDateTime at(const QString& text)
{
    // The formats run from the most to the least precise. A format has to match the whole text, so
    // "2026-03-02 10:05" fails the first two and is read by the third.
    for (const QString& format :
         {u"yyyy-MM-dd HH:mm:ss.zzz"_qs, u"yyyy-MM-dd HH:mm:ss"_qs, u"yyyy-MM-dd HH:mm"_qs}) {
        const QDateTime date = QDateTime::fromString(text, format);
        if (date.isValid())
            return date;
    }
    // A text that fits none of the formats gives an invalid date, not a test failure.
    return {};
}

// Builds a record of 1500 seconds, 25 minutes, that ends at the given moment: an end of 09:40
// gives a start of 09:15. The tests vary the end and the name; the rest is fixed.
Nearest endingAt(const QDateTime& end, const QString& name = u"Write report"_qs)
{
    SessionTaskViewStruct record;
    record.id = u"nearest"_qs;
    record.name = name;
    record.startDate = end.addSecs(-1500);
    record.endDate = end;
    record.project.title = u"Work"_qs;
    return record;
}

// A row over a real date model, on virtual time that reads 12:00 Berlin time: far from the form's dates, so
// a row that read the clock would say so.
struct RowFixture
{
    // The order of these members matters. The later ones are built from the earlier ones, and
    // destruction runs backwards, so the row goes first while the model, the scheduler and the
    // record it reads are still there.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ui::FixedAnimationSettings settings{true};
    ui::Animator animator{clock, scheduler, settings};
    std::unique_ptr<DatePickerModel> model;
    Nearest nearest;
    // Counts calls of the binding's setter, which drops the value it gets. A write by the row
    // would therefore show here and leave the record as it was.
    int nearestWrites = 0;
    std::unique_ptr<AutoUpdatedNearestSessionTaskFormItem> row;

    RowFixture(const QDateTime& start, const QDateTime& end, Nearest record) : nearest(std::move(record))
    {
        clock.set(at(u"2026-03-02 12:00"_qs));
        model = std::make_unique<DatePickerModel>(clock, scheduler, start, end);
        // Both lambdas capture this, so the fixture has to stay where it was constructed. The
        // getter reads the member afresh on each call, which lets a test swap the record under a
        // living row.
        row = std::make_unique<AutoUpdatedNearestSessionTaskFormItem>(
            animator, scheduler, *model,
            ui::Binding<Nearest>{[this] { return nearest; }, [this](const Nearest&) { ++nearestWrites; }});
        // The model's first reactions are long over by the time the user looks at the form.
        settle();
    }

    // Advances virtual time by three debounce delays, so nothing really waits. The counting test
    // expects settling not to add a tick to the row's count.
    void settle() { scheduler.advance(DatePickerModel::debounceDelay * 3); }
};

} // namespace

class TestNearestSessionFormItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The C library takes the new zone over at tzset(), and Qt's local dates follow it. This
        // has to come before the first call of at(), including those in the data functions, which
        // run after initTestCase.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    void nothingToOffer_data()
    {
        QTest::addColumn<Nearest>("nearest");
        QTest::newRow("no record, as in the edit form") << Nearest();
        // The record ends 30 seconds after the form's start, within the same minute, so there is
        // no gap to offer.
        QTest::newRow("ended in the start's minute") << endingAt(at(u"2026-03-02 10:05:30"_qs));
    }

    void nothingToOffer()
    {
        QFETCH(Nearest, nearest);
        RowFixture fixture(at(u"2026-03-02 10:05"_qs), at(u"2026-03-02 10:30"_qs), nearest);
        fixture.row->show();
        QVERIFY(!fixture.row->isShowingOffer());
        // An absent row builds no form item and takes no height, so the form shows no gap. It also
        // leaves no task on the scheduler.
        QVERIFY(fixture.row->findChildren<FormItem*>().isEmpty());
        QCOMPARE(fixture.row->sizeHint().height(), 0);
        QVERIFY(!fixture.row->isTicking());
        QCOMPARE(fixture.scheduler.pendingCount(), 0);
    }

    void countsOnFromTheStart()
    {
        RowFixture fixture(at(u"2026-03-02 10:05"_qs), at(u"2026-03-02 10:30"_qs),
                           endingAt(at(u"2026-03-02 09:40"_qs)));
        QVERIFY(fixture.row->isShowingOffer());
        // 09:40 to 10:05 is 25 minutes. Had the row read the clock, which stands at about 12:00,
        // it would say more than two hours.
        QCOMPARE(fixture.row->text(), u"The closest session, Work: Write report, ended 25 minutes ago"_qs);
        QCOMPARE(fixture.row->currentDate(), at(u"2026-03-02 10:05"_qs));
        fixture.scheduler.advance(1s);
        QCOMPARE(fixture.row->currentDate(), at(u"2026-03-02 10:05:01"_qs));
        // With the second before, this makes 60 ticks: the count reaches 10:06, and the text is
        // measured from there, 26 minutes after 09:40.
        fixture.scheduler.advance(59s);
        QCOMPARE(fixture.row->currentDate(), at(u"2026-03-02 10:06"_qs));
        QCOMPARE(fixture.row->text(), u"The closest session, Work: Write report, ended 26 minutes ago"_qs);

        // A later start keeps the count going; only a new appearance starts it over.
        fixture.model->setStartDate(at(u"2026-03-02 10:10"_qs));
        fixture.settle();
        QVERIFY(fixture.row->isShowingOffer());
        // The model now starts at 10:10, yet the count stays at 10:06 because the offer never left
        // the form.
        QCOMPARE(fixture.row->currentDate(), at(u"2026-03-02 10:06"_qs));
        QCOMPARE(fixture.nearestWrites, 0);
    }

    void noTicksWhileAbsent()
    {
        RowFixture fixture(at(u"2026-03-02 10:05"_qs), at(u"2026-03-02 10:30"_qs),
                           endingAt(at(u"2026-03-02 09:40"_qs)));
        fixture.scheduler.advance(3s);
        // The new start is 20 seconds after the record's end but in the same minute, 09:40, so the
        // offer goes. The checks follow without settling: the row has to react at once, not after
        // the debounce.
        fixture.model->setStartDate(at(u"2026-03-02 09:40:20"_qs));
        QVERIFY(!fixture.row->isShowingOffer());
        QVERIFY(!fixture.row->isTicking());
        const QDateTime stopped = fixture.row->currentDate();
        fixture.scheduler.advance(10s);
        QCOMPARE(fixture.row->currentDate(), stopped);

        // Back in view: counts from the start shown now.
        fixture.model->setStartDate(at(u"2026-03-02 09:50"_qs));
        QVERIFY(fixture.row->isShowingOffer());
        QCOMPARE(fixture.row->currentDate(), at(u"2026-03-02 09:50"_qs));
        QCOMPARE(fixture.row->text(), u"The closest session, Work: Write report, ended 10 minutes ago"_qs);

        // A row taken out of the form leaves nothing behind on the scheduler.
        fixture.settle();
        // The model's own delayed reactions were drained just before, so a task still pending
        // after this would be the row's. The last advance would run it after the row is gone.
        fixture.row.reset();
        QCOMPARE(fixture.scheduler.pendingCount(), 0);
        fixture.scheduler.advance(5s);
    }

    void followsTheBoundRecord()
    {
        RowFixture fixture(at(u"2026-03-02 10:05"_qs), at(u"2026-03-02 10:30"_qs), Nearest());
        QVERIFY(!fixture.row->isShowingOffer());
        fixture.nearest = endingAt(at(u"2026-03-02 08:05"_qs), u"<b>%1</b>"_qs);
        // The binding is a plain getter and tells nobody of a change, so the row learns of a new
        // record through refresh().
        fixture.row->refresh();
        QVERIFY(fixture.row->isTicking());
        // The markup and the %1 in the name have to come out literally, neither rendered nor
        // filled in as a placeholder. 08:05 to 10:05 gives the 2 hours.
        QCOMPARE(fixture.row->text(), u"The closest session, Work: <b>%1</b>, ended 2 hours ago"_qs);
        fixture.nearest.reset();
        fixture.row->refresh();
        QVERIFY(!fixture.row->isShowingOffer());
        QVERIFY(!fixture.row->isTicking());
    }

    void tapMovesTheInterval_data()
    {
        QTest::addColumn<QString>("recordEnd");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("newEnd");
        QTest::addColumn<bool>("stays");
        // The new start is the record's end plus one second, 09:40:01, and the length of 25
        // minutes is kept, so the end becomes 10:05:01. Start and record end now share the minute
        // 09:40, and the offer goes.
        QTest::newRow("25 minutes") << u"2026-03-02 09:40"_qs << u"2026-03-02 10:30"_qs
                                    << u"2026-03-02 09:40:01"_qs << u"2026-03-02 10:05:01"_qs << false;
        // The form's interval is 25 minutes 45 seconds long; whole minutes are carried over, so
        // the new end is again 10:05:01.
        QTest::newRow("45 seconds dropped")
            << u"2026-03-02 09:40"_qs << u"2026-03-02 10:30:45"_qs << u"2026-03-02 09:40:01"_qs
            << u"2026-03-02 10:05:01"_qs << false;
        // One second after 09:39:59.500 is 09:40:00.500. The gap is as short as in the other rows,
        // but it crosses into the next minute, so the offer stays.
        QTest::newRow("ended half a second before the minute")
            << u"2026-03-02 09:39:59.500"_qs << u"2026-03-02 10:30"_qs << u"2026-03-02 09:40:00.500"_qs
            << u"2026-03-02 10:05:00.500"_qs << true;
    }

    void tapMovesTheInterval()
    {
        QFETCH(QString, recordEnd);
        QFETCH(QString, end);
        QFETCH(QString, newStart);
        QFETCH(QString, newEnd);
        QFETCH(bool, stays);
        RowFixture fixture(at(u"2026-03-02 10:05"_qs), at(end), endingAt(at(recordEnd)));
        QVERIFY(showActive(*fixture.row));
        ConvenienceButton* button = fixture.row->setStartDateButton();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture.model->startDate(), at(newStart));
        QCOMPARE(fixture.model->endDate(), at(newEnd));
        // The same dates are checked before and after settling, so that a delayed reaction of the
        // model to the tap cannot shift the interval unnoticed.
        fixture.settle();
        QCOMPARE(fixture.model->startDate(), at(newStart));
        QCOMPARE(fixture.model->endDate(), at(newEnd));
        QCOMPARE(fixture.model->hourMinDuration(), (HourMinuteSecond{0, 25, 0}));
        QCOMPARE(fixture.row->isShowingOffer(), stays);
        QCOMPARE(fixture.row->isTicking(), stays);
        QCOMPARE(fixture.nearestWrites, 0);
    }

    void screenshots()
    {
        PainterWarnings warnings;
        struct Case
        {
            QString state;
            QString name;
        };
        for (const Case& item : {Case{u"offer"_qs, u"Write report"_qs},
                                 Case{u"offer-long-name"_qs,
                                      u"Write the quarterly report for the board with every appendix"_qs}}) {
            RowFixture fixture(at(u"2026-03-02 10:05"_qs), at(u"2026-03-02 10:30"_qs),
                               endingAt(at(u"2026-03-02 09:40"_qs), item.name));
            // The fixture gives the row up here and its pointer is null from now on. The backdrop
            // is declared after the fixture and so is destroyed before the model and scheduler the
            // row was built on.
            Backdrop backdrop(fixture.row.release(), 12, 520);
            backdrop.adjustSize();
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                grabView(backdrop, appearance);
                saveScreenshot(backdrop, item.state);
            }
        }
        QCOMPARE(warnings.take(), QStringList());
    }
};

QTEST_MAIN(TestNearestSessionFormItem)
#include "test_nearestsessionformitem.moc"
