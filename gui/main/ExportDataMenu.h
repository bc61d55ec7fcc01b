#pragma once

#include "app/preferences/types/ExportDataParameter.h"
#include "app/preferences/types/ExportType.h"

#include <QWidget>

namespace kairu {

class AppState;
class Instrumentable;
class SessionExportable;
class ViewContext;

// The export chooser: CSV or JSON. An entry starts the export of the request's range, records where it was
// asked for and in which format, and clears the request, which closes the menu; the exporter's save dialog
// finishes on its own.
class ExportDataMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;

    // Everything here outlives the menu.
    struct Services
    {
        Instrumentable& instr;
        SessionExportable& sessionExporter;
        AppState& appState;
    };

    ExportDataMenu(const ViewContext& context, ExportDataParameter exportDataParams, Services services,
                   QWidget* parent = nullptr);

    // `label` is the format's name in the usage event.
    void exportAs(ExportType exportType, const QString& label);

private:
    ExportDataParameter m_exportDataParams;
    Services m_services;
};

} // namespace kairu
