/*
 * Turns text dragged over the day calendar into a preview block, and on the drop into a new event
 * or a timed form of an all-day one. Each phase reads the plain text from the drag again; what
 * lasts between phases is the edit state and the two block edges held by CalendarStateManager.
 * dropEntered chooses the state, dropUpdated moves the edges, and performDrop sets both itself
 * before it asks for the change, so it does not depend on the earlier phases. reset then clears
 * them.
 */
#include "app/calendar/CalendarDropDelegate.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/types/CalendarManager.h"

namespace kairu {

namespace {

const QString checkbox = QStringLiteral("- [ ]");

bool isPlainText(const QString& format)
{
    // "text/plain", with or without parameters such as the charset.
    return format.section(u';', 0, 0).trimmed().compare(u"text/plain", Qt::CaseInsensitive) == 0;
}

// The event a dropped text names by its identifier, and its record; none without full access.
struct NamedEvent
{
    std::optional<CalendarEvent> event;
    std::optional<EventCalendarDomain> record;
};

NamedEvent namedEvent(CalendarManager& calendars, const QString& title)
{
    // Both fields empty means the text is a title for a new event; an event without a record is
    // known but cannot be shown, and callers then do nothing.
    NamedEvent found;
    if (!calendars.hasFullCalendarAccess())
        return found;
    found.event = calendars.getEKEventById(title);
    if (!found.event)
        return found;
    for (const UserCalendar& calendar : calendars.allCalendars())
        if (calendar.calendarIdentifier == found.event->calendarIdentifier) {
            found.record = toEventCalendarDomain(*found.event, calendar);
            break;
        }
    return found;
}

} // namespace

CalendarDropDelegate::CalendarDropDelegate(QDateTime refStartDate, CalendarStateManager& calendarStateManager,
                                           CalendarManager& calendarManager)
    : m_refStartDate(std::move(refStartDate)), m_calendarStateManager(calendarStateManager),
      m_calendarManager(calendarManager)
{
}

bool CalendarDropDelegate::validateDrop(const CalendarDropInfo& info)
{
    return droppedText(info).has_value();
}

std::optional<QByteArray> CalendarDropDelegate::droppedText(const CalendarDropInfo& info)
{
    for (const CalendarDropInfo::Item& item : info.items)
        if (isPlainText(item.format))
            return item.data;
    return std::nullopt;
}

QString CalendarDropDelegate::handleDroppedUTF8Text(const QByteArray& bytes)
{
    // Invalid sequences become U+FFFD.
    const QString decoded = QString::fromUtf8(bytes);
    QString cleaned = decoded.trimmed();
    cleaned.remove(checkbox);
    // A line feed right after a carriage return belongs to it and ends no line.
    qsizetype start = 0;
    // The index runs one past the last character so that a last line without a line feed is closed
    // too. "- [ ]\nCall" becomes "\nCall": the empty line at 0 moves start to 1, and the end at 5
    // gives "Call".
    for (qsizetype i = 0; i <= cleaned.size(); ++i) {
        const bool end = i == cleaned.size();
        if (!end && (cleaned.at(i) != u'\n' || (i > 0 && cleaned.at(i - 1) == u'\r')))
            continue;
        if (i > start)
            return cleaned.mid(start, i - start);
        start = i + 1;
    }
    // Reached for a lone "- [ ]", whose cleaned text is empty: the box itself becomes the title.
    return decoded;
}

void CalendarDropDelegate::place(double y)
{
    const double height = m_calendarStateManager.calendarHeightBasedOnCalendarDuration();
    // A block 80 high at y 200 runs from 160 to 240; near the top of the day the start can be
    // negative.
    m_calendarStateManager.setStartYLocation(y - height * 0.5);
    m_calendarStateManager.setEndYLocation(y + height * 0.5);
}

void CalendarDropDelegate::dropEntered(const CalendarDropInfo& info)
{
    const std::optional<QByteArray> bytes = droppedText(info);
    // An edit or pinch already under way keeps its state.
    if (!bytes || !m_calendarStateManager.state().isIdle())
        return;
    const QString title = handleDroppedUTF8Text(*bytes);
    const NamedEvent found = namedEvent(m_calendarManager, title);
    if (found.event) {
        if (found.record)
            m_calendarStateManager.setState(CalendarState::editing(CalendarState::Calendar{*found.record}));
        return;
    }
    m_calendarStateManager.setState(CalendarState::editing(CalendarState::CreatingCalendar{title}));
}

void CalendarDropDelegate::dropUpdated(const CalendarDropInfo& info)
{
    place(info.y);
}

void CalendarDropDelegate::dropExited(const CalendarDropInfo&)
{
    reset();
}

void CalendarDropDelegate::reset()
{
    // Going idle clears the drag offset and intent but not these two edges.
    m_calendarStateManager.setStartYLocation(0);
    m_calendarStateManager.setEndYLocation(0);
    m_calendarStateManager.setState(CalendarState::idle());
}

bool CalendarDropDelegate::performDrop(const CalendarDropInfo& info)
{
    const std::optional<QByteArray> bytes = droppedText(info);
    if (!bytes)
        return true;
    const QString title = handleDroppedUTF8Text(*bytes);
    const NamedEvent found = namedEvent(m_calendarManager, title);
    if (found.event) {
        if (!found.record)
            return true;
        // State and edges come before the dates, which startAndEndDateFromEditState works out from
        // them.
        m_calendarStateManager.setState(CalendarState::editing(CalendarState::Calendar{*found.record}));
        place(info.y);
        // Only an all-day event moves: it becomes a timed one where it was dropped.
        if (found.record->isAllDay) {
            const auto [start, end] = m_calendarStateManager.startAndEndDateFromEditState(m_refStartDate);
            m_calendarStateManager.handleUpdateCalendar(*found.event, start, end, false);
        }
    } else {
        m_calendarStateManager.setState(CalendarState::editing(CalendarState::CreatingCalendar{title}));
        place(info.y);
        m_calendarStateManager.handleCreateEmptyCalendar(title, m_refStartDate, false);
    }
    // Last, because edges at 0 would read as the top of the day.
    reset();
    return true;
}

} // namespace kairu
