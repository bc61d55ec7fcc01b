/*
 * Turns a request to export a date range into two picker entries and runs the one that is clicked.
 * The constructor builds the entries from a small table, and both lead to exportAs with their own
 * format and label. The request is held by value, so its range and source are still at hand when
 * the click comes.
 */
#include "gui/main/ExportDataMenu.h"
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/types/SessionExportable.h"
#include "app/settings/appstate/AppState.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

#include <QVBoxLayout>

namespace kairu {

ExportDataMenu::ExportDataMenu(const ViewContext& context, ExportDataParameter exportDataParams,
                               Services services, QWidget* parent)
    : QWidget(parent), m_exportDataParams(std::move(exportDataParams)), m_services(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter);
    const struct
    {
        QString title;
        QString image;
        ExportType type;
        QString label;
    } entries[] = {
        {QStringLiteral("$export_to_csv"), QStringLiteral("file-spreadsheet"), ExportType::CSV,
         QStringLiteral("CSV")},
        {QStringLiteral("$export_to_json"), QStringLiteral("braces"), ExportType::JSON,
         QStringLiteral("JSON")},
    };
    // The table is a local of the constructor, so each action copies its format and label; a
    // reference to the entry would dangle by the time of a click.
    for (const auto& entry : entries)
        column->addWidget(context.builders().pickerItem.build(
            context, this,
            {.title = entry.title,
             .systemImage = entry.image,
             .action = [this, type = entry.type, label = entry.label] { exportAs(type, label); }}));
}

void ExportDataMenu::exportAs(ExportType exportType, const QString& label)
{
    // This refers into the menu's own request, so it must not be used once the request is cleared
    // below.
    const auto& range = m_exportDataParams.dateRange;
    m_services.sessionExporter.exportTo(range.startDate, range.endDate, exportType);
    m_services.instr.track(UsageInstrumentation::EventName::ExportData,
                           {{QStringLiteral("source"), toString(m_exportDataParams.instrumentationSource)},
                            {QStringLiteral("type"), label}});
    // Clearing the request closes this menu, so it comes last.
    m_services.appState.setExportDataParams(std::nullopt);
}

} // namespace kairu
