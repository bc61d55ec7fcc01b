#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace kairu {

// Where the components of an iCalendar text lie in its bytes, so that a write replaces or cuts the one it
// changes and leaves every other byte as the program that wrote it left it (its folding, escapes, order and
// line ends).
struct IcsLayout
{
    struct Block
    {
        qsizetype begin = 0; // the start of its BEGIN line
        qsizetype end = 0;   // just after its END line's line break
        QByteArray name;     // upper case, as "VEVENT"
    };
    QList<Block> components;   // the calendar's own components, in file order
    qsizetype calendarEnd = 0; // the start of the END:VCALENDAR line
    QByteArray lineBreak;      // "\r\n", or "\n" when the file uses bare line feeds

    // The layout of the first VCALENDAR in `text`; nothing when its BEGIN and END lines do not pair up.
    static std::optional<IcsLayout> of(const QByteArray& text);
};

} // namespace kairu
