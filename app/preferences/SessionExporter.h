#pragma once

#include "app/engine/machine/SessionMetadataShortcutPayload.h"
#include "app/model/session/SessionTaskViewStruct.h"
#include "app/preferences/types/ExportType.h"
#include "app/preferences/types/SessionExportable.h"
#include "platform/codable/CodingError.h"

#include <QByteArray>
#include <QList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class SessionTaskQueryServiceable;

// CSV and JSON export over the session queries. The texts are an outside format: other programs read them.
class SessionExporter final : public SessionExportable
{
public:
    explicit SessionExporter(SessionTaskQueryServiceable& queryService) : m_queryService(queryService) {}

    // A header line, then one line per session in the given order, every line ending in a line feed. The
    // name, category and notes are quoted with their inner quotes doubled; nothing is read as a formula.
    static QString sessionTasksToCSV(const QList<SessionTaskViewStruct>& sessions);
    // One record per session, same order.
    static QList<PartialSessionMetadataShortcutPayload>
    sessionTasksToJSON(const QList<SessionTaskViewStruct>& sessions);
    // The records as a pretty-printed JSON array with snake-case keys, UTC dates and "/" written "\/", in
    // UTF-8; the error when a record cannot be written (an invalid date).
    static tl::expected<QByteArray, CodingError> jsonText(const QList<SessionTaskViewStruct>& sessions);
    // "Kairu_<start>_<day before end>.<ext>" for a range, else "Kairu.<ext>".
    static QString proposedFileName(const std::optional<QDateTime>& startDate,
                                    const std::optional<QDateTime>& endDate, ExportType exportType);
    // A CSV number: the shortest text that reads back as `value`, always with a fractional part.
    static QString csvNumber(double value);

private:
    [[maybe_unused]] SessionTaskQueryServiceable& m_queryService;
};

} // namespace kairu
