/*
 * Checks how timeline rows are measured, painted and clicked, both as single rows and as groups of
 * a session with its pauses. Each test wraps a session, pause or calendar event in a model
 * variant, builds the row from a RowFixture and then reads its geometry or compares pixels of a
 * grabbed image. The fixture holds the projects and supplies the services, and it records toasts
 * and opened links, so it is declared before the rows that use it and outlives them. Expected
 * positions are sums of the paddings, so a changed padding shows up in several tests at once.
 */
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "app/store/ProjectService.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "gui/timeline/NotesLayout.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineItem.h"
#include "gui/timeline/TimelineRowFixture.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayoutCache.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace kairu;

namespace {

// Stands for a row with no width limit. Expectations computed from the width must check
// std::isfinite first, since a share of infinity limits nothing.
constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
// Shared by the fixture's category and by the tasks, so that a task's category id finds "Writing".
const QString writingId = QStringLiteral("P-WRITING");

// Times fall on one fixed date, so a session's length is the plain difference of its clock times:
// at(9, 0) to at(10, 5) is 65 minutes.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute));
}

SessionMeta pauseMeta(const QDateTime& start, const QDateTime& end)
{
    return SessionMeta{SessionMetaType::PAUSE, start, end};
}

// Builds a session whose id is "S-" and the first eight characters of its name, so "Write the
// quarterly report" becomes "S-Write th". Names that agree in those eight characters get the same
// id. Only the rest type belongs to the break's category; pause and endEarly sessions are filed
// under writing like the focus ones.
SessionTaskStruct task(SessionTaskType type, const QString& name, const QString& notes,
                       const QDateTime& start, const QDateTime& end, QList<SessionMeta> meta = {})
{
    return SessionTaskStruct{QStringLiteral("S-") + name.left(8),
                             name,
                             notes,
                             start,
                             end,
                             type,
                             type == SessionTaskType::rest ? REST_KEY : writingId,
                             std::move(meta)};
}

// Writing and the break's category.
struct RowFixture : test::TimelineRowFixture
{
    // The category's name and colour both matter to the tests: chip() matches an event's calendar
    // title with "Writing", and screenshots() looks for the colour of ColorHash::three in the
    // first rail.
    RowFixture()
        : TimelineRowFixture({category(writingId, QStringLiteral("Writing"), ColorHash::three),
                              category(REST_KEY, QStringLiteral("Break"), ColorHash::five)})
    {
    }
    // Returns a row without a parent, so the caller owns it: the tests keep it in a unique_ptr or
    // hand it to a Card.
    TimelineItem* row(TimelineItemModel::Variant variant, qreal width, bool withCaret = false,
                      bool compact = false)
    {
        return new TimelineItem(TimelineItemModel(std::move(variant), *projects), width, withCaret, compact,
                                services());
    }
};

// A card to show rows on, as the timeline's lists do.
class Card : public QWidget
{
public:
    explicit Card(qreal width)
    {
        auto* layout = new QVBoxLayout(this);
        // screenshots() adds these margins to find the first rail in the image, so its sums have
        // to change with them.
        layout->setContentsMargins(12, 4, 12, 4);
        layout->setSpacing(0);
        // Ties the card's size to its layout's size hint, so it grows with the rows that are
        // added.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_width = width;
    }
    // The cast holds because the constructor installs a QVBoxLayout. Adding the row makes it a
    // child of the card, which then deletes it; the left alignment keeps it at its own width
    // instead of stretching it.
    void add(QWidget* row) { static_cast<QVBoxLayout*>(layout())->addWidget(row, 0, Qt::AlignLeft); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ui::color(DSWhite(), this)); }

private:
    qreal m_width;
};

// The link stands between plain words, so a click has to hit the right spot to open it. clicks()
// measures the prefix "Draft at ht" to aim at it, so a new text here needs a new prefix there.
const QString linkedNotes = QStringLiteral("Draft at https://example.com/draft and notes");

} // namespace

// Qt Test runs initTestCase first and then the other slots in order, calling each test once for
// every row of the slot with its name and the suffix _data. The tests share no fixture, so toasts,
// opened links and projects start afresh each time.
class TestTimelineItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // Pins the default locale, so that texts formatted with it do not vary with the machine's
        // settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    // Stacked at 550 or less and when unbounded, side by side above; the notes column is there even empty.
    void layoutChoice_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("notes");
        // Notes appear in one place at a time: in a view of their own when stacked, or painted by
        // the row in its second column when side by side. With empty notes both of these areas are
        // empty.
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("inlineNotes");
        QTest::addColumn<bool>("notesText");
        QTest::newRow("550 with notes") << 550.0 << linkedNotes << false << true << false;
        QTest::newRow("551 with notes") << 551.0 << linkedNotes << true << false << true;
        // Infinity is above 550 yet still stacks, since a row without an end has no middle to
        // split at.
        QTest::newRow("unbounded with notes") << unbounded << linkedNotes << false << true << false;
        QTest::newRow("550 without notes") << 550.0 << "" << false << false << false;
        QTest::newRow("551 without notes") << 551.0 << "" << true << false << false;
    }
    // The geometry is ready once the row is constructed, so nothing is shown here. QTEST reads the
    // expected value from the named column itself, which is why two of the columns are not
    // fetched.
    void layoutChoice()
    {
        QFETCH(qreal, width);
        QFETCH(QString, notes);
        QFETCH(bool, sideBySide);
        RowFixture f;
        std::unique_ptr<TimelineItem> row(f.row(
            TimelineItemModel::Session{task(SessionTaskType::fullFocus, "Write", notes, at(9, 0), at(10, 0))},
            width));
        const TimelineItemGeometry& g = row->geometry();
        QCOMPARE(g.sideBySide, sideBySide);
        QTEST(!g.inlineNotes.isEmpty(), "inlineNotes");
        QTEST(!g.notesText.isEmpty(), "notesText");
        // The notes view exists only where inline notes have an area, while the copy button
        // follows the notes alone and is there in both layouts.
        QCOMPARE(row->notesView() != nullptr, !g.inlineNotes.isEmpty());
        QCOMPARE(row->copyButton() != nullptr, !notes.isEmpty());
        if (sideBySide) {
            // The two columns share the row: the notes column starts past the middle, 16 in.
            QCOMPARE(g.notesColumn.left(), width / 2 + 16);
            // At 551 wide the notes column runs from 275.5 + 16 = 291.5 to 551 - 32 = 519, and the
            // duration has to end by 275.5. This holds for the row without notes as well.
            QCOMPARE(g.notesColumn.right(), width - 32);
            QVERIFY(g.duration.right() <= width / 2);
        }
        // An unbounded row has no width to compare with, and below its name is only measured
        // against itself. At 550 the name may be 385 wide.
        if (std::isfinite(width))
            QCOMPARE(g.size.width(), width);
        // The name block may take 70 % of the row and no more.
        QVERIFY(g.name.width() <= (std::isfinite(width) ? width * 0.7 : g.name.width()));
    }

    // A pause-type row: no rail, no details padding, an invisible chevron column, the row indented 40.
    void pauseTypeRow()
    {
        RowFixture f;
        std::unique_ptr<TimelineItem> pause(f.row(
            TimelineItemModel::Session{task(SessionTaskType::pause, "Held", "", at(9, 0), at(9, 30))}, 400));
        const TimelineItemGeometry& g = pause->geometry();
        QVERIFY(g.rail.isEmpty());
        // The indent of 40 and the padding of 32 put the name at 72. With no rail, nothing is
        // added for its width or the gap after it.
        QCOMPARE(g.name.left(), 40.0 + 32);
        QVERIFY(g.icon.left() >= 40);
        QVERIFY(!g.chevron.isEmpty());
        QCOMPARE(g.chevron.right(), 400.0 - 32);

        // A focus row of the same width and times, for contrast: it has a rail and no indent, and
        // without the caret it keeps no chevron column.
        std::unique_ptr<TimelineItem> focus(f.row(
            TimelineItemModel::Session{task(SessionTaskType::fullFocus, "Write", "", at(9, 0), at(9, 30))},
            400));
        // Thirty minutes give a rail 30 high. It starts at the padding of 32 and is 5 wide, and a
        // gap of 16 then puts the name at 53.
        QCOMPARE(focus->geometry().rail, QRectF(32, 5, 5, 30));
        QCOMPARE(focus->geometry().name.left(), 32.0 + 5 + 16);
        QVERIFY(focus->geometry().chevron.isEmpty());

        // Its column is kept but nothing is drawn in it.
        const QImage image = grabView(*pause, ui::Appearance::light);
        // Widened by 2 on each side to catch blurred edges and to put the reference pixel, the top
        // left one, outside the chevron's own area. Any stroke inside would differ from it.
        const QRect column = g.chevron.toAlignedRect().adjusted(-2, -2, 2, 2);
        for (int y = column.top(); y <= column.bottom(); ++y)
            for (int x = column.left(); x <= column.right(); ++x)
                QCOMPARE(image.pixelColor(x, y), image.pixelColor(column.topLeft()));
    }

    // The rail: 32 high when compact, else one point a minute from 5 to 240.
    void railHeight_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qreal>("height");
        // 180 minutes lie between the limits and are taken as they are, 2 are raised to 5 and 300
        // are cut to 240. A compact row ignores the length, so 180 and 2 minutes both give 32.
        QTest::newRow("3 hours") << 180 << false << 180.0;
        QTest::newRow("3 hours, compact") << 180 << true << 32.0;
        QTest::newRow("2 minutes, compact") << 2 << true << 32.0;
        QTest::newRow("2 minutes") << 2 << false << 5.0;
        QTest::newRow("5 hours") << 300 << false << 240.0;
    }
    void railHeight()
    {
        QFETCH(int, minutes);
        QFETCH(bool, compact);
        RowFixture f;
        std::unique_ptr<TimelineItem> row(
            f.row(TimelineItemModel::Session{task(SessionTaskType::fullFocus, "Write", "", at(9, 0),
                                                  at(9, 0).addSecs(minutes * 60))},
                  unbounded, false, compact));
        QTEST(row->geometry().rail.height(), "height");
        // The row must grow with its rail, or a long session's rail would stick out at the bottom.
        QVERIFY(row->geometry().size.height() >= row->geometry().rail.bottom());
    }

    // The chip: a focus session's category, an event's namesake category, nothing for a break.
    void chip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("chip");
        QTest::newRow("focus session") << "focus" << true;
        QTest::newRow("break") << "break" << false;
        QTest::newRow("event of a calendar named like a category") << "writing" << true;
        QTest::newRow("event of another calendar") << "work" << false;
        QTest::newRow("pause row") << "pause" << false;
    }
    void chip()
    {
        QFETCH(QString, kind);
        RowFixture f;
        // The return type is spelled out because the branches return different alternatives of the
        // variant. Both event kinds fall through to the end and differ only in their calendar's
        // title.
        const auto variant = [&]() -> TimelineItemModel::Variant {
            if (kind == u"focus")
                return TimelineItemModel::Session{
                    task(SessionTaskType::fullFocus, "W", "", at(9, 0), at(10, 0))};
            if (kind == u"break")
                return TimelineItemModel::Session{task(SessionTaskType::rest, "B", "", at(9, 0), at(10, 0))};
            if (kind == u"pause")
                return TimelineItemModel::Pause{pauseMeta(at(9, 0), at(9, 10))};
            EventCalendarDomain event;
            event.id = QStringLiteral("E");
            event.title = QStringLiteral("Standup");
            event.startDate = at(9, 0);
            event.endDate = at(9, 30);
            // The spaces around the title are deliberate: the chip is still expected, so the match
            // with the category's name has to ignore them.
            event.calendar.title = kind == u"writing" ? QStringLiteral(" Writing ") : QStringLiteral("Work");
            event.calendar.color = QColor(Qt::blue);
            return TimelineItemModel::Calendar{event};
        }();
        std::unique_ptr<TimelineItem> row(f.row(variant, 500));
        QTEST(!row->geometry().chip.isEmpty(), "chip");
        // An event names its calendar below its own name, whether or not a category matches.
        if (kind == u"writing" || kind == u"work")
            QVERIFY(row->geometry().calendarTitle.top() > row->geometry().name.top());
    }

    // A session with two pauses gives three rows in stored order, the pauses indented 24 and padded 16.
    void pausesFollowTheSession()
    {
        RowFixture f;
        // The first stored pause starts at 10:00 and the second at 9:10, so sorting the rows by
        // time would fail the id checks below.
        const SessionTaskStruct session =
            task(SessionTaskType::fullFocus, "Write", "", at(9, 0), at(11, 0),
                 {pauseMeta(at(10, 0), at(10, 20)), pauseMeta(at(9, 10), at(9, 15))});
        RenderTimelineItem group(session, 500, true, f.services());
        QCOMPARE(group.rows().size(), 3);
        QCOMPARE(group.rows()[0]->model().id, session.id);
        QCOMPARE(group.rows()[1]->model().id, TimelineItemModel::pauseId(session.meta[0]));
        QCOMPARE(group.rows()[2]->model().id, TimelineItemModel::pauseId(session.meta[1]));
        QCOMPARE(group.rows()[0]->pos(), QPoint(0, 16));
        // The first 16 is the group's top padding and the last one the pause's own; the session's
        // row height lies between them.
        QCOMPARE(group.rows()[1]->pos(), QPoint(24, 16 + group.rows()[0]->height() + 16));
        QCOMPARE(group.rows()[1]->model().displayedName(), QStringLiteral("\u2013"));
        // The group is built with a caret, but only the session's row gets it.
        QVERIFY(!group.rows()[0]->geometry().chevron.isEmpty());
        QVERIFY(group.rows()[1]->geometry().chevron.isEmpty());
        // Below the last row come its own padding of 16 and the group's bottom padding of 16.
        QCOMPARE(group.height(), group.rows()[2]->geometry().size.height() + group.rows()[2]->y() + 16 + 16);
    }

    // Copy puts the notes on the clipboard and queues one toast; the button never takes the focus.
    void copyPutsTheNotesOnTheClipboard()
    {
        RowFixture f;
        // Known text goes in first, so that notes left on the clipboard by something else cannot
        // pass for a copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        RenderTimelineItem group(task(SessionTaskType::fullFocus, "Write", linkedNotes, at(9, 0), at(10, 0)),
                                 500, false, f.services());
        int taps = 0;
        group.setTapAction([&] { ++taps; });
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        QWidget* copy = group.rows()[0]->copyButton();
        QVERIFY(copy);
        QCOMPARE(copy->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
        QCOMPARE(QGuiApplication::clipboard()->text(), linkedNotes);
        QCOMPARE(f.toasts.messages().size(), 1);
        // The toast carries the localization key and not the translated text, so this check does
        // not depend on the language.
        QCOMPARE(f.toasts.messages()[0].message.source(), QStringLiteral("$copied_to_clipboard"));
        QVERIFY(!f.toasts.messages()[0].title.has_value());
        // The button keeps its click to itself; the group's tap action must not run as well.
        QCOMPARE(taps, 0);
    }

    // The group's rounded area, padding included, takes the container's clicks; a link opens instead.
    void clicks()
    {
        RowFixture f;
        RenderTimelineItem group(task(SessionTaskType::fullFocus, "Write", linkedNotes, at(9, 0), at(10, 0)),
                                 500, false, f.services());
        int taps = 0;
        group.setTapAction([&] { ++taps; });
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        // The first row starts at y = 16, so y = 4 hits the group itself.
        QTest::mouseClick(&group, Qt::LeftButton, {}, QPoint(250, 4)); // in the top padding
        QCOMPARE(taps, 1);
        QTest::mouseClick(&group, Qt::LeftButton, {}, QPoint(1, 1)); // outside the rounded corner
        QCOMPARE(taps, 1);
        // The point is in the row's own coordinates. The row leaves such a click to the group,
        // whose count goes up.
        QTest::mouseClick(group.rows()[0], Qt::LeftButton, {}, QPoint(20, 20)); // on the row, no link
        QCOMPARE(taps, 2);
        AsyncRenderNotes* notes = group.rows()[0]->notesView();
        QVERIFY(notes);
        // The notes arrive asynchronously, and until then there is no link to hit, so the test
        // waits for the text.
        QTRY_COMPARE(notes->notes().text, linkedNotes);
        const QFontMetricsF metrics(NotesLayout::font());
        // The width of "Draft at ht" ends two letters into the link, and half a line below the top
        // padding is the middle of the first line.
        const QPoint onLink(int(metrics.horizontalAdvance(QStringLiteral("Draft at ht"))),
                            int(NotesLayout::topPadding + metrics.height() / 2));
        QTest::mouseClick(notes, Qt::LeftButton, {}, onLink);
        // The fixture records the address instead of opening a browser. The tap count stays at 2,
        // so the link's click did not reach the group.
        QCOMPARE(f.opened, QStringList{"https://example.com/draft"});
        QCOMPARE(taps, 2);
    }

    // Whatever the text and the dates, rows are built and drawn.
    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("lengthSeconds");
        QTest::addColumn<int>("pauseOffset"); // seconds from the start to a 10-minute pause
        // Tags, an entity and a %1 placeholder, which must come through as plain text and not be
        // interpreted or filled in.
        QTest::newRow("markup") << "<b>bold</b> &amp; %1"
                                << "<a href='x'>y</a>" << 3600 << 60;
        QTest::newRow("line breaks") << "a\nb\r\nc"
                                     << "x\n\ny" << 3600 << 60;
        QTest::newRow("10,000 characters") << QString(10000, u'w') << QString(10000, u'n') << 3600 << 60;
        QTest::newRow("right to left") << "\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"
                                       << "\u202e reversed www.example.com" << 3600 << 60;
        // The session ends at 8:00, an hour before it starts.
        QTest::newRow("inverted dates") << "Back"
                                        << "" << -3600 << 60;
        // The pause runs from 7:00 to 7:10, while the session lasts from 9:00 to 9:10.
        QTest::newRow("pause outside the session") << "Out"
                                                   << "n" << 600 << -7200;
    }
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, notes);
        QFETCH(int, lengthSeconds);
        QFETCH(int, pauseOffset);
        RowFixture f;
        const QDateTime start = at(9, 0);
        const SessionTaskStruct session =
            task(SessionTaskType::fullFocus, name, notes, start, start.addSecs(lengthSeconds),
                 {pauseMeta(start.addSecs(pauseOffset), start.addSecs(pauseOffset + 600))});
        // 400 and unbounded are stacked and 700 is side by side, so each input passes through both
        // layouts.
        for (const qreal width : {400.0, 700.0, unbounded}) {
            // Set up before the group and anew for each width, so warnings from building and from
            // painting both count and belong to this width alone.
            PainterWarnings warnings;
            RenderTimelineItem group(session, width, true, f.services());
            QCOMPARE(group.rows()[0]->model().name, name); // verbatim
            QVERIFY(std::isfinite(group.rows()[0]->geometry().size.height()));
            // A negative length still gets the shortest rail instead of one with a negative
            // height.
            if (lengthSeconds < 0)
                QCOMPARE(group.rows()[0]->geometry().rail.height(), 5.0);
            const QImage image = grabView(group, ui::Appearance::dark);
            QVERIFY(!image.isNull());
            QCOMPARE(warnings.take(), QStringList());
        }
    }

    // Rows that share laid-out texts through a list's cache paint exactly what a row on its own paints, also
    // when the cache first laid the same texts out for rows of another width.
    void sharedTextsLookTheSame_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("otherWidth");
        QTest::addColumn<QString>("notes"); // painted by the row itself only side by side
        // Both widths of each case choose the same layout, so the cached texts differ only in the
        // width they were laid out for.
        QTest::newRow("stacked") << 500.0 << 260.0 << "";
        QTest::newRow("side by side") << 760.0 << 600.0 << "Stopped: a long meeting about the report";
        QTest::newRow("unbounded") << unbounded << 300.0 << "";
    }
    void sharedTextsLookTheSame()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, otherWidth);
        QFETCH(QString, notes);
        RowFixture f;
        TimelineRowServices shared = f.services();
        // Only this copy of the services gets the cache; the row on its own takes fresh services
        // from the fixture.
        shared.textCache = std::make_shared<ui::TextLayoutCache>();
        EventCalendarDomain event;
        event.id = QStringLiteral("E1");
        event.title = QStringLiteral("Team standup with the whole writing group");
        event.startDate = at(12, 0);
        event.endDate = at(12, 30);
        event.calendar =
            CalendarDomain{QStringLiteral("C"), QStringLiteral("Writing"), QColor(0x1E, 0x88, 0xE5), true};
        const QList<TimelineItemModel::Variant> variants{
            TimelineItemModel::Session{task(SessionTaskType::fullFocus,
                                            "Write the quarterly report for the board", notes, at(9, 0),
                                            at(10, 5))},
            TimelineItemModel::Session{task(SessionTaskType::rest, "Walk", notes, at(10, 5), at(10, 20))},
            TimelineItemModel::Calendar{event}, TimelineItemModel::Pause{pauseMeta(at(9, 20), at(9, 30))}};
        const auto row = [&f](const TimelineItemModel::Variant& variant, qreal rowWidth,
                              const TimelineRowServices& services) {
            auto item = std::make_unique<TimelineItem>(TimelineItemModel(variant, *f.projects), rowWidth,
                                                       true, false, services);
            // These rows have no layout to size them, so they take their size hint before they are
            // grabbed.
            item->resize(item->sizeHint());
            return item;
        };
        for (const TimelineItemModel::Variant& variant : variants) {
            // The order matters: the row of the other width uses the cache first, so the later
            // rows meet entries made for a different width. It has to stay ahead of first and
            // second.
            const auto other = row(variant, otherWidth, shared);
            const auto alone = row(variant, width, f.services());
            const auto first = row(variant, width, shared);
            // A second row of the same width meets the texts that the first one has already used.
            const auto second = row(variant, width, shared);
            // Sizes are compared before pixels, so a layout that differs fails here with two
            // readable sizes.
            QCOMPARE(first->geometry().size, alone->geometry().size);
            // The same rows are grabbed in both appearances, so a cached text that kept its light
            // colours would show in the dark image.
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                const QImage expected = grabView(*alone, appearance);
                QCOMPARE(grabView(*first, appearance), expected);
                QCOMPARE(grabView(*second, appearance), expected);
            }
        }
    }

    void screenshots_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::newRow("stacked-light") << 500.0 << ui::Appearance::light;
        QTest::newRow("stacked-dark") << 500.0 << ui::Appearance::dark;
        QTest::newRow("side-by-side-light") << 760.0 << ui::Appearance::light;
        QTest::newRow("side-by-side-dark") << 760.0 << ui::Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(qreal, width);
        QFETCH(ui::Appearance, appearance);
        RowFixture f;
        Card card(width);
        card.add(
            new RenderTimelineItem(task(SessionTaskType::fullFocus, "Write the quarterly report", linkedNotes,
                                        at(9, 0), at(10, 5), {pauseMeta(at(9, 20), at(9, 30))}),
                                   width, true, f.services()));
        card.add(new RenderTimelineItem(task(SessionTaskType::rest, "Walk", "", at(10, 5), at(10, 20)), width,
                                        false, f.services()));
        card.add(new RenderTimelineItem(
            task(SessionTaskType::endEarly, "Review", "Stopped: meeting", at(11, 0), at(11, 40)), width,
            false, f.services()));
        EventCalendarDomain event;
        event.id = QStringLiteral("E1");
        event.title = QStringLiteral("Team standup");
        event.startDate = at(12, 0);
        event.endDate = at(12, 30);
        event.calendar =
            CalendarDomain{QStringLiteral("C"), QStringLiteral("Writing"), QColor(0x1E, 0x88, 0xE5), true};
        // A single row without a group around it, so it lacks the group's top and bottom padding.
        card.add(f.row(TimelineItemModel::Calendar{event}, width));
        card.add(
            f.row(TimelineItemModel::Session{task(SessionTaskType::pause, "Held", "", at(13, 0), at(13, 10))},
                  width, false));
        // Lays the card out at its final size before the grab, since it is never shown here.
        card.adjustSize();
        const QList<AsyncRenderNotes*> notesViews = card.findChildren<AsyncRenderNotes*>();
        // At 500 the notes have views that fill in later, and a grab made too early would miss
        // their text. At 760 the rows paint the notes themselves, so the list is empty and nothing
        // is waited for.
        for (AsyncRenderNotes* notes : notesViews)
            QTRY_VERIFY(!notes->notes().text.isEmpty());
        const QImage image = grabView(card, appearance);
        // The first rail is drawn in the category's colour under a faint white layer.
        const QColor rail = ui::underWhiteLayer(ColorHash(ColorHash::three).color().light, 0.15);
        // Across, 12 is the card's margin and 32 the row's padding. Down, 4 is the card's margin,
        // 16 the group's padding and 6 reaches one past the rail's top of 5. The session's 65
        // minutes make the rail 65 high, so the 40 searched lie well inside it.
        QVERIFY(findColor(image, QRect(12 + 32, 4 + 16 + 6, 5, 40), rail, 12).has_value());
        saveScreenshot(card, QStringLiteral("rows-%1").arg(width > 550 ? "side-by-side" : "stacked"));
    }
};

// Supplies main() and the application object. The generated moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTimelineItem)
#include "test_timelineitem.moc"
