/*
 * Flattens a session, a calendar event or a pause into one set of row fields at construction, then
 * derives the row's texts, colours, icon and height from them on request. Fields that a source
 * does not have keep their defaults. The source variant is kept beside the fields, and the icon,
 * the category and the clock text consult it, so changing one without the other makes a row
 * disagree with itself.
 */
#include "app/timeline/TimelineItemModel.h"

#include "app/calendar/types/NewCalendarItemModel.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/RelativeDateTimeFormatter.h"
#include "app/model/project/NamedColors.h"
#include "app/model/project/ProjectServicable.h"
#include "platform/color/HexColor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kairu {

namespace {

// Merges several lambdas into one visitor, so that std::visit picks the lambda by the alternative
// held. An alternative that no lambda accepts fails to compile.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Lets the lambdas' unnamed types be deduced from the braces.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Seconds since 1970 as the shortest decimal that reads back as the same number, always with a fraction.
QString shortestSeconds(const QDateTime& date)
{
    // Dividing as a double keeps the milliseconds: 1700000000500 becomes 1700000000.5.
    const double seconds = double(date.toMSecsSinceEpoch()) / 1000.0;
    // Milliseconds in 64 bits leave at most 16 digits before the point, so the fixed form, which
    // never uses an exponent, fits.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    // Whole seconds are written without a point, so 1700000000 gets its ".0" here.
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

// Whole seconds from start to end, truncated toward zero; none when either date is unknown.
std::optional<qint64> wholeSecondsBetween(const QDateTime& start, const QDateTime& end)
{
    // QDateTime::secsTo returns 0 for an invalid date, which would look like an empty span, so
    // unknown dates are told apart first.
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return start.secsTo(end);
}

} // namespace

TimelineItemModel::TimelineItemModel(Variant source, const ProjectServicable& service)
    : variant(std::move(source)), projectService(&service)
{
    // Visits the member, since the parameter has already been moved from.
    std::visit(Overloaded{
                   [&](const Session& session) {
                       const SessionTaskStruct& task = session.task;
                       id = task.id;
                       name = task.name;
                       projectId = task.projectId;
                       type = task.type;
                       startDate = task.startDate;
                       endDate = task.endDate;
                       notes = task.notes;
                       meta = pauses(task.meta);
                       project = service.getProjectFromProjectIdFallbackToActiveIfNotExists(task.projectId);
                       // A break keeps an empty title although its project field is filled.
                       if (task.type != SessionTaskType::rest)
                           projectOrCalendarTitle = project.title;
                       // Needs the project resolved above: a session that is no break by type
                       // still turns grey when its project is the rest one.
                       pillColor = task.type == SessionTaskType::rest || project.id == REST_KEY
                                       ? DSGray()
                                       : project.hexColor.color();
                   },
                   [&](const Calendar& calendar) {
                       const EventCalendarDomain& event = calendar.event;
                       id = event.id;
                       name = event.title;
                       startDate = event.startDate;
                       endDate = event.endDate;
                       notes = event.notes;
                       projectOrCalendarTitle = event.calendar.title;
                       // An event carries no project id, so this only fills the field: the pill
                       // takes the calendar's colour, and matchedProject goes by the calendar's
                       // title.
                       project = service.getProjectFromProjectIdFallbackToActiveIfNotExists(QString());
                       pillColor = ui::NamedColor::fixed(event.calendar.color);
                   },
                   [&](const Pause& pause) {
                       id = pauseId(pause.meta);
                       startDate = pause.meta.startDate;
                       endDate = pause.meta.endDate;
                       project = service.getProjectFromProjectIdFallbackToActiveIfNotExists(QString());
                       pillColor = ui::NamedColor::fixed(ui::colorFromHex(NewCalendarItemModel::pauseColor));
                   },
               },
               variant);
}

QString TimelineItemModel::pauseId(const SessionMeta& meta)
{
    // The id depends on the two dates alone, so pauses with the same start and end share it.
    return shortestSeconds(meta.startDate) + shortestSeconds(meta.endDate);
}

// The type is tested before the name, so a name stored on a break is never shown.
QString TimelineItemModel::displayedName() const
{
    if (type == SessionTaskType::pause)
        return localizedString(QStringLiteral("$pause"));
    if (type == SessionTaskType::rest)
        return localizedString(QStringLiteral("$break"));
    // Names and titles are the user's own text, synced from other devices: never read as keys.
    return name.isEmpty() ? QStringLiteral("\u2013") : name;
}

ui::NamedColor TimelineItemModel::textColor() const
{
    return type == SessionTaskType::pause || type == SessionTaskType::rest ? DSGray() : DSBlack();
}

ui::NamedColor TimelineItemModel::descColor() const
{
    return DSGray();
}

// A session is resolved by id with a fallback, while an event is matched by its calendar's title
// and may end with none. The result can differ from the project field, which stays as resolved at
// construction.
std::optional<Project> TimelineItemModel::matchedProject() const
{
    // std::visit requires the same return type from each lambda, hence the written optional where
    // the body alone would not give it.
    return std::visit(Overloaded{
                          [&](const Session& session) -> std::optional<Project> {
                              if (session.task.type == SessionTaskType::rest ||
                                  session.task.type == SessionTaskType::pause)
                                  return std::nullopt;
                              return projectService->getProjectFromProjectIdFallbackToActiveIfNotExists(
                                  session.task.projectId);
                          },
                          [&](const Calendar& calendar) {
                              return projectService->getProjectFromProjectName(calendar.event.calendar.title);
                          },
                          [](const Pause&) -> std::optional<Project> { return std::nullopt; },
                      },
                      variant);
}

TimelineItemIcon TimelineItemModel::icon() const
{
    // The variant is tested before the type because events and pauses carry fullFocus and would
    // otherwise get the upward arrow.
    if (std::holds_alternative<Calendar>(variant))
        return TimelineItemIcon::image(QStringLiteral("Bolt"));
    if (std::holds_alternative<Pause>(variant))
        return TimelineItemIcon::image(QStringLiteral("pause"));
    switch (type) {
    case SessionTaskType::fullFocus:
        return TimelineItemIcon::text(QStringLiteral("\u2191"));
    case SessionTaskType::partialFocus:
        return TimelineItemIcon::text(QStringLiteral("\u2192"));
    case SessionTaskType::endEarly:
        return TimelineItemIcon::text(QStringLiteral("\u2193"));
    case SessionTaskType::pause:
        return TimelineItemIcon::image(QStringLiteral("pause"));
    case SessionTaskType::rest:
        return TimelineItemIcon::image(QStringLiteral("Bolt"));
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new type is not handled above.
    return TimelineItemIcon::text(QStringLiteral("\u2191"));
}

double TimelineItemModel::totalHeight() const
{
    const std::optional<qint64> seconds = wholeSecondsBetween(startDate, endDate);
    if (!seconds)
        return minimumHeight;
    // The integer division drops the started minute before clamping: 1799 seconds give 29, 200
    // seconds give 3 and so 5, and five hours give 300 and so 240. A negative span also ends at
    // the minimum.
    return std::clamp(double(*seconds / 60), minimumHeight, maximumHeight);
}

QString TimelineItemModel::durationDisplayCompact() const
{
    // Unknown dates count as no time, so any pauses then make the result negative.
    const qint64 elapsed = wholeSecondsBetween(startDate, endDate).value_or(0);
    // Pauses from other devices may be far off; a sum past the 64-bit range counts as none.
    const double pausedExact = std::trunc(totalPausesSecond(meta));
    // Converting a double outside the 64-bit range, or one that is not finite, to an integer is
    // undefined, so the bound sits just below 2 to the 63rd.
    const qint64 paused =
        std::isfinite(pausedExact) && std::abs(pausedExact) < 9.2e18 ? qint64(pausedExact) : 0;
    // With 1800 seconds elapsed and 300.7 paused, the pause is cut to 300 and 1500 is formatted.
    return convertSecondToHHMM(double(elapsed) - double(paused), true, false, true);
}

QString TimelineItemModel::startToEndHour() const
{
    return localizedStringTime(startDate) + QStringLiteral(" \u2192 ") + localizedStringTime(endDate);
}

QString TimelineItemModel::clockDisplay() const
{
    // For events and pauses std::get_if gives null, which ends the condition before the pointer is
    // read, so they fall through to the start and end times.
    if (const auto* session = std::get_if<Session>(&variant);
        session && session->timingDisplayVariant.kind == TimingDisplayVariant::Kind::relative)
        return RelativeDateTimeFormatter::shared().localizedString(endDate, session->timingDisplayVariant.to);
    return startToEndHour();
}

} // namespace kairu
