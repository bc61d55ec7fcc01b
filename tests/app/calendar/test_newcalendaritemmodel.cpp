/*
 * Checks the values a calendar block derives from its dates, kind and hour height: size, position,
 * texts, colours, icon and the blocks for its pauses. A table row names a kind as a string;
 * variantOf turns that into the matching variant, block wraps it with dates, hour height and
 * category service, and the test compares the block's answers with numbers or words written out in
 * the row. Colours travel through the tables as words too, and namedColor turns them back into
 * values. Each test that builds blocks makes its own CalendarCategories, which has to outlive them
 * because they go back to its service when asked for a category.
 */
#include "CalendarCategories.h"
#include "app/calendar/types/NewCalendarItemModel.h"
#include "app/design/Palette.h"
#include "app/model/date/DateFormatter.h"
#include "platform/color/HexColor.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Block = NewCalendarItemModel;

// An event's calendar receives just the light value of this colour, while the tests compare the
// block's background with the whole NamedColor. They match only if the block builds an equal
// NamedColor from that single value.
const ui::NamedColor calendarBlue = ui::NamedColor::fixed(QColor(0x1E, 0x88, 0xE5));
// Handed over whole as the colour of drawn events and free sessions. It differs from calendarBlue
// and from the pause grey, so a block that took its colour from the wrong source would not match.
const ui::NamedColor typedViolet = ui::NamedColor::fixed(QColor(0x8E, 0x44, 0xAD));

// 1 May 2024, local (Berlin) time.
QDateTime at(int hour, int minute, int second = 0)
{
    // Without a zone argument Qt takes date and time as local. The UTC rows in offsets_data
    // therefore hold only while the process runs in the Berlin zone, where 07:30:36Z on this day
    // reads 09:30:36.
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second));
}

// What a row builds: a session of a type, a stored or drawn event, a todo, the projected session or a pause.
// `name` is the session's name, the event's or the typed title, the todo's title; `owner` the session's or
// the todo's category id, or the event's calendar title.
Block::Variant variantOf(const QString& kind, const QString& name, const QString& owner,
                         const CalendarCategories& categories)
{
    // The record inside the variant runs from 09:00 to 10:00 whatever the row asks for. The rows
    // vary the dates given to the block itself, so a block that measured its record's dates would
    // come out an hour long every time.
    const auto session = [&](SessionTaskType type) {
        return Block::Session{SessionTaskStruct{
            QStringLiteral("S1"), name, QStringLiteral("notes"), at(9, 0), at(10, 0), type, owner, {}}};
    };
    if (kind == u"focus")
        return session(SessionTaskType::fullFocus);
    if (kind == u"partial")
        return session(SessionTaskType::partialFocus);
    if (kind == u"early")
        return session(SessionTaskType::endEarly);
    if (kind == u"pause")
        return session(SessionTaskType::pause);
    if (kind == u"break")
        return session(SessionTaskType::rest);
    if (kind == u"calendar")
        return Block::Calendar{
            EventCalendarDomain{QStringLiteral("E1"), name, QStringLiteral("agenda"), at(9, 0), at(10, 0),
                                false, CalendarDomain{QStringLiteral("C1"), owner, calendarBlue.light, true}}};
    if (kind == u"unknown")
        return Block::Unknown{name, typedViolet};
    // No colour is given here, so the variant falls back to its default, which
    // categoriesAndColours_data expects to be the design grey.
    if (kind == u"unknown grey")
        return Block::Unknown{name};
    if (kind == u"unknownSession")
        return Block::UnknownSession{name, typedViolet};
    if (kind == u"todo") {
        TodoStruct todo;
        todo.id = QStringLiteral("T1");
        todo.title = name;
        todo.project = categories.project(owner);
        return Block::ProjectedSessionTodo{todo};
    }
    if (kind == u"projected")
        return Block::ProjectedSession{};
    if (kind == u"meta")
        return Block::Meta{};
    // A kind missing from the list above ends the whole run, because qFatal does not return. That
    // is also why no value has to be returned after it.
    qFatal("unknown kind");
}

// The defaults give one hour at 60 points per hour, so a minute is a point and an expected height
// can be read as a number of minutes.
Block block(const QString& kind, const CalendarCategories& categories, const QString& name = {},
            const QString& owner = writingId, QDateTime start = at(9, 0), QDateTime end = at(10, 0),
            double calendarHeight = 60)
{
    // The service is passed by reference and asked again later, so the caller's CalendarCategories
    // has to live as long as the block. A block used as a temporary, as in titles(), is gone by
    // the end of its statement and meets this without further care.
    return Block(QStringLiteral("B1"), std::move(start), std::move(end), QString(), {},
                 variantOf(kind, name, owner, categories), false, calendarHeight, *categories.service);
}

// The writing and reading entries are the colours that the fixture's two categories are expected
// to have, given by their ColorHash number. The pause grey is spelled out by hand rather than
// taken from Block::pauseColor, so the comparison does not depend on the constant under test.
ui::NamedColor namedColor(const QString& name)
{
    if (name == u"writing")
        return ColorHash(ColorHash::three).color();
    if (name == u"reading")
        return ColorHash(ColorHash::seven).color();
    if (name == u"grey")
        return DSGray();
    if (name == u"calendar")
        return calendarBlue;
    if (name == u"violet")
        return typedViolet;
    if (name == u"pause")
        return ui::NamedColor::fixed(QColor(0xC7, 0xC7, 0xC7));
    qFatal("unknown colour");
}

// ICU writes a narrow no-break space before AM and PM.
QString plainSpaces(QString text)
{
    // The ordinary no-break space is replaced as well, so the tables can write "9:05 AM" with a
    // plain space whichever of the two the formatter uses. The text is taken by value, and the
    // caller's string stays as it was.
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

} // namespace

// Qt Test calls each private slot as a test. A slot ending in _data fills a table first, and the
// slot of the same name without the ending then runs once for every row.
class TestNewCalendarItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Height, layout and length: no ordinary block under 32 points, a break down to 4, the projected
    // session down to nothing.
    void geometry_data()
    {
        // The column names and types have to agree with the QFETCH calls in geometry(). The
        // compiler cannot check this, so a mismatch shows up when the test runs.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("seconds"); // from 09:00
        QTest::addColumn<double>("calendarHeight");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("compact");

        // 900 seconds are 0.25 h. At 60 points per hour that makes 15 points, raised to the
        // minimum of 32; at 180 it makes 45, which is above the minimum and gets the normal
        // layout.
        QTest::newRow("15 min focus at 60") << "focus" << 900 << 60.0 << 32.0 << true;
        QTest::newRow("15 min focus at 180") << "focus" << 900 << 180.0 << 45.0 << false;
        // 1920 seconds come to exactly 32 points without any raising, and a height of exactly 32
        // still counts as compact. One minute more gives 33 and the normal layout, so the limit is
        // inclusive.
        QTest::newRow("32 min focus, compact at the limit") << "focus" << 1920 << 60.0 << 32.0 << true;
        QTest::newRow("33 min focus") << "focus" << 1980 << 60.0 << 33.0 << false;
        // A long block on a small scale: 1.5 h times 30 points is 45. The layout follows the drawn
        // height and not the length, since 33 minutes at 60 points are normal as well.
        QTest::newRow("90 min focus at 30") << "focus" << 5400 << 30.0 << 45.0 << false;
        // Two and three minutes would be 2 and 3 points, and both are raised to the break's own
        // minimum of 4. Ten minutes keep their 10 points, but the compact limit is still 32 for
        // breaks, so the layout stays compact up to there.
        QTest::newRow("2 min break") << "break" << 120 << 60.0 << 4.0 << true;
        QTest::newRow("3 min break") << "break" << 180 << 60.0 << 4.0 << true;
        QTest::newRow("10 min break") << "break" << 600 << 60.0 << 10.0 << true;
        QTest::newRow("40 min break") << "break" << 2400 << 60.0 << 40.0 << false;
        // The low minimum belongs to the rest type alone. A session of type pause is held to 32
        // like a focus session, although both are times without work.
        QTest::newRow("2 min pause-typed session") << "pause" << 120 << 60.0 << 32.0 << true;
        // The projected session has no minimum to raise it, so 10 minutes stay at 10 points;
        // compact or normal is still decided at 32.
        QTest::newRow("10 min projected session") << "projected" << 600 << 60.0 << 10.0 << true;
        QTest::newRow("2 h projected session") << "projected" << 7200 << 60.0 << 120.0 << false;
        QTest::newRow("90 min event") << "calendar" << 5400 << 60.0 << 90.0 << false;
        QTest::newRow("5 min event") << "calendar" << 300 << 60.0 << 32.0 << true;
        QTest::newRow("5 min todo") << "todo" << 300 << 60.0 << 32.0 << true;
        QTest::newRow("5 min drawn event") << "unknown" << 300 << 60.0 << 32.0 << true;
        QTest::newRow("5 min pause block") << "meta" << 300 << 60.0 << 32.0 << true;
        // With no length at all the minimum of each kind is all that is left: 32 for focus, 4 for
        // a break and 0 for the projected session.
        QTest::newRow("zero length focus") << "focus" << 0 << 60.0 << 32.0 << true;
        QTest::newRow("zero length break") << "break" << 0 << 60.0 << 4.0 << true;
        QTest::newRow("zero length projected") << "projected" << 0 << 60.0 << 0.0 << true;
        // An end half an hour before the start gives -1800 seconds, which would be -30 points. The
        // minimum wins here too, so even the projected session stops at 0 and no height turns
        // negative.
        QTest::newRow("inverted focus") << "focus" << -1800 << 60.0 << 32.0 << true;
        QTest::newRow("inverted break") << "break" << -1800 << 60.0 << 4.0 << true;
        QTest::newRow("inverted projected") << "projected" << -1800 << 60.0 << 0.0 << true;
    }

    void geometry()
    {
        QFETCH(QString, kind);
        QFETCH(int, seconds);
        QFETCH(double, calendarHeight);
        QFETCH(double, height);
        QFETCH(bool, compact);
        CalendarCategories categories;
        const Block b = block(kind, categories, QStringLiteral("Write"), writingId, at(9, 0),
                              at(9, 0).addSecs(seconds), calendarHeight);
        // Length and hours are compared with the raw number of seconds, sign included: the
        // inverted rows expect -1800 and -0.5. The minimum is applied in height() and must not
        // leak into these two.
        QCOMPARE(b.totalSecond(), double(seconds));
        // QCOMPARE allows doubles a tiny relative difference, so the division here and the one in
        // the model need not agree to the last bit.
        QCOMPARE(b.fractionalHour(), seconds / 3600.0);
        QCOMPARE(b.height(), height);
        QCOMPARE(b.type(), compact ? Block::CalendarItemType::compact : Block::CalendarItemType::normal);
    }

    // The length counts milliseconds; the text drops the seconds' fraction.
    void lengthKeepsFractionsOfASecond()
    {
        CalendarCategories categories;
        // 5,400,250 ms are 5400.25 s, which at 120 points per hour come to about 180.008 points.
        // Counting whole seconds would give 180 exactly, and that gap is far larger than the
        // tolerance of QCOMPARE.
        const Block b = block(QStringLiteral("focus"), categories, {}, writingId, at(9, 0),
                              at(9, 0).addMSecs(5'400'250), 120);
        QCOMPARE(b.totalSecond(), 5400.25);
        QCOMPARE(b.height(), 5400.25 / 3600 * 120);
        QCOMPARE(b.totalDurationString(), QStringLiteral("1h 30min"));
    }

    // Names, titles and todos are the user's own text; only a pause's and a break's title is looked up.
    void titles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");

        // Long enough to show that title() hands back the full text and leaves any shortening to
        // whoever draws it.
        const QString longName(10'000, u'x');
        QTest::newRow("name") << "focus"
                              << "Write report"
                              << "Write report";
        QTest::newRow("name trimmed of spaces and a line break") << "focus"
                                                                 << "  Write report\n"
                                                                 << "Write report";
        // The dash stands in for a name that is empty as stored. The next row, three spaces, trims
        // down to nothing and stays empty, so the check for an empty name has to look at the text
        // before it is trimmed.
        QTest::newRow("empty name") << "focus"
                                    << ""
                                    << "\u2014";
        QTest::newRow("spaces only") << "partial"
                                     << "   "
                                     << "";
        QTest::newRow("name equal to a key") << "early"
                                             << "$break"
                                             << "$break";
        QTest::newRow("10,000 characters") << "focus" << longName << longName;
        // The name "Write" is ignored for the pause and rest types, whose titles come from the
        // type alone.
        QTest::newRow("pause-typed session") << "pause"
                                             << "Write"
                                             << "Paused";
        QTest::newRow("break") << "break"
                               << "Write"
                               << "Break";
        // Events follow the rules of session names: surrounding white space goes, and an untitled
        // one gets the dash.
        QTest::newRow("event trimmed") << "calendar"
                                       << "\tStand-up \n"
                                       << "Stand-up";
        QTest::newRow("untitled event") << "calendar"
                                        << ""
                                        << "\u2014";
        QTest::newRow("event titled like a key") << "calendar"
                                                 << "$pause"
                                                 << "$pause";
        QTest::newRow("typed title kept untrimmed") << "unknown"
                                                    << "  Lunch "
                                                    << "  Lunch ";
        QTest::newRow("empty typed title") << "unknown"
                                           << ""
                                           << "";
        QTest::newRow("free session kept untrimmed") << "unknownSession"
                                                     << " Deep work\n"
                                                     << " Deep work\n";
        QTest::newRow("todo kept untrimmed") << "todo"
                                             << " Email Bob "
                                             << " Email Bob ";
        QTest::newRow("todo titled like a key") << "todo"
                                                << "$break"
                                                << "$break";
        // variantOf does not use the name for this kind or the next, so "Write" has nowhere to go
        // and the title is empty.
        QTest::newRow("projected session") << "projected"
                                           << "Write"
                                           << "";
        QTest::newRow("pause block") << "meta"
                                     << "Write"
                                     << "";
    }

    void titles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, title);
        CalendarCategories categories;
        QCOMPARE(block(kind, categories, name).title(), title);
    }

    // Category or calendar, and the colours: a category's own, grey for breaks, the calendar's, the typed
    // one.
    void categoriesAndColours_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("owner"); // category id, or the event's calendar title
        QTest::addColumn<QString>("projectOrCalendarTitle");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<bool>("isCalendar");

        QTest::newRow("focus") << "focus" << writingId << "Writing"
                               << "writing"
                               << "writing" << false;
        // The id matches no category. The block then shows the selected category, Reading, with
        // both its title and its colour, instead of going blank or grey.
        QTest::newRow("unknown category: the selected one") << "focus"
                                                            << "P-GONE"
                                                            << "Reading"
                                                            << "reading"
                                                            << "reading" << false;
        // The grey comes from the category here and not from the session's type, which is why the
        // title "Break" is shown as well.
        QTest::newRow("focus in the break category") << "focus" << REST_KEY << "Break"
                                                     << "grey"
                                                     << "grey" << false;
        QTest::newRow("pause-typed session") << "pause" << writingId << "Writing"
                                             << "writing"
                                             << "writing" << false;
        // A rest session ignores the category id it carries: it has no category title and is grey
        // although its owner is the writing category. The pause-typed session in the row above
        // keeps both title and colour.
        QTest::newRow("break") << "break" << writingId << ""
                               << "grey"
                               << "grey" << false;
        QTest::newRow("event") << "calendar"
                               << "Team"
                               << "Team"
                               << "calendar"
                               << "calendar" << true;
        // A calendar whose title equals a category's title takes that category's colour for the
        // accent only. The background stays the calendar's blue.
        QTest::newRow("event's calendar named like a category") << "calendar"
                                                                << "Writing"
                                                                << "Writing"
                                                                << "calendar"
                                                                << "writing" << true;
        // The comparison of titles ignores case and surrounding white space, but the title shown
        // is the calendar's own text, spaces and line break included.
        QTest::newRow("named like a category, case and spaces") << "calendar"
                                                                << "  wRiTiNg \n"
                                                                << "  wRiTiNg \n"
                                                                << "calendar"
                                                                << "writing" << true;
        QTest::newRow("named like the break category") << "calendar"
                                                       << "break"
                                                       << "break"
                                                       << "calendar"
                                                       << "grey" << true;
        // "Writings" contains "Writing" and still does not match, because the whole title has to
        // agree. The accent then falls back to the calendar's colour.
        QTest::newRow("named like a category inside a word") << "calendar"
                                                             << "Writings"
                                                             << "Writings"
                                                             << "calendar"
                                                             << "calendar" << true;
        QTest::newRow("todo") << "todo" << writingId << "Writing"
                              << "writing"
                              << "writing" << false;
        QTest::newRow("todo in the break category") << "todo" << REST_KEY << "Break"
                                                    << "grey"
                                                    << "grey" << false;
        // A drawn event counts as a calendar block and a free session does not, though both carry
        // the same violet. The owner is ignored for both, hence the empty title.
        QTest::newRow("drawn event") << "unknown" << writingId << ""
                                     << "violet"
                                     << "violet" << true;
        QTest::newRow("drawn event, default colour") << "unknown grey" << writingId << ""
                                                     << "grey"
                                                     << "grey" << true;
        QTest::newRow("free session") << "unknownSession" << writingId << ""
                                      << "violet"
                                      << "violet" << false;
        // The projected session and the pause block have no category to ask, so both colours are
        // the fixed pause grey.
        QTest::newRow("projected session") << "projected" << writingId << ""
                                           << "pause"
                                           << "pause" << false;
        QTest::newRow("pause block") << "meta" << writingId << ""
                                     << "pause"
                                     << "pause" << false;
    }

    void categoriesAndColours()
    {
        QFETCH(QString, kind);
        QFETCH(QString, owner);
        QFETCH(QString, projectOrCalendarTitle);
        QFETCH(QString, background);
        QFETCH(QString, accent);
        QFETCH(bool, isCalendar);
        CalendarCategories categories;
        const Block b = block(kind, categories, QStringLiteral("Write"), owner);
        QCOMPARE(b.projectOrCalendarTitle(), projectOrCalendarTitle);
        QCOMPARE(b.background(), namedColor(background));
        QCOMPARE(b.accentBackground(), namedColor(accent));
        QCOMPARE(b.isCalendar(), isCalendar);
        // A calendar block is faded to 0.4 opacity and any other block keeps its background as it
        // is. The fade starts from the background and not from the accent: an event in a calendar
        // named "Writing" is faded blue.
        QCOMPARE(b.calendarBackground(),
                 isCalendar ? namedColor(background).withOpacity(0.4) : namedColor(background));
    }

    // The category is asked again at each read: a colour changed since the block was made shows.
    void categoryIsReadWhenAsked()
    {
        CalendarCategories categories;
        // The block has to exist before the category changes. Made afterwards, it would show the
        // new colour even if it had stored it once at the start.
        const Block b = block(QStringLiteral("focus"), categories, {}, writingId);
        // This is a copy of the list. Editing it changes nothing for the block until
        // invalidateProjects hands it back to the service.
        QList<Project> projects = categories.service->projects();
        for (Project& project : projects)
            if (project.id == writingId)
                project.hexColor = ColorHash::nine;
        categories.service->invalidateProjects(projects);
        QCOMPARE(b.background(), ColorHash(ColorHash::nine).color());
    }

    // Where a block sits: its start's reading on the local clock, whatever day it began and on the days the
    // clocks change.
    void offsets_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<double>("normalizedOffset");

        // The trailing Z makes Qt read the text as UTC, so the rows that use it also check the
        // conversion to the local clock.
        const auto utc = [](const QString& text) { return QDateTime::fromString(text, Qt::ISODate); };
        // 9 h + 30/60 + 36/3600 = 9 + 0.5 + 0.01 = 9.51.
        QTest::newRow("09:30:36") << at(9, 30, 36) << 9.51;
        QTest::newRow("midnight") << at(0, 0) << 0.0;
        QTest::newRow("a second before midnight") << at(23, 59, 59) << 23 + 59 / 60.0 + 59 / 3600.0;
        QTest::newRow("given in UTC, placed on the local clock") << utc("2024-05-01T07:30:36Z") << 9.51;
        // The date plays no part: 22:15 on the evening before gives 22.25 and not -1.75.
        QTest::newRow("began the day before") << QDateTime(QDate(2024, 4, 30), QTime(22, 15)) << 22.25;
        QTest::newRow("fraction of a second dropped") << at(9, 30, 36).addMSecs(999) << 9.51;
        // On this night the clock jumps from 02:00 to 03:00, so 01:30Z reads 03:30 although 2.5
        // hours have passed since midnight. The offset follows the reading, which keeps the block
        // beside the matching hour line.
        QTest::newRow("clocks forward: 03:30, 2.5 h after midnight") << utc("2024-03-31T01:30:00Z") << 3.5;
        // 00:30Z and 01:30Z are an hour apart, but both read 02:30 because the hour from 02:00 to
        // 03:00 runs twice. Both land at 2.5, one on top of the other.
        QTest::newRow("clocks back: the first 02:30") << utc("2024-10-27T00:30:00Z") << 2.5;
        QTest::newRow("clocks back: the second 02:30") << utc("2024-10-27T01:30:00Z") << 2.5;
        // Counted as elapsed time this would be 24.0, the very bottom of a 24-hour day; the clock
        // reading puts it at 23.0.
        QTest::newRow("clocks back: 23:00, 24 h after midnight") << utc("2024-10-27T22:00:00Z") << 23.0;
    }

    void offsets()
    {
        QFETCH(QDateTime, start);
        QFETCH(double, normalizedOffset);
        CalendarCategories categories;
        // The normalized offset is in hours and must not move with the scale, while yOffset grows
        // with it: 9.51 gives 570.6 points at 60 and 1711.8 at 180.
        for (const double calendarHeight : {60.0, 180.0}) {
            const Block b = block(QStringLiteral("focus"), categories, {}, writingId, start,
                                  start.addSecs(900), calendarHeight);
            QCOMPARE(b.normalizedOffset(), normalizedOffset);
            QCOMPARE(b.yOffset(), normalizedOffset * calendarHeight);
        }
    }

    // States one position as a plain number, 9.51 h at the default 60 points per hour, where
    // offsets() multiplies in the test just as it expects the model to do.
    void offsetAtZoomOne()
    {
        CalendarCategories categories;
        QCOMPARE(
            block(QStringLiteral("focus"), categories, {}, writingId, at(9, 30, 36), at(10, 0)).yOffset(),
            570.6);
    }

    void texts_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("startDateString");
        QTest::addColumn<QString>("totalDurationString");

        // A part that is zero is left out: 1500 s have no hours part, 7200 s no minutes part, and
        // 3900 s show both.
        QTest::newRow("25 min") << at(9, 5) << 1500 << "9:05 AM"
                                << "25min";
        QTest::newRow("2 h") << at(14, 0) << 7200 << "2:00 PM"
                             << "2h";
        QTest::newRow("1 h 5 min") << at(0, 0) << 3900 << "12:00 AM"
                                   << "1h 5min";
        // 119 seconds are one minute and 59 seconds and give "1min": the text cuts down and does
        // not round. The start loses its 59 seconds in the same way.
        QTest::newRow("seconds dropped") << at(23, 59, 59) << 119 << "11:59 PM"
                                         << "1min";
        // With neither hours nor minutes the minutes part is still written, so the text does not
        // come out empty.
        QTest::newRow("zero length") << at(9, 0) << 0 << "9:00 AM"
                                     << "0min";
        // The text keeps the sign of an inverted block, unlike height(), which stops at the
        // minimum.
        QTest::newRow("inverted") << at(9, 0) << -1800 << "9:00 AM"
                                  << "-30min";
    }

    void texts()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, seconds);
        QFETCH(QString, startDateString);
        QFETCH(QString, totalDurationString);
        CalendarCategories categories;
        const Block b =
            block(QStringLiteral("focus"), categories, {}, writingId, start, start.addSecs(seconds));
        QCOMPARE(plainSpaces(b.startDateString()), startDateString);
        QCOMPARE(b.totalDurationString(), totalDurationString);
    }

    // Notes count as they are, a blank too.
    void hasNotes_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("hasNotes");
        QTest::newRow("none") << "" << false;
        QTest::newRow("a blank") << " " << true;
        QTest::newRow("text") << "see doc" << true;
    }

    void hasNotes()
    {
        QFETCH(QString, notes);
        QFETCH(bool, hasNotes);
        CalendarCategories categories;
        Block b = block(QStringLiteral("focus"), categories);
        // Sets the block's own notes. The session record inside is built with the text "notes" in
        // every row, yet the first row expects false, so hasNotes() has to look at the block and
        // not at the record.
        b.notes = notes;
        QCOMPARE(b.hasNotes(), hasNotes);
    }

    // A glyph for each kind of session, drawn grey; every other block has none.
    void icons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon"); // "text:<glyph>", "image:<asset>" or empty for none

        QTest::newRow("full focus") << "focus"
                                    << "text:\u2191";
        QTest::newRow("partial focus") << "partial"
                                       << "text:\u2192";
        QTest::newRow("ended early") << "early"
                                     << "text:\u2193";
        QTest::newRow("pause-typed session") << "pause"
                                             << "image:pause";
        QTest::newRow("break") << "break"
                               << "image:Bolt";
        // One row for each kind without an icon. The kind serves as the row's name too, and the
        // empty string tells icons() to expect nothing.
        for (const char* kind : {"calendar", "unknown", "unknownSession", "todo", "projected", "meta"})
            QTest::newRow(kind) << kind << "";
    }

    void icons()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        CalendarCategories categories;
        const std::optional<Block::Icon> shown = block(kind, categories, QStringLiteral("Write")).icon();
        if (icon.isEmpty()) {
            QVERIFY(!shown);
            return;
        }
        // A failed QVERIFY returns from the slot, so the optional is not dereferenced below while
        // it is empty.
        QVERIFY(shown);
        // Kind and value are compared as one string, so the right name drawn in the wrong way,
        // such as "text:Bolt", does not pass.
        const QString described =
            (shown->kind == Block::Icon::Kind::text ? QStringLiteral("text:") : QStringLiteral("image:")) +
            shown->value;
        QCOMPARE(described, icon);
        QCOMPARE(shown->color, DSGray());
    }

    // A block per pause, numbered in stored order, placed by its own dates and painted in the pause grey.
    void pauses()
    {
        CalendarCategories categories;
        Block session = block(QStringLiteral("focus"), categories, QStringLiteral("Write"), writingId,
                              at(9, 0), at(11, 0), 180);
        // Resizing and notes are set on the session so that the checks below mean something: each
        // pause has to start without them instead of copying them.
        session.isResizing = true;
        session.notes = QStringLiteral("notes");
        // The spans are out of order in time and the last one has no length. The result has to
        // keep this order and drop nothing, so pauses() may neither sort nor filter these.
        const QList<std::pair<QDateTime, QDateTime>> spans = {
            {at(10, 0), at(10, 5)}, {at(9, 10), at(9, 12)}, {at(10, 30), at(10, 30)}};
        for (const auto& [start, end] : spans)
            session.meta.append(SessionMeta{SessionMetaType::PAUSE, start, end});

        const QList<Block> blocks = session.pauses();
        QCOMPARE(blocks.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const Block& pause = blocks[i];
            // The id is just the position in the list, "0", "1" and "2". It is therefore unique
            // among the pauses of one session, but the pauses of another session start again from
            // "0".
            QCOMPARE(pause.id, QString::number(i));
            QCOMPARE(pause.startDate, spans[i].first);
            QCOMPARE(pause.endDate, spans[i].second);
            QVERIFY(pause.notes.isEmpty());
            QVERIFY(pause.meta.isEmpty());
            QVERIFY(std::holds_alternative<Block::Meta>(pause.variant));
            QVERIFY(!pause.isResizing);
            QCOMPARE(pause.calendarHeight, 180.0);
            // Compares pointers: a pause uses the very service its session uses.
            QCOMPARE(pause.projectService, categories.service.get());
            QCOMPARE(pause.background(), ui::NamedColor::fixed(ui::colorFromHex(Block::pauseColor)));
            QVERIFY(pause.title().isEmpty());
            QVERIFY(!pause.icon());
        }
        // 10:00 lies 10 hours after midnight, so the pause sits at 1800 points, measured from the
        // top of the day. Measured from the session's start at 09:00 it would be 180.
        QCOMPARE(blocks[0].yOffset(), 10 * 180.0);
        QCOMPARE(blocks[1].height(), 32.0); // 2 min at 180 points per hour: 6 points, drawn at the minimum

        session.meta.clear();
        QVERIFY(session.pauses().isEmpty());
    }

    // The timeline and the calendar paint pauses in the one grey.
    void pauseColourIsTheSharedGrey()
    {
        // namedColor writes this grey out by hand, and this line ties the constant to the same
        // value.
        QCOMPARE(ui::colorFromHex(Block::pauseColor), QColor(0xC7, 0xC7, 0xC7));
        // The minimum heights in geometry_data and the check in pauses() are written as 32 and
        // have to be revised if this constant changes.
        QCOMPARE(Block::compactHeight, 32.0);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the output of moc has to be included after it;
// without that the link fails for want of the meta-object.
KAIRU_CALENDAR_TEST_MAIN(TestNewCalendarItemModel)
#include "test_newcalendaritemmodel.moc"
