/*
 * Pins down how one row model flattens three kinds of source, a recorded session, a calendar event
 * or a pause, into the texts, colours, glyph and rail height that a timeline shows. Small builders
 * make the sources on one fixed day, a category service supplies the known categories, and the
 * tests read the model built from the two. Many expected values sit in data tables, whose rows Qt
 * Test feeds to the test function of the same name. The expected texts are English, so the locale
 * and the translations have to be set up before a model is read.
 */
#include "app/calendar/CalendarCategories.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/store/ProjectService.h"
#include "app/timeline/TimelineItemModel.h"
#include "platform/color/HexColor.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Without a time zone argument QDateTime takes local time, so an hour given here is the hour a
// clock text shows, whatever zone the machine is in.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second));
}

// An event carries just the light shade of this colour, while the expected pill is the whole
// value, so the row has to wrap the calendar's colour the same way as fixed() does.
const ui::NamedColor calendarBlue = ui::NamedColor::fixed(QColor(0x1E, 0x88, 0xE5));

// "Writing", "Reading" (selected) and the break category.
using Categories = CalendarCategories;

// A session from 9:00 to 10:30 with no pauses; tests that need another length or pauses overwrite
// endDate and meta afterwards. The values are positional, so a new order of the struct's fields
// has to be followed here.
SessionTaskStruct sessionTask(SessionTaskType type, const QString& name, const QString& projectId)
{
    return SessionTaskStruct{
        QStringLiteral("S1"), name, QStringLiteral("notes"), at(9, 0), at(10, 30), type, projectId, {}};
}

// An event over the same 90 minutes as sessionTask, with its own id and notes, so a row that took
// its values from the wrong source would show it.
EventCalendarDomain calendarEvent(const QString& title, const QString& calendarTitle)
{
    return EventCalendarDomain{QStringLiteral("E1"),
                               title,
                               QStringLiteral("agenda"),
                               at(9, 0),
                               at(10, 30),
                               false,
                               CalendarDomain{QStringLiteral("C1"), calendarTitle, calendarBlue.light, true}};
}

// Takes the two times as given, without ordering or checking them; the tests pass an end before
// the start and a null start on purpose.
SessionMeta pauseMeta(const QDateTime& start, const QDateTime& end)
{
    return SessionMeta{SessionMetaType::PAUSE, start, end};
}

// ICU writes a narrow no-break space before AM and PM.
QString plainSpaces(QString text)
{
    // U+00A0 is replaced as well, so a comparison holds with either kind of no-break space. The
    // text is a copy, which leaves the caller's string as it was.
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

} // namespace

class TestTimelineItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, ahead of the test functions. The AM and PM times follow the default
    // locale, and names such as "Break" and "Paused" need the translations, so a failed
    // installation stops the run here.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    // Each source flattened: title, name shown, colours, chip and glyph.
    void rows_data()
    {
        QTest::addColumn<QString>("source"); // session, event or pause
        QTest::addColumn<SessionTaskType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("projectOrCalendar"); // a session's category id, an event's calendar title
        QTest::addColumn<QString>("displayedName");
        QTest::addColumn<bool>("greyText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pill"); // writing, reading, grey, calendar, pause
        QTest::addColumn<QString>("chip"); // a category id, or empty for none
        QTest::addColumn<QString>("icon"); // "image:<name>" or "text:<glyph>"

        // Event and pause rows pass this type too, but just to fill the column: their sources have
        // no place for it.
        const auto F = SessionTaskType::fullFocus;
        QTest::newRow("focus session")
            << "session" << F << "Write report" << writingId << "Write report" << false << "Writing"
            << "writing" << writingId << "text:\u2191";
        // The three focus types differ in the arrow alone: up for full focus, right for partial
        // focus, down for a session ended early.
        QTest::newRow("partial focus") << "session" << SessionTaskType::partialFocus << "Draft" << writingId
                                       << "Draft" << false << "Writing"
                                       << "writing" << writingId << "text:\u2192";
        QTest::newRow("ended early") << "session" << SessionTaskType::endEarly << "Draft" << writingId
                                     << "Draft" << false << "Writing"
                                     << "writing" << writingId << "text:\u2193";
        // An empty name is shown as an en dash, so the row never has a blank title.
        QTest::newRow("empty name") << "session" << F << "" << writingId << "\u2013" << false << "Writing"
                                    << "writing" << writingId << "text:\u2191";
        // A name is the user's text, even when it reads like a key of the translation table.
        QTest::newRow("name spelled like a key")
            << "session" << F << "$break" << writingId << "$break" << false << "Writing"
            << "writing" << writingId << "text:\u2191";
        QTest::newRow("markup and line breaks")
            << "session" << F << "<b>a</b>\nb %1" << writingId << "<b>a</b>\nb %1" << false << "Writing"
            << "writing" << writingId << "text:\u2191";
        // A break shows the translated word in place of its own name "Walk", in grey, and has
        // neither a title nor a chip although its category is a known one.
        QTest::newRow("break") << "session" << SessionTaskType::rest << "Walk" << REST_KEY << "Break" << true
                               << ""
                               << "grey"
                               << ""
                               << "image:Bolt";
        // The type replaces the name and removes the chip, yet title and pill still come from the
        // Writing category.
        QTest::newRow("pause-type session")
            << "session" << SessionTaskType::pause << "Walk" << writingId << "Paused" << true << "Writing"
            << "writing"
            << ""
            << "image:pause";
        // The counterpart of the break row: the category is the same, but the type is full focus,
        // so the session keeps its own name, black text, a title and a chip. Name and text colour
        // follow the type, not the category.
        QTest::newRow("focus under the break category")
            << "session" << F << "Stretch" << REST_KEY << "Stretch" << false << "Break"
            << "grey" << REST_KEY << "text:\u2191";
        // No category has the id "gone", so title, pill and chip fall back to the selected one,
        // Reading.
        QTest::newRow("unknown category id") << "session" << F << "Read"
                                             << "gone"
                                             << "Read" << false << "Reading"
                                             << "reading" << readingId << "text:\u2191";
        // The match with a category ignores case and surrounding white space, so "  WRITING \n"
        // finds Writing for the chip. The title on show stays exactly as the calendar has it, and
        // the pill keeps the calendar's colour.
        QTest::newRow("event, calendar titled like a category") << "event" << F << "Standup"
                                                                << "  WRITING \n"
                                                                << "Standup" << false << "  WRITING \n"
                                                                << "calendar" << writingId << "image:Bolt";
        // No category is called "Work", and an event has no fallback to the selected category as a
        // session has, so the chip is missing.
        QTest::newRow("event, calendar of another title") << "event" << F << "Standup"
                                                          << "Work"
                                                          << "Standup" << false << "Work"
                                                          << "calendar"
                                                          << ""
                                                          << "image:Bolt";
        QTest::newRow("event without a title") << "event" << F << ""
                                               << "Work"
                                               << "\u2013" << false << "Work"
                                               << "calendar"
                                               << ""
                                               << "image:Bolt";
        // A pause has no name of its own and gets the same en dash as an unnamed session; the word
        // "Paused" belongs to sessions of the pause type.
        QTest::newRow("pause row") << "pause" << F << ""
                                   << ""
                                   << "\u2013" << false << ""
                                   << "pause"
                                   << ""
                                   << "image:pause";
    }
    void rows()
    {
        QFETCH(QString, source);
        QFETCH(SessionTaskType, type);
        QFETCH(QString, name);
        QFETCH(QString, projectOrCalendar);
        Categories categories;
        // Any source other than "session" and "event" ends as a pause, so a misspelt word in the
        // table would test the wrong kind. The times of the pause are fixed because no column of
        // this table depends on them.
        const auto variant = [&]() -> TimelineItemModel::Variant {
            if (source == u"session")
                return TimelineItemModel::Session{sessionTask(type, name, projectOrCalendar)};
            if (source == u"event")
                return TimelineItemModel::Calendar{calendarEvent(name, projectOrCalendar)};
            return TimelineItemModel::Pause{pauseMeta(at(9, 10), at(9, 20))};
        }();
        const TimelineItemModel model(variant, *categories.service);

        QTEST(model.displayedName(), "displayedName");
        QFETCH(bool, greyText);
        QCOMPARE(model.textColor(), greyText ? DSGray() : DSBlack());
        // The description stays grey in all rows, also where the name is black, so it has no
        // column.
        QCOMPARE(model.descColor(), DSGray());
        QTEST(model.projectOrCalendarTitle, "title");
        QFETCH(QString, pill);
        // Maps the short names of the table to colours. QHash::value() gives a default-built
        // colour for a name that is not listed, so a new pill name in the table needs an entry
        // here.
        const QHash<QString, ui::NamedColor> pills{
            {QStringLiteral("writing"), ColorHash(ColorHash::three).color()},
            {QStringLiteral("reading"), ColorHash(ColorHash::seven).color()},
            {QStringLiteral("grey"), DSGray()},
            {QStringLiteral("calendar"), calendarBlue},
            {QStringLiteral("pause"), ui::NamedColor::fixed(QColor(0xC7, 0xC7, 0xC7))}};
        QCOMPARE(model.pillColor, pills.value(pill));
        QFETCH(QString, chip);
        const std::optional<Project> matched = model.matchedProject();
        // A missing project and one with an empty id look alike in this comparison; the check of
        // has_value() below tells them apart.
        QCOMPARE(matched ? matched->id : QString(), chip);
        QCOMPARE(matched.has_value(), !chip.isEmpty());
        QFETCH(QString, icon);
        const TimelineItemIcon glyph = model.icon();
        // The kind is part of the compared text, so an image called "pause" cannot pass for a
        // glyph spelled the same.
        QCOMPARE((glyph.kind == TimelineItemIcon::Kind::image ? QStringLiteral("image:")
                                                              : QStringLiteral("text:")) +
                     glyph.value,
                 icon);
        // Events and pauses have no session type, and the model reports full focus for them.
        if (source != u"session")
            QVERIFY(model.type == SessionTaskType::fullFocus);
    }

    // The fields copied from each source.
    void copiedFields()
    {
        Categories categories;
        SessionTaskStruct task = sessionTask(SessionTaskType::fullFocus, QStringLiteral("Write"), writingId);
        // Two pauses of different lengths, so that a lost, doubled or swapped entry shows in the
        // comparison of the whole list.
        task.meta = {pauseMeta(at(9, 10), at(9, 20)), pauseMeta(at(9, 40), at(9, 45))};
        const TimelineItemModel fromSession(TimelineItemModel::Session{task}, *categories.service);
        QCOMPARE(fromSession.id, QStringLiteral("S1"));
        QCOMPARE(fromSession.projectId, writingId);
        QCOMPARE(fromSession.notes, QStringLiteral("notes"));
        QCOMPARE(fromSession.meta, task.meta);
        QCOMPARE(fromSession.project.id, writingId);

        const TimelineItemModel fromEvent(
            TimelineItemModel::Calendar{calendarEvent(QStringLiteral("Standup"), QStringLiteral("Work"))},
            *categories.service);
        QCOMPARE(fromEvent.id, QStringLiteral("E1"));
        QCOMPARE(fromEvent.name, QStringLiteral("Standup"));
        QCOMPARE(fromEvent.notes, QStringLiteral("agenda"));
        // An event belongs to a calendar and not to a category, so its project id stays empty even
        // where a chip is matched by title.
        QVERIFY(fromEvent.projectId.isEmpty());
        QVERIFY(fromEvent.meta.isEmpty());
        QCOMPARE(fromEvent.startDate, at(9, 0));
        QCOMPARE(fromEvent.endDate, at(10, 30));
    }

    // The chip is asked of the service at every read; the row's own category stays as it was built.
    void chipFollowsTheService()
    {
        Categories categories;
        // With the unknown id "gone" the row is built on the selected category, Reading, which is
        // what lets the two reads below differ later.
        const TimelineItemModel model(
            TimelineItemModel::Session{
                sessionTask(SessionTaskType::fullFocus, QStringLiteral("Read"), QStringLiteral("gone"))},
            *categories.service);
        // The id is known here, so the lookup returns Writing itself and its fallback plays no
        // part.
        categories.service->setActiveProject(
            categories.service->getProjectFromProjectIdFallbackToActiveIfNotExists(writingId));
        QCOMPARE(model.matchedProject()->id, writingId);
        QCOMPARE(model.project.id, readingId);
    }

    // One point per whole minute, 5 to 240.
    void railHeight_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<double>("height");
        // 119 seconds hold one whole minute, which the lower bound lifts to 5.
        QTest::newRow("119 s") << qint64(119) << 5.0;
        QTest::newRow("3 minutes") << qint64(180) << 5.0;
        QTest::newRow("90 minutes") << qint64(5400) << 90.0;
        // 5459 seconds are 90 minutes and 59 seconds; the rest is cut off, not rounded up to 91.
        QTest::newRow("90 minutes 59 s") << qint64(5459) << 90.0;
        // 300 minutes are held at the upper bound of 240.
        QTest::newRow("5 hours") << qint64(18000) << 240.0;
        // An end one hour before the start gives -60 minutes, which the lower bound turns into 5
        // as well.
        QTest::newRow("inverted") << qint64(-3600) << 5.0;
        // 1,261,440,000 seconds are 21,024,000 minutes, held at 240. Counted in milliseconds the
        // span no longer fits 32 bits, so a narrower type on the way would spoil the result.
        QTest::newRow("decades") << qint64(40) * 365 * 86400 << 240.0;
    }
    void railHeight()
    {
        QFETCH(qint64, seconds);
        Categories categories;
        SessionTaskStruct task = sessionTask(SessionTaskType::fullFocus, QStringLiteral("W"), writingId);
        task.endDate = task.startDate.addSecs(seconds);
        QTEST(TimelineItemModel(TimelineItemModel::Session{task}, *categories.service).totalHeight(),
              "height");
        // The same interval as a pause row must give the same height, since the rule does not
        // depend on the source.
        const TimelineItemModel pauseRow(TimelineItemModel::Pause{pauseMeta(task.startDate, task.endDate)},
                                         *categories.service);
        QTEST(pauseRow.totalHeight(), "height");
    }

    // A null start leaves no interval to measure: the height falls to its lower bound and the
    // duration reads as zero.
    void railHeightWithoutDates()
    {
        Categories categories;
        const TimelineItemModel model(TimelineItemModel::Pause{pauseMeta(QDateTime(), at(9, 0))},
                                      *categories.service);
        QCOMPARE(model.totalHeight(), 5.0);
        QCOMPARE(model.durationDisplayCompact(), QStringLiteral("0min"));
    }

    // The focused time: the interval less its pauses, as recorded.
    void duration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QList<qint64>>("pauses");
        QTest::addColumn<QString>("text");
        // 3600 - 600 - 600 = 2400 seconds, which is 40 minutes.
        QTest::newRow("hour less two 10-minute pauses") << qint64(3600) << QList<qint64>{600, 600} << "40min";
        QTest::newRow("whole hour") << qint64(3600) << QList<qint64>{} << "1h";
        QTest::newRow("65 minutes") << qint64(3900) << QList<qint64>{} << "1h 5min";
        // 1530 seconds are 25 minutes and 30 seconds, and the 30 seconds are dropped.
        QTest::newRow("seconds dropped") << qint64(1530) << QList<qint64>{} << "25min";
        // 3600 - 1800 - 2100 = -300 seconds. The result is not held at zero but shown with its
        // sign.
        QTest::newRow("pauses past the interval") << qint64(3600) << QList<qint64>{1800, 2100} << "-5min";
        // A pause of -600 seconds is subtracted like the others: 3000 + 600 = 3600 seconds, one
        // hour.
        QTest::newRow("inverted pause adds") << qint64(3000) << QList<qint64>{-600} << "1h";
        QTest::newRow("inverted session") << qint64(-600) << QList<qint64>{} << "-10min";
    }
    void duration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QList<qint64>, pauses);
        Categories categories;
        SessionTaskStruct task = sessionTask(SessionTaskType::fullFocus, QStringLiteral("W"), writingId);
        task.endDate = task.startDate.addSecs(seconds);
        // All pauses start one minute into the session, so two of them overlap. The expected 40
        // minutes for two of 600 seconds show that the lengths are simply summed and overlaps are
        // not merged.
        for (const qint64 length : pauses)
            task.meta.append(pauseMeta(task.startDate.addSecs(60), task.startDate.addSecs(60 + length)));
        QTEST(
            TimelineItemModel(TimelineItemModel::Session{task}, *categories.service).durationDisplayCompact(),
            "text");
    }

    // A pause has no id of its own, so one is made from its start and end in seconds since 1970,
    // written one after the other without a separator.
    void pauseId_data()
    {
        QTest::addColumn<qint64>("startMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<QString>("id");
        // 1,700,000,000,000 ms become "1700000000.0" and 1,700,000,300,000 ms become
        // "1700000300.0". Whole seconds keep one decimal, so the joined id has two points.
        QTest::newRow("whole seconds")
            << qint64(1'700'000'000'000) << qint64(1'700'000'300'000) << "1700000000.01700000300.0";
        // 250 ms become ".25" and 1 ms becomes ".001": trailing zeros go, leading ones stay.
        QTest::newRow("fractions") << qint64(1'700'000'000'250) << qint64(1'700'000'300'001)
                                   << "1700000000.251700000300.001";
        QTest::newRow("before 1970") << qint64(-86'400'000) << qint64(0) << "-86400.00.0";
    }
    void pauseId()
    {
        QFETCH(qint64, startMs);
        QFETCH(qint64, endMs);
        Categories categories;
        const TimelineItemModel model(
            TimelineItemModel::Pause{pauseMeta(QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC),
                                               QDateTime::fromMSecsSinceEpoch(endMs, Qt::UTC))},
            *categories.service);
        QTEST(model.id, "id");
    }

    // Start and end times unless a session is asked for its end relative to a moment.
    void clockTexts()
    {
        Categories categories;
        const SessionTaskStruct task =
            sessionTask(SessionTaskType::fullFocus, QStringLiteral("W"), writingId);
        // Without a timing variant the session shows its start and end, the same text as
        // startToEndHour().
        const TimelineItemModel byDefault(TimelineItemModel::Session{task}, *categories.service);
        QCOMPARE(plainSpaces(byDefault.startToEndHour()), QStringLiteral("9:00 AM \u2192 10:30 AM"));
        QCOMPARE(byDefault.clockDisplay(), byDefault.startToEndHour());

        // The session ends at 10:30 and the given moment is 12:30, hence two hours. The moment is
        // passed in, so the text does not depend on the real time.
        const TimelineItemModel relative(
            TimelineItemModel::Session{task, TimelineItemModel::TimingDisplayVariant::relative(at(12, 30))},
            *categories.service);
        QCOMPARE(relative.clockDisplay(), QStringLiteral("2 hours ago"));
        // The variant changes clockDisplay() alone; the start and end remain available.
        QCOMPARE(plainSpaces(relative.startToEndHour()), QStringLiteral("9:00 AM \u2192 10:30 AM"));

        const TimelineItemModel pauseRow(TimelineItemModel::Pause{pauseMeta(at(9, 10), at(9, 20))},
                                         *categories.service);
        QCOMPARE(plainSpaces(pauseRow.clockDisplay()), QStringLiteral("9:10 AM \u2192 9:20 AM"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The test class is defined in a
// .cpp file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestTimelineItemModel)
#include "test_timelineitemmodel.moc"
