#pragma once

#include "app/analytics/types/AnalyticsFilter.h"
#include "app/engine/machine/SessionMetadataShortcutPayload.h"
#include "app/model/session/SessionTaskViewStruct.h"
#include "app/preferences/ExportFileWriter.h"
#include "app/preferences/SavePanelPresentable.h"
#include "app/preferences/types/ExportType.h"
#include "app/preferences/types/SessionExportable.h"
#include "platform/codable/CodingError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class ProjectService;
class SessionTaskRepositable;
class ToastManagable;

// CSV and JSON export of the stored sessions. The sessions are read, filtered and encoded away from the GUI
// thread, so a long history never freezes the window; the save dialog opens once the text is ready. A
// failure is shown as a toast with its reason, never passed off as a written file. The texts are an outside
// format: other programs read them. Made and used on the GUI thread.
class SessionExporter final : public SessionExportable
{
public:
    static inline const QString panelTitle = QStringLiteral("Save Exported Sessions");
    static inline const QString panelPrompt = QStringLiteral("Save");

    struct Services
    {
        SessionTaskRepositable& sessions; // the background repository
        const ProjectService& projects;
        // The analytics screens' filters, read when an export starts.
        std::function<AnalyticsFilter()> filter;
        SavePanelPresentable& savePanel;
        ToastManagable& toasts;
        ExportFileWriter writer{};
    };

    explicit SessionExporter(Services services);
    ~SessionExporter() override;

    void exportTo(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate,
                  ExportType exportType) override;
    // The text of `sessions` in the format; the reason when it cannot be made.
    static tl::expected<QByteArray, QString> encode(const QList<SessionTaskViewStruct>& sessions,
                                                    ExportType exportType);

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
    void save(const QByteArray& text, const QString& proposedName);
    void reportFailure(const QString& reason);

    Services m_services;
    // Receives the export's steps on the GUI thread; none runs once the exporter is gone.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

} // namespace kairu
