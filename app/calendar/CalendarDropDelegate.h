#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

class CalendarManager;
class CalendarStateManager;

// What a drag over the day calendar offers: where the pointer is, in points from the top of the shown day,
// and each format with its bytes, in the order offered (a view fills it from the drag's QMimeData).
struct CalendarDropInfo
{
    struct Item
    {
        QString format; // a MIME type, parameters and all
        QByteArray data;
    };

    double y = 0;
    QList<Item> items;
};

// Plain text dropped onto the day calendar becomes an event of the default calendar where it lands, titled
// with its first line; an all-day event dragged out of the all-day row (offered as its identifier) becomes a
// timed one there. While the drag is over the calendar, a block of the default event length follows the
// pointer. It drives the calendar's edit state and keeps none of its own. GUI thread: the drag's data is
// at hand in every phase.
class CalendarDropDelegate
{
public:
    CalendarDropDelegate(QDateTime refStartDate, CalendarStateManager& calendarStateManager,
                         CalendarManager& calendarManager);

    // Whether the drag offers plain text.
    static bool validateDrop(const CalendarDropInfo& info);
    // From idle only: the preview of the event the text names, else of a new event with the text's title.
    void dropEntered(const CalendarDropInfo& info);
    // The preview follows the pointer, whatever the state. No proposal of its own: the default operation.
    void dropUpdated(const CalendarDropInfo& info);
    void dropExited(const CalendarDropInfo& info);
    // Accepted at once, text or not; the event is made or moved as the text says, then the preview cleared.
    bool performDrop(const CalendarDropInfo& info);
    // No preview, idle.
    void reset();

    // The title the dropped bytes give: decoded as UTF-8, trimmed, every unticked box "- [ ]" taken out, the
    // first non-empty line (split at line feeds alone; a CR-LF pair stays whole), untrimmed; when no line is
    // left, the whole decoded text.
    static QString handleDroppedUTF8Text(const QByteArray& bytes);
    // The bytes of the first item offered as plain text, whatever its charset parameter.
    static std::optional<QByteArray> droppedText(const CalendarDropInfo& info);

private:
    // The block centred on `y`, one default event length high.
    void place(double y);

    QDateTime m_refStartDate;
    CalendarStateManager& m_calendarStateManager;
    CalendarManager& m_calendarManager;
};

} // namespace kairu
