/*
 * Works the duration form editor with keys, clicks and date changes, and checks both the date
 * model behind it and what the editor then shows. EditorFixture puts a real DatePickerModel and
 * the editor on a manual clock, so time passes only when a test advances the scheduler. An edit
 * reaches the model at once; the model's debounced follow-up runs later, so tests call settle()
 * before they look at the final state. Dates are read as local time, which initTestCase() fixes to
 * Berlin before any test or data function runs.
 */
#include "app/main/DatePickerModel.h"
#include "app/model/Localization.h"
#include "gui/design/ConvenienceButton.h"
#include "gui/design/FormItem.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/DurationFormEditor.h"
#include "platform/time/Clock.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "viewtest/ViewTest.h"

#include <QDateTimeEdit>
#include <QTest>
#include <ctime>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// Gives an invalid QDateTime if the text does not fit the pattern exactly, so "2026-03-02 9:00"
// would not do.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_qs);
}

// An editor over a real date model, on virtual time from 2026-03-02 12:00 Berlin time.
struct EditorFixture
{
    // The order of the members matters: the scheduler and the animator are built from those above
    // them, and destruction runs the other way, so the editor goes before the model, clock and
    // scheduler it was given.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ui::FixedAnimationSettings settings{true};
    ui::Animator animator{clock, scheduler, settings};
    // Held by pointer, so that it can be made in the constructor's body, after the clock has been
    // set.
    std::unique_ptr<DatePickerModel> model;
    // The editor is bound to this list. A test that assigns to it directly goes past the binding
    // and has to call refresh().
    QList<RenderPauses::PauseTuple> pauses;
    std::unique_ptr<DurationFormEditor> editor;

    EditorFixture(const QDateTime& start, const QDateTime& end)
    {
        // Comes before the model and the editor are made, since both are handed this clock.
        clock.set(at(u"2026-03-02 12:00"_qs));
        model = std::make_unique<DatePickerModel>(clock, scheduler, start, end);
        editor =
            std::make_unique<DurationFormEditor>(animator, clock, scheduler, *model, MainModalBinding{},
                                                 ui::Binding<QList<RenderPauses::PauseTuple>>::to(pauses));
    }

    // Three times the delay leaves room for a debounced step that sets off another one.
    void settle() { scheduler.advance(DatePickerModel::debounceDelay * 3); }
};

} // namespace

class TestDurationFormEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // With the zone fixed, local dates and day limits come out the same on every machine.
        // tzset() makes the C library take up the new value.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    void timeEditorsCarryWrappedMinutes_data()
    {
        QTest::addColumn<bool>("startSide");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("written");
        // The minute section alone would wrap from 00 to 59 and give 10:59. The editor has to
        // carry the wrap into the hour, so one step down from 10:00 is 09:59.
        QTest::newRow("start 10:00 down") << true << u"2026-03-02 10:00"_qs << u"2026-03-02 11:30"_qs
                                          << int(Qt::Key_Down) << u"2026-03-02 09:59"_qs;
        QTest::newRow("start 10:59 up") << true << u"2026-03-02 10:59"_qs << u"2026-03-02 11:30"_qs
                                        << int(Qt::Key_Up) << u"2026-03-02 11:00"_qs;
        // Here the carry goes through the hour into the date: one minute before midnight on 2
        // March is 23:59 on 1 March.
        QTest::newRow("start 00:00 down, previous day")
            << true << u"2026-03-02 00:00"_qs << u"2026-03-02 01:00"_qs << int(Qt::Key_Down)
            << u"2026-03-01 23:59"_qs;
        QTest::newRow("end 23:59 up, next day") << false << u"2026-03-02 23:00"_qs << u"2026-03-02 23:59"_qs
                                                << int(Qt::Key_Up) << u"2026-03-03 00:00"_qs;
        // No wrap in this row: a plain step from 10:30 must stay one minute and not be carried.
        QTest::newRow("end 10:30 up") << false << u"2026-03-02 10:00"_qs << u"2026-03-02 10:30"_qs
                                      << int(Qt::Key_Up) << u"2026-03-02 10:31"_qs;
    }

    void timeEditorsCarryWrappedMinutes()
    {
        QFETCH(bool, startSide);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, key);
        QFETCH(QString, written);
        EditorFixture fixture(at(start), at(end));
        // The editor's window has to be active, or the field would not get the focus for the key
        // press.
        QVERIFY(showActive(*fixture.editor));
        QDateTimeEdit* editor =
            startSide ? fixture.editor->startTimeEditor() : fixture.editor->endTimeEditor();
        editor->setFocus();
        // Up and Down change the current section, so the minutes are chosen first; on the hours
        // one press would move the time by sixty minutes.
        editor->setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(editor, Qt::Key(key));
        // Read before settle(), so this proves that the key press writes to the model without
        // waiting for the debounce.
        QCOMPARE(startSide ? fixture.model->startDate() : fixture.model->endDate(), at(written));
        fixture.settle();
        // The editor shows what the model settled on.
        QCOMPARE(editor->dateTime(), startSide ? fixture.model->startDate() : fixture.model->endDate());
    }

    void nowButtonSetsTheEnd()
    {
        // The end lies three minutes after the clock's 12:00, so there is something for the button
        // to correct.
        EditorFixture fixture(at(u"2026-03-02 09:00"_qs), at(u"2026-03-02 12:03"_qs));
        fixture.editor->show();
        // isVisibleTo() asks whether the button would show inside the editor, whatever the state
        // of the window around it.
        QVERIFY(fixture.editor->nowButton()->isVisibleTo(fixture.editor.get()));
        QVERIFY(showActive(*fixture.editor));
        QTest::mouseClick(fixture.editor->nowButton(), Qt::LeftButton);
        // The clock stands still during the click, so the end is exactly 12:00, while the start
        // keeps its 09:00.
        QCOMPARE(fixture.model->endDate(), fixture.clock.now());
        QCOMPARE(fixture.model->startDate(), at(u"2026-03-02 09:00"_qs));
        fixture.settle();
        // The end now equals the clock's time, and the button has gone.
        QVERIFY(!fixture.editor->nowButton()->isVisibleTo(fixture.editor.get()));
    }

    // A day picked for the start holds once the model has settled, and the end follows with the session's
    // length, also for a session across midnight.
    void pickedStartDayHolds_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("newEnd");
        // The session lasts two hours, 23:00 to 01:00. With the start moved to 28 February the end
        // lands on 1 March, as February 2026 has 28 days.
        QTest::newRow("across midnight, a day later") << u"2026-02-27 23:00"_qs << u"2026-02-28 01:00"_qs
                                                      << QDate(2026, 2, 28) << u"2026-03-01 01:00"_qs;
        QTest::newRow("across midnight, two days later") << u"2026-02-27 23:00"_qs << u"2026-02-28 01:00"_qs
                                                         << QDate(2026, 3, 1) << u"2026-03-02 01:00"_qs;
        QTest::newRow("across midnight, a day earlier") << u"2026-02-27 23:00"_qs << u"2026-02-28 01:00"_qs
                                                        << QDate(2026, 2, 26) << u"2026-02-27 01:00"_qs;
        QTest::newRow("within a day") << u"2026-02-27 09:00"_qs << u"2026-02-27 10:30"_qs << QDate(2026, 3, 1)
                                      << u"2026-03-01 10:30"_qs;
    }

    void pickedStartDayHolds()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDate, picked);
        QFETCH(QString, newEnd);
        EditorFixture fixture(at(start), at(end));
        // Work left over from building the model is finished first, so what follows comes from the
        // picked day alone.
        fixture.settle();
        QVERIFY(showActive(*fixture.editor));
        fixture.editor->startDayEditor()->setDate(picked);
        fixture.settle();
        // Only the day changes; the time of day is the one the session started with.
        const QDateTime newStart(picked, at(start).time());
        QCOMPARE(fixture.model->startDate(), newStart);
        QCOMPARE(fixture.model->endDate(), at(newEnd));
        // The length is that of the original dates: two hours in the rows across midnight, an hour
        // and a half within a day.
        QCOMPARE(fixture.model->hourMinDuration(),
                 DatePickerModel::calculateHourMinDuration(at(start), at(end)));
        QCOMPARE(fixture.editor->startDayEditor()->date(), picked);
        QCOMPARE(fixture.editor->startTimeEditor()->dateTime(), newStart);
    }

    void startedLineTicksOnlyWhileShown()
    {
        EditorFixture fixture(at(u"2026-03-02 10:00"_qs), at(u"2026-03-02 11:00"_qs));
        StartedLine* line = fixture.editor->startedLine();
        // The clock stands at 12:00 and the session started at 10:00.
        QCOMPARE(line->text(), u"Started 2 hours ago"_qs);
        QVERIFY(line->isTicking());
        const QDateTime first = line->currentDate();
        // One second of virtual time moves the line's moment by one second.
        fixture.scheduler.advance(1s);
        QCOMPARE(line->currentDate(), first.addSecs(1));
        fixture.scheduler.advance(1s);
        QCOMPARE(line->currentDate(), first.addSecs(2));

        // A start past the line's moment: nothing shown, no timer.
        fixture.model->setEndDateAndStartDate(fixture.clock.now().addSecs(60),
                                              fixture.clock.now().addSecs(3660));
        // The two dates just set lie 60 and 3660 seconds after the clock's time, so the session
        // has not started yet for the line.
        QCOMPARE(line->text(), QString());
        QVERIFY(!line->isTicking());
        const QDateTime stopped = line->currentDate();
        // Five more seconds pass without moving the line's moment, which shows that its timer has
        // really stopped and not only that the flag says so.
        fixture.scheduler.advance(5s);
        QCOMPARE(line->currentDate(), stopped);
    }

    void overflowSubtitleKeepsTheStartedLine()
    {
        EditorFixture fixture(at(u"2026-03-02 10:00"_qs), at(u"2026-03-02 11:00"_qs));
        StartedLine* line = fixture.editor->startedLine();
        fixture.scheduler.advance(3s);
        const QDateTime moment = line->currentDate();
        FormItem* sameDay = fixture.editor->timeRow();
        // The end moves from 2 March to 3 March, so the session now runs over midnight and the
        // editor swaps its time row for another one.
        fixture.model->setEndDate(at(u"2026-03-03 01:00"_qs));
        // The old row may be gone by now, so its pointer is only compared and not followed.
        QVERIFY(fixture.editor->timeRow() != sameDay);
        // The line is the same object in the new row, and it keeps the moment it had reached.
        QCOMPARE(fixture.editor->startedLine(), line);
        QCOMPARE(line->currentDate(), moment);
    }

    void screenshots()
    {
        PainterWarnings warnings;
        struct Case
        {
            QString state;
            QString start;
            QString end;
        };
        // In the first case the end is half an hour past the clock's 12:00, which brings up the
        // now button. The second runs from 23:00 to 00:30, over midnight.
        for (const Case& item : {Case{u"now-button"_qs, u"2026-03-02 09:00"_qs, u"2026-03-02 12:30"_qs},
                                 Case{u"overflow"_qs, u"2026-03-01 23:00"_qs, u"2026-03-02 00:30"_qs}}) {
            EditorFixture fixture(at(item.start), at(item.end));
            // One pause from ten to fifteen minutes into the session: 09:10 to 09:15 in the first
            // case, 23:10 to 23:15 in the second.
            fixture.pauses = {{at(item.start).addSecs(600), at(item.start).addSecs(900)}};
            fixture.editor->refresh();
            // The backdrop takes the editor over, and fixture.editor is null from here on. Being
            // declared after the fixture, the backdrop is destroyed before the model and the clock
            // that the editor uses.
            Backdrop backdrop(fixture.editor.release(), 12, 520);
            backdrop.adjustSize();
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                grabView(backdrop, appearance);
                saveScreenshot(backdrop, item.state);
            }
        }
        QCOMPARE(warnings.take(), QStringList());
    }
};

QTEST_MAIN(TestDurationFormEditor)
#include "test_durationformeditor.moc"
