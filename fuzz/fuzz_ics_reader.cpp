// The reader of the calendar folder's .ics files, which other programs and servers write: any bytes are read
// or refused, every event read has a valid start not after its end, and series stay within their cap.
#include "platform/calendarstore/IcsReader.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const IcsFileContent content =
        readIcsFile(bytes, QStringLiteral("s/c"), QStringLiteral("f.ics"), start, end);
    for (const StoreEvent& event : content.events)
        if (!event.startDate.isValid() || !event.endDate.isValid() || event.endDate < event.startDate ||
            event.eventIdentifier.isEmpty())
            std::abort();
    // Each series is capped, and a file holds at most a few of them in 8 MiB; this bounds any one file.
    if (content.events.size() > 100 * maxOccurrencesPerWindow)
        std::abort();
    return 0;
}
