#pragma once

#include "app/calendar/types/EventCalendarDomain.h"
#include "app/model/project/NamedColors.h"
#include "app/model/session/SessionMeta.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/todo/TodoStruct.h"
#include "platform/color/NamedColor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace kairu {

class ProjectServicable;

// One block of the day calendar: a stored session or break, a user calendar event, the block being drawn or
// edited, the running session and the todos projected after it, or one pause inside a session. It holds the
// interval and what the block shows, and derives everything the block views place and paint it with. Colours
// come back as light and dark pairs, resolved when painted. Identified by `id` among its siblings; no
// equality of its own.
struct NewCalendarItemModel
{
    struct Session
    {
        SessionTaskStruct task;
    };
    struct Calendar
    {
        EventCalendarDomain event;
    };
    // An event being drawn in the calendar and not yet stored: the title typed so far and its calendar's
    // colour.
    struct Unknown
    {
        QString title;
        ui::NamedColor color = DSGray();
    };
    // A session-like block with a title and colour of its own, such as a running free session.
    struct UnknownSession
    {
        QString title;
        ui::NamedColor color = DSGray();
    };
    struct ProjectedSessionTodo
    {
        TodoStruct todo;
    };
    // The running session's own projected block.
    struct ProjectedSession
    {
    };
    // One pause inside a session block.
    struct Meta
    {
    };
    using Variant = std::variant<Session, Calendar, Unknown, UnknownSession, ProjectedSessionTodo,
                                 ProjectedSession, Meta>;

    enum class CalendarItemType { normal, compact };

    // The glyph beside a session block's title: one character drawn as text (14, regular, one line) or an
    // asset of the catalogue drawn as a template image 12 high, both in `color`.
    struct Icon
    {
        enum class Kind { text, image };

        Kind kind = Kind::text;
        // The character, or the asset's name.
        QString value;
        ui::NamedColor color = DSGray();

        static constexpr double fontSize = 14;
        static constexpr double imageHeight = 12;

        friend bool operator==(const Icon&, const Icon&) = default;
    };

    // Blocks no taller than this are laid out compact; most blocks are never drawn shorter.
    static constexpr double compactHeight = 32;
    // A break may shrink to this.
    static constexpr double minimumBreakHeight = 4;
    // The light grey of pauses, on the calendar and on the timeline alike.
    inline static const QString pauseColor = QStringLiteral("C7C7C7");

    // `projectService` is the app's one category service, which outlives every block.
    NewCalendarItemModel(QString id, QDateTime startDate, QDateTime endDate, QString notes,
                         QList<SessionMeta> meta, Variant variant, bool isResizing, double calendarHeight,
                         const ProjectServicable& projectService);

    QString id;
    QDateTime startDate;
    QDateTime endDate;
    // Empty when none.
    QString notes;
    // A session block's pauses; empty for every other block.
    QList<SessionMeta> meta;
    Variant variant;
    // Set on the block being resized or edited; only stored here.
    bool isResizing = false;
    // Points per hour at the current zoom.
    double calendarHeight = 60;
    const ProjectServicable* projectService;

    // Geometry, in seconds, hours and points.
    double totalSecond() const;
    double fractionalHour() const;
    // At least 32 points, 4 for a break and nothing for the projected session.
    double height() const;
    CalendarItemType type() const;
    // The start's time of day on the local clock, in hours: where the block sits, whatever day it began.
    double normalizedOffset() const;
    // Points below midnight at the top of the day.
    double yOffset() const;

    // Texts.
    QString title() const;
    // A session's category, an event's calendar, a todo's category; empty for breaks and the rest.
    QString projectOrCalendarTitle() const;
    QString totalDurationString() const;
    // The start time alone, in the short time style of the user's locale.
    QString startDateString() const;
    bool hasNotes() const { return !notes.isEmpty(); }

    // Colours.
    ui::NamedColor background() const;
    // An event whose calendar is named like a category takes that category's colour.
    ui::NamedColor accentBackground() const;
    // Events, stored or being drawn.
    bool isCalendar() const;
    // Events are drawn faded.
    ui::NamedColor calendarBackground() const;

    // Only session blocks have one.
    std::optional<Icon> icon() const;
    // A block per pause, ids "0", "1", … in stored order.
    QList<NewCalendarItemModel> pauses() const;

private:
    bool isBreak() const;
};

} // namespace kairu
