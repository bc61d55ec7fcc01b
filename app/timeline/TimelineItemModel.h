#pragma once

#include "app/calendar/types/EventCalendarDomain.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionMeta.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskType.h"
#include "app/timeline/TimelineItemIcon.h"
#include "platform/color/NamedColor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace kairu {

class ProjectServicable;

// The value one timeline row is drawn from: a stored session or break, an event of the user's calendar, or
// one pause inside a session, flattened into one shape with every text and colour the row shows. A snapshot:
// only `matchedProject` asks the category service again at each read.
class TimelineItemModel
{
public:
    // How the clock text of a session row reads: its end relative to a moment ("2 hours ago"), or its start
    // and end times.
    struct TimingDisplayVariant
    {
        enum class Kind { relative, startToEndHour };

        Kind kind = Kind::startToEndHour;
        QDateTime to;

        static TimingDisplayVariant relative(const QDateTime& to) { return {Kind::relative, to}; }
        static TimingDisplayVariant startToEndHour() { return {}; }
    };

    struct Session
    {
        SessionTaskStruct task;
        TimingDisplayVariant timingDisplayVariant = TimingDisplayVariant::startToEndHour();
    };
    struct Calendar
    {
        EventCalendarDomain event;
    };
    struct Pause
    {
        SessionMeta meta;
    };
    // The source the row was built from, kept whole.
    using Variant = std::variant<Session, Calendar, Pause>;

    // `projectService` is the app's one category service, which outlives every row.
    TimelineItemModel(Variant variant, const ProjectServicable& projectService);

    QString id;
    QString name;
    QString projectId;
    // fullFocus for events and pauses.
    SessionTaskType type = SessionTaskType::fullFocus;
    QDateTime startDate;
    QDateTime endDate;
    QString notes;
    // A session's pauses in stored order.
    QList<SessionMeta> meta;
    QString projectOrCalendarTitle;
    Project project;
    Variant variant;
    const ProjectServicable* projectService;
    ui::NamedColor pillColor;

    // The row's title as shown: the name or title verbatim ("–" when empty); only pauses and breaks show a
    // looked-up text.
    QString displayedName() const;
    // The name and the duration: grey for pauses and breaks.
    ui::NamedColor textColor() const;
    // The secondary texts: always grey.
    ui::NamedColor descColor() const;
    // The category chip: none for breaks, pauses and events whose calendar no category is named like.
    std::optional<Project> matchedProject() const;
    TimelineItemIcon icon() const;
    // The rail: one point per whole minute, 5 to 240.
    double totalHeight() const;
    // The time without pauses: "25min", "2h", "1h 5min"; negative when the pauses add up to more.
    QString durationDisplayCompact() const;
    // The start and end times of day, "9:00 AM → 10:30 AM".
    QString startToEndHour() const;
    // `startToEndHour`, or for a session so asked, its end relative to a moment ("2 hours ago").
    QString clockDisplay() const;

    // A pause row's id: the start's and the end's seconds since 1970 in their shortest decimal form, run
    // together ("1700000000.01700000300.0").
    static QString pauseId(const SessionMeta& meta);

    static constexpr double minimumHeight = 5;
    static constexpr double maximumHeight = 240;
};

} // namespace kairu
