/*
 * Derives what a block of the day calendar shows from its interval, its variant and the zoom.
 * Nothing derived is stored, so a change to `startDate`, `variant` or `calendarHeight` counts from
 * the next call on. The length in hours times the zoom gives the height, which in turn decides
 * between compact and normal, while the vertical place comes from the start's clock time alone.
 * Texts and colours depend on the variant's alternative; session blocks, and events matched by
 * calendar name, also ask the project service.
 */
#include "app/calendar/types/NewCalendarItemModel.h"

#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/date/LocalTimeOfDay.h"
#include "app/model/project/Project.h"
#include "app/model/project/ProjectServicable.h"
#include "platform/color/HexColor.h"

#include <QTime>
#include <algorithm>
#include <utility>

namespace kairu {

namespace {

// Merges several lambdas into one visitor, overload resolution picking the one for the variant's
// current alternative. A visit without a generic lambda stops compiling when an alternative is
// added and not handled.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

const QString emptyTitle = QStringLiteral("\u2014");

// A name or title as a block shows it: the dash stands in for an empty one only, so spaces alone trim to
// nothing.
QString trimmedTitle(const QString& text)
{
    return text.isEmpty() ? emptyTitle : text.trimmed();
}

const ui::NamedColor& pauseNamedColor()
{
    // Built at the first call and kept, so the hex text is parsed once and not at every paint.
    static const ui::NamedColor color =
        ui::NamedColor::fixed(ui::colorFromHex(NewCalendarItemModel::pauseColor));
    return color;
}

} // namespace

// The service comes in by reference, so it cannot be null, but is kept as a pointer: a reference
// member would make blocks unassignable.
NewCalendarItemModel::NewCalendarItemModel(QString id_, QDateTime startDate_, QDateTime endDate_,
                                           QString notes_, QList<SessionMeta> meta_, Variant variant_,
                                           bool isResizing_, double calendarHeight_,
                                           const ProjectServicable& projectService_)
    : id(std::move(id_)), startDate(std::move(startDate_)), endDate(std::move(endDate_)),
      notes(std::move(notes_)), meta(std::move(meta_)), variant(std::move(variant_)), isResizing(isResizing_),
      calendarHeight(calendarHeight_), projectService(&projectService_)
{
}

bool NewCalendarItemModel::isBreak() const
{
    // A pause stored as a session is not a break here, so it keeps the 32-point minimum height.
    const auto* session = std::get_if<Session>(&variant);
    return session && session->task.type == SessionTaskType::rest;
}

double NewCalendarItemModel::totalSecond() const
{
    return secondsBetween(startDate, endDate);
}

double NewCalendarItemModel::fractionalHour() const
{
    return totalSecond() / 3600;
}

double NewCalendarItemModel::height() const
{
    // At 60 points an hour, 45 minutes give 45 points, 20 minutes give 20 and are raised to 32,
    // and a 2-minute break gives 2 and is raised to 4.
    const double raw = fractionalHour() * calendarHeight;
    if (isBreak())
        return std::max(raw, minimumBreakHeight);
    // No minimum for this one: it may be as thin as its length says, and the zero only keeps a
    // negative height out.
    if (std::holds_alternative<ProjectedSession>(variant))
        return std::max(raw, 0.0);
    return std::max(raw, compactHeight);
}

NewCalendarItemModel::CalendarItemType NewCalendarItemModel::type() const
{
    // Compares the height after the minimum was applied, so `<=` is needed: a block raised to
    // exactly 32 must count as compact. At 60 points an hour that means up to 32 minutes, at 120
    // up to 16.
    return height() <= compactHeight ? CalendarItemType::compact : CalendarItemType::normal;
}

double NewCalendarItemModel::normalizedOffset() const
{
    // The clock's reading, not the time since midnight: on the days the clocks change they differ.
    const QTime time = localTimeOfDay(startDate);
    // An invalid QTime reads -1 for its hour and minute, which would put the block above midnight;
    // it goes to the top of the day instead.
    if (!time.isValid())
        return 0;
    // 14:30:36 gives 14 + 0.5 + 0.01 = 14.51; milliseconds are left out.
    return time.hour() + time.minute() / 60.0 + time.second() / 3600.0;
}

double NewCalendarItemModel::yOffset() const
{
    return normalizedOffset() * calendarHeight;
}

QString NewCalendarItemModel::title() const
{
    return std::visit(Overloaded{
                          [](const Session& session) {
                              // Pauses and breaks show a fixed localized label, whatever name the
                              // task carries.
                              if (session.task.type == SessionTaskType::pause)
                                  return localizedString(QStringLiteral("$pause"));
                              if (session.task.type == SessionTaskType::rest)
                                  return localizedString(QStringLiteral("$break"));
                              // The user's own text, synced from other devices: never read as a key.
                              return trimmedTitle(session.task.name);
                          },
                          [](const Calendar& calendar) { return trimmedTitle(calendar.event.title); },
                          [](const Unknown& unknown) { return unknown.title; },
                          [](const UnknownSession& unknown) { return unknown.title; },
                          [](const ProjectedSessionTodo& projected) { return projected.todo.title; },
                          [](const ProjectedSession&) { return QString(); },
                          [](const Meta&) { return QString(); },
                      },
                      variant);
}

QString NewCalendarItemModel::projectOrCalendarTitle() const
{
    // The generic lambda answers for the alternatives not named, so a new one gets an empty text
    // here without a compile error, unlike in title().
    return std::visit(Overloaded{
                          [this](const Session& session) {
                              // Only breaks are left out; a pause still shows the category of its
                              // task.
                              if (session.task.type == SessionTaskType::rest)
                                  return QString();
                              return projectService
                                  ->getProjectFromProjectIdFallbackToActiveIfNotExists(session.task.projectId)
                                  .title;
                          },
                          [](const Calendar& calendar) { return calendar.event.calendar.title; },
                          [](const ProjectedSessionTodo& projected) { return projected.todo.project.title; },
                          [](const auto&) { return QString(); },
                      },
                      variant);
}

QString NewCalendarItemModel::totalDurationString() const
{
    return convertSecondToHHMM(totalSecond(), true, false, true);
}

QString NewCalendarItemModel::startDateString() const
{
    return localizedStringTimeOfDay(localTimeOfDay(startDate));
}

ui::NamedColor NewCalendarItemModel::background() const
{
    // The lambdas must all return the same type for the visit to compile; `auto` deduction turns
    // the reference from pauseNamedColor() into a copy.
    return std::visit(
        Overloaded{
            [this](const Session& session) -> ui::NamedColor {
                if (session.task.type == SessionTaskType::rest)
                    return DSGray();
                // A break category's colour is grey whatever the task's type.
                return projectService
                    ->getProjectFromProjectIdFallbackToActiveIfNotExists(session.task.projectId)
                    .color();
            },
            [](const Calendar& calendar) { return ui::NamedColor::fixed(calendar.event.calendar.color); },
            [](const Unknown& unknown) { return unknown.color; },
            [](const UnknownSession& unknown) { return unknown.color; },
            [](const ProjectedSessionTodo& projected) { return projected.todo.project.color(); },
            [](const ProjectedSession&) { return pauseNamedColor(); },
            [](const Meta&) { return pauseNamedColor(); },
        },
        variant);
}

ui::NamedColor NewCalendarItemModel::accentBackground() const
{
    // Only stored events are matched by name. One still being drawn carries no calendar title to
    // look up and keeps its background.
    if (const auto* calendar = std::get_if<Calendar>(&variant))
        if (const std::optional<Project> project =
                projectService->getProjectFromProjectName(calendar->event.calendar.title))
            return project->color();
    return background();
}

bool NewCalendarItemModel::isCalendar() const
{
    return std::holds_alternative<Calendar>(variant) || std::holds_alternative<Unknown>(variant);
}

ui::NamedColor NewCalendarItemModel::calendarBackground() const
{
    // Starts from background(), not accentBackground(), so a category matched by calendar name
    // does not change the faded colour.
    return isCalendar() ? background().withOpacity(0.4) : background();
}

std::optional<NewCalendarItemModel::Icon> NewCalendarItemModel::icon() const
{
    const auto* session = std::get_if<Session>(&variant);
    if (!session)
        return std::nullopt;
    // There is no `default`, so a compiler that checks enum switches can point out a task type
    // added later; the return below covers values outside the cases.
    switch (session->task.type) {
    case SessionTaskType::fullFocus:
        return Icon{Icon::Kind::text, QStringLiteral("\u2191")};
    case SessionTaskType::partialFocus:
        return Icon{Icon::Kind::text, QStringLiteral("\u2192")};
    case SessionTaskType::endEarly:
        return Icon{Icon::Kind::text, QStringLiteral("\u2193")};
    case SessionTaskType::pause:
        return Icon{Icon::Kind::image, QStringLiteral("pause")};
    case SessionTaskType::rest:
        return Icon{Icon::Kind::image, QStringLiteral("Bolt")};
    }
    return std::nullopt;
}

QList<NewCalendarItemModel> NewCalendarItemModel::pauses() const
{
    QList<NewCalendarItemModel> blocks;
    blocks.reserve(meta.size());
    // The size before each append serves as the id, which keeps ids in step with positions. As
    // Meta blocks they get the general minimum height: a 5-minute pause at 60 points an hour
    // reports 32 points, not 5.
    for (const SessionMeta& pause : meta)
        blocks.append(NewCalendarItemModel(QString::number(blocks.size()), pause.startDate, pause.endDate, {},
                                           {}, Meta{}, false, calendarHeight, *projectService));
    return blocks;
}

} // namespace kairu
