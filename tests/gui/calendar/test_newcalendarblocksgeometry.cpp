// Where the day calendar's blocks go: the day's sessions and events cut to the day, grouped and laid out in
// two columns, pause markers beside their sessions, the projected blocks, and the editing shell with its
// handles.
#include "CalendarBlocks.h"

#include "app/calendar/ConvertToGrouped.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "gui/calendar/CalendarPauseMarkers.h"
#include "gui/calendar/EditingShellGeometry.h"
#include "gui/calendar/NewCalendarBlocksGeometry.h"
#include "viewtest/ViewTest.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using G = NewCalendarBlocksGeometry;

const QDate day(2025, 3, 10);
// Columns of 200 points: events from 0, sessions from 204.
constexpr qreal areaWidth = 404;
constexpr qreal sessionLeft = 204;

QDateTime on(QDate date, int hour, int minute = 0, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

struct Span
{
    QDateTime start;
    QDateTime end;
    SessionTaskType type = SessionTaskType::fullFocus;
    QList<std::pair<QDateTime, QDateTime>> pauses = {};
};

QList<SessionTaskStruct> sessions(const QList<Span>& spans)
{
    QList<SessionTaskStruct> tasks;
    for (int i = 0; i < spans.size(); ++i) {
        const Span& s = spans.at(i);
        QList<SessionMeta> meta;
        for (const auto& [start, end] : s.pauses)
            meta.append(SessionMeta{SessionMetaType::PAUSE, start, end});
        tasks.append(SessionTaskStruct{QStringLiteral("s%1").arg(i),
                                       QStringLiteral("Session %1").arg(i),
                                       {},
                                       s.start,
                                       s.end,
                                       s.type,
                                       writingId,
                                       meta});
    }
    return tasks;
}

QList<EventCalendarDomain> events(const QList<Span>& spans)
{
    QList<EventCalendarDomain> list;
    for (int i = 0; i < spans.size(); ++i)
        list.append(
            EventCalendarDomain{QStringLiteral("e%1").arg(i),
                                QStringLiteral("Event %1").arg(i),
                                {},
                                spans.at(i).start,
                                spans.at(i).end,
                                false,
                                CalendarDomain{QStringLiteral("C"), QStringLiteral("Work"), darkNavy, true}});
    return list;
}

QList<QRectF> rectsOf(const G& g, G::Column column)
{
    QList<QRectF> rects;
    for (const auto& block : g.blocks)
        if (block.column == column)
            rects.append(block.rect);
    return rects;
}

bool near(const QRectF& a, const QRectF& b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01 && qAbs(a.width() - b.width()) < 0.01 &&
           qAbs(a.height() - b.height()) < 0.01;
}

QString describe(const QList<QRectF>& rects)
{
    QStringList parts;
    for (const QRectF& r : rects)
        parts << QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return parts.join(u' ');
}

} // namespace

class TestNewCalendarBlocksGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionsInTheirColumn_data();
    void sessionsInTheirColumn();
    void eventsLeftSessionsRight();
    void pauseMarkers();
    void changedMarkersRepaint();
    void markersFollowTheAppearance();
    void projectedOverTheSessionColumn();
    void keysAreUnique();
    void editingShell_data();
    void editingShell();

private:
    G layout(const QList<Span>& sessionSpans, const QList<Span>& eventSpans = {}, QDate shown = day,
             bool projected = false)
    {
        const QDateTime today = shown.startOfDay();
        const QDateTime tomorrow = shown.addDays(1).startOfDay();
        return newCalendarBlocksGeometry(
            convertSessionTaskToGrouped(toBreakdownDayWrapper(sessions(sessionSpans), today, tomorrow, true),
                                        60, *m_categories.service),
            convertCalendarToGrouped(toBreakdownDayWrapper(events(eventSpans), today, tomorrow, true), 60,
                                     *m_categories.service),
            areaWidth, 25 * 60, projected);
    }

    CalendarCategories m_categories;
};

// The day's edge cases at 60 points per hour, in the session column (204 to 404).
void TestNewCalendarBlocksGeometry::sessionsInTheirColumn_data()
{
    QTest::addColumn<QList<Span>>("spans");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QList<QRectF>>("expected");
    const QDate next = day.addDays(1);
    const qreal third = (200 - 4) / 3.0;
    // The evening's piece runs to midnight itself: not a second short.
    QTest::newRow("over midnight, the evening")
        << QList<Span>{{on(day, 22, 30), on(next, 1)}} << day << QList<QRectF>{{sessionLeft, 1350, 200, 90}};
    QTest::newRow("over midnight, the morning after")
        << QList<Span>{{on(day, 22, 30), on(next, 1)}} << next << QList<QRectF>{{sessionLeft, 0, 200, 60}};
    QTest::newRow("ending at midnight, the evening")
        << QList<Span>{{on(day, 22, 30), on(next, 0)}} << day << QList<QRectF>{{sessionLeft, 1350, 200, 90}};
    QTest::newRow("ending at midnight: nothing the morning after")
        << QList<Span>{{on(day, 22, 30), on(next, 0)}} << next << QList<QRectF>{};
    QTest::newRow("no length, at midnight: on its own day")
        << QList<Span>{{on(next, 0), on(next, 0)}} << next << QList<QRectF>{{sessionLeft, 0, 200, 32}};
    QTest::newRow("inverted: nothing") << QList<Span>{{on(day, 11), on(day, 10)}} << day << QList<QRectF>{};
    QTest::newRow("three overlapping in thirds")
        << QList<Span>{{on(day, 10), on(day, 11)},
                       {on(day, 10, 30), on(day, 11, 30)},
                       {on(day, 10, 45), on(day, 12)}}
        << day
        << QList<QRectF>{{sessionLeft, 600, third, 60},
                         {sessionLeft + third + 2, 630, third, 60},
                         {sessionLeft + 2 * (third + 2), 645, third, 75}};
    QTest::newRow("touching: two at full width")
        << QList<Span>{{on(day, 10), on(day, 11)}, {on(day, 11), on(day, 12)}} << day
        << QList<QRectF>{{sessionLeft, 600, 200, 60}, {sessionLeft, 660, 200, 60}};
    // The third overlaps the first, not the second: all three side by side, none drawn over another.
    QTest::newRow("nested") << QList<Span>{{on(day, 9), on(day, 12)},
                                           {on(day, 10), on(day, 10, 30)},
                                           {on(day, 11), on(day, 11, 30)}}
                            << day
                            << QList<QRectF>{{sessionLeft, 540, third, 180},
                                             {sessionLeft + third + 2, 600, third, 32},
                                             {sessionLeft + 2 * (third + 2), 660, third, 32}};
    QTest::newRow("the third runs past the first")
        << QList<Span>{{on(day, 9), on(day, 12)},
                       {on(day, 9, 15), on(day, 9, 45)},
                       {on(day, 11, 30), on(day, 13)}}
        << day
        << QList<QRectF>{{sessionLeft, 540, third, 180},
                         {sessionLeft + third + 2, 555, third, 32},
                         {sessionLeft + 2 * (third + 2), 690, third, 90}};
    QTest::newRow("five minutes of focus: the compact height")
        << QList<Span>{{on(day, 9), on(day, 9, 5)}} << day << QList<QRectF>{{sessionLeft, 540, 200, 32}};
    QTest::newRow("five minutes of break: its own height")
        << QList<Span>{{on(day, 9), on(day, 9, 5), SessionTaskType::rest}} << day
        << QList<QRectF>{{sessionLeft, 540, 200, 5}};
}

void TestNewCalendarBlocksGeometry::sessionsInTheirColumn()
{
    QFETCH(QList<Span>, spans);
    QFETCH(QDate, shown);
    QFETCH(QList<QRectF>, expected);
    const G g = layout(spans, {}, shown);
    const QList<QRectF> rects = rectsOf(g, G::Column::session);
    QVERIFY2(rects.size() == expected.size(), qPrintable(describe(rects)));
    for (int i = 0; i < rects.size(); ++i)
        QVERIFY2(near(rects.at(i), expected.at(i)), qPrintable(describe(rects)));
    // Nothing in the events' column, and the list is back to front: later groups over earlier ones.
    QVERIFY(rectsOf(g, G::Column::user).isEmpty());
    // No block of a column is drawn over another.
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects.at(i).intersects(rects.at(j)), qPrintable(describe(rects)));
}

// Events on the left, sessions on the right, 4 apart; without events the left half stays empty.
void TestNewCalendarBlocksGeometry::eventsLeftSessionsRight()
{
    const G g =
        layout({{on(day, 9), on(day, 10)}}, {{on(day, 9), on(day, 10)}, {on(day, 9, 30), on(day, 10, 30)}});
    QCOMPARE(g.userColumn, QRectF(0, 0, 200, 1500));
    QCOMPARE(g.sessionColumn, QRectF(204, 0, 200, 1500));
    const QList<QRectF> user = rectsOf(g, G::Column::user);
    QCOMPARE(user, (QList<QRectF>{{0, 540, 99, 60}, {101, 570, 99, 60}}));
    QCOMPARE(rectsOf(g, G::Column::session), (QList<QRectF>{{204, 540, 200, 60}}));
    // Events come first, so sessions are drawn over them.
    QCOMPARE(g.blocks.first().column, G::Column::user);
    QCOMPARE(g.blocks.last().column, G::Column::session);

    const G noEvents = layout({{on(day, 9), on(day, 10)}});
    QCOMPARE(rectsOf(noEvents, G::Column::session), (QList<QRectF>{{204, 540, 200, 60}}));
}

// Two pauses: a bar each just inside the block's right edge at the pause's time, at least 32 high, the icon
// 11 points right of the bar's start and the length beside it; a pause of another day gets none.
void TestNewCalendarBlocksGeometry::pauseMarkers()
{
    const QDate next = day.addDays(1);
    const G g =
        layout({{on(day, 9),
                 on(day, 11),
                 SessionTaskType::fullFocus,
                 {{on(day, 9, 30), on(day, 9, 40)}, {on(day, 10, 15), on(day, 11, 5)}}},
                {on(day, 23), on(next, 2), SessionTaskType::fullFocus, {{on(next, 0, 30), on(next, 1)}}}});
    QCOMPARE(g.pauses.size(), 2);
    const G::PauseMarker& first = g.pauses.at(0);
    const G::PauseMarker& second = g.pauses.at(1);
    QCOMPARE(first.blockKey, g.blocks.first().key);
    QCOMPARE(first.id, QStringLiteral("0"));
    QCOMPARE(second.id, QStringLiteral("1"));
    QCOMPARE(first.bar, QRectF(398, 570, 4, 32));
    QCOMPARE(second.bar, QRectF(398, 615, 4, 50));
    QCOMPARE(first.text, QStringLiteral("10min"));
    QCOMPARE(second.text, QStringLiteral("50min"));
    QCOMPARE(first.icon, QRectF(409, 570 + 16 - 5, 10, 10));
    QCOMPARE(second.icon.center().y(), 615 + 25.0);
    QCOMPARE(first.label.left(), 423.0);
    QVERIFY(first.label.width() > 20);
    QCOMPARE(first.label.center().y(), 586.0);
    QCOMPARE(first.color.resolved(false), QColor(0xC7, 0xC7, 0xC7));

    // The next morning's slice shows its own pause.
    const G morning = layout(
        {{on(day, 23), on(next, 2), SessionTaskType::fullFocus, {{on(next, 0, 30), on(next, 1)}}}}, {}, next);
    QCOMPARE(morning.pauses.size(), 1);
    QCOMPARE(morning.pauses.first().bar.top(), 30.0);
}

void TestNewCalendarBlocksGeometry::projectedOverTheSessionColumn()
{
    QVERIFY(!layout({{on(day, 9), on(day, 10)}}).projected);
    QCOMPARE(layout({}, {}, day, true).projected, std::optional(QRectF(204, 0, 200, 1500)));
}

// A block's key stays its own however the day's other blocks change, and two blocks with one id stay apart.
void TestNewCalendarBlocksGeometry::keysAreUnique()
{
    const G g = layout({{on(day, 9), on(day, 10)}, {on(day, 11), on(day, 12)}}, {{on(day, 9), on(day, 10)}});
    QStringList keys;
    for (const auto& block : g.blocks)
        keys << block.key;
    QCOMPARE(keys, (QStringList{"user:e0", "session:s0", "session:s1"}));

    QList<EventCalendarDomain> twice = events({{on(day, 9), on(day, 10)}, {on(day, 11), on(day, 12)}});
    twice[1].id = twice[0].id; // two occurrences of one repeating event
    const G repeated = newCalendarBlocksGeometry(
        {},
        convertCalendarToGrouped(
            toBreakdownDayWrapper(twice, day.startOfDay(), day.addDays(1).startOfDay(), true), 60,
            *m_categories.service),
        areaWidth, 1500, false);
    QCOMPARE(repeated.blocks.at(0).key, QStringLiteral("user:e0"));
    QCOMPARE(repeated.blocks.at(1).key, QStringLiteral("user:e0#1"));
}

// The shell's block at its time across the column; handles 20 high centred on its edges; the start's knob 8
// from the right, the end's 8 from the left, each 6 towards the edge's line.
void TestNewCalendarBlocksGeometry::editingShell_data()
{
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("hourHeight");
    QTest::addColumn<QRectF>("block");
    QTest::addColumn<QRectF>("startKnob");
    QTest::addColumn<QRectF>("endKnob");
    QTest::newRow("an hour") << 60.0 << 60.0 << QRectF(0, 600, 150, 60) << QRectF(130, 596, 12, 12)
                             << QRectF(8, 652, 12, 12);
    QTest::newRow("ten minutes: the compact height")
        << 10.0 << 60.0 << QRectF(0, 600, 150, 32) << QRectF(130, 596, 12, 12) << QRectF(8, 624, 12, 12);
    QTest::newRow("an hour at 180 points")
        << 60.0 << 180.0 << QRectF(0, 1800, 150, 180) << QRectF(130, 1796, 12, 12) << QRectF(8, 1972, 12, 12);
}

void TestNewCalendarBlocksGeometry::editingShell()
{
    QFETCH(double, minutes);
    QFETCH(double, hourHeight);
    QFETCH(QRectF, block);
    QFETCH(QRectF, startKnob);
    QFETCH(QRectF, endKnob);
    const NewCalendarItemModel model(
        QStringLiteral("new"), on(day, 10), on(day, 10).addSecs(qint64(minutes * 60)), {}, {},
        NewCalendarItemModel::Unknown{}, true, hourHeight, *m_categories.service);
    const EditingShellGeometry g = editingShellGeometry(model, 150, day.startOfDay());
    QCOMPARE(g.block, block);
    QCOMPARE(g.startHandle, QRectF(0, block.top() - 10, 150, 20));
    QCOMPARE(g.endHandle, QRectF(0, block.bottom() - 10, 150, 20));
    QCOMPARE(g.startKnob, startKnob);
    QCOMPARE(g.endKnob, endKnob);
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestNewCalendarBlocksGeometry)
// Markers painted once and given others over the same bounds show the new ones, as markers made with them do.
void TestNewCalendarBlocksGeometry::changedMarkersRepaint()
{
    const auto marker = [](const QString& text, const QColor& color) {
        NewCalendarBlocksGeometry::PauseMarker m;
        m.blockKey = QStringLiteral("session:S1");
        m.id = QStringLiteral("0");
        m.bar = QRectF(100, 20, 4, 30);
        m.icon = QRectF(108, 28, 12, 12);
        m.label = QRectF(122, 26, 60, 16);
        m.text = text;
        m.color = ui::NamedColor::fixed(color);
        return m;
    };
    const auto host = [] { return std::make_unique<PlainHost>(QSize(220, 80), QColor(0xEE, 0xEE, 0xEE)); };
    const auto second = marker(QStringLiteral("25m"), QColor(0xE5, 0x39, 0x35));

    const auto shown = host();
    auto* markers = new CalendarPauseMarkers(shown.get());
    markers->setMarkers({marker(QStringLiteral("10m"), QColor(0xC7, 0xC7, 0xC7))});
    const QImage first = grabView(*shown, ui::Appearance::light);
    markers->setMarkers({second});
    const QImage changed = grabView(*shown, ui::Appearance::light);

    const auto fresh = host();
    (new CalendarPauseMarkers(fresh.get()))->setMarkers({second});
    QVERIFY(changed != first);
    QVERIFY(changed == grabView(*fresh, ui::Appearance::light));
}

// A marker's bar is kept as filled in its tint from its second paint on: shown twice in light and then in
// dark it is the bar markers shown once in each paint, in every pixel.
void TestNewCalendarBlocksGeometry::markersFollowTheAppearance()
{
    NewCalendarBlocksGeometry::PauseMarker m;
    m.blockKey = QStringLiteral("session:S1");
    m.id = QStringLiteral("0");
    // Off the pixel grid, as a block's edge at a zoom usually is.
    m.bar = QRectF(100.37, 20.61, 4, 30.2);
    m.icon = QRectF(108.37, 28, 12, 12);
    m.label = QRectF(122.37, 26, 60, 16);
    m.text = QStringLiteral("10m");
    m.color = ui::NamedColor{QColor(0xC7, 0xC7, 0xCC), QColor(0xE5, 0x39, 0x35)};
    const auto host = [] { return std::make_unique<PlainHost>(QSize(220, 80), QColor(0x20, 0x90, 0xEE)); };

    const auto shown = host();
    (new CalendarPauseMarkers(shown.get()))->setMarkers({m});
    grabView(*shown, ui::Appearance::light);
    const QImage light = grabView(*shown, ui::Appearance::light);
    grabView(*shown, ui::Appearance::dark);
    const QImage dark = grabView(*shown, ui::Appearance::dark);
    QVERIFY(dark != light);
    for (const auto& [appearance, kept] :
         {std::pair{ui::Appearance::light, light}, {ui::Appearance::dark, dark}}) {
        const auto fresh = host();
        (new CalendarPauseMarkers(fresh.get()))->setMarkers({m});
        QVERIFY(kept == grabView(*fresh, appearance));
    }
}

#include "test_newcalendarblocksgeometry.moc"
