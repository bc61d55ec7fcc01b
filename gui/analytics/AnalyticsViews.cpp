/*
 * Ties the shell's builder slots to the concrete analytics widgets, so that a caller holding only
 * ViewBuilders can make them. The lambdas capture nothing: each takes its services from the
 * context it is called with, and the widget it returns is handed the given parent. The page and
 * the filter pop-up work on the app's shared services, while the pills and charts are made from
 * figures passed in with the call.
 */
#include "gui/analytics/AnalyticsViews.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/design/AppTheme.h"
#include "app/main/MainWindowObserver.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/AnalyticsFilterPopUp.h"
#include "gui/analytics/AnalyticsView.h"
#include "gui/analytics/IntentionChart.h"
#include "gui/analytics/OverviewPill.h"
#include "gui/analytics/ProgressChartDistribution.h"
#include "gui/analytics/TotalFocusPill.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

void registerAnalyticsViews(ViewBuilders& builders)
{
    // The view keeps references to the context and the observer, so both must outlive the widget
    // built here.
    builders.analytics.registerBuilder([](const ViewContext& context, QWidget* parent) {
        return new AnalyticsView(context, context.services().mainWindowObserver, parent);
    });
    builders.analyticsFilter.registerBuilder([](const ViewContext& context, QWidget* parent) {
        const ViewServices& services = context.services();
        return new AnalyticsFilterPopUp(context.animator(), services.appTheme, services.analyticsMenu,
                                        services.appState, services.projectService, parent);
    });
    builders.overviewPill.registerBuilder(
        [](const ViewContext&, QWidget* parent, const AnalyticsSummary& summary, bool renderMeta) {
            return new OverviewPill(summary, renderMeta, parent);
        });
    // The focus pill and the distribution chart below also get the analytics menu besides their
    // figures; the overview pill and the intention chart need no context at all.
    builders.totalFocusPill.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const TotalFocusPillArgs& args) {
            return new TotalFocusPill(context.services().analyticsMenu, args.totalFocus, args.totalNeutral,
                                      args.totalDistracted, parent);
        });
    builders.progressChartDistribution.registerBuilder(
        [](const ViewContext& context, QWidget* parent, const QList<ProgressChart>& rows) {
            return new ProgressChartDistribution(context.services().analyticsMenu, rows, parent);
        });
    builders.intentionChart.registerBuilder(
        [](const ViewContext&, QWidget* parent, const QList<IntentionData>& rows) {
            return new IntentionChart(rows, parent);
        });
}

} // namespace kairu
