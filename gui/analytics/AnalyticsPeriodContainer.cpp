#include "gui/analytics/AnalyticsPeriodContainer.h"

#include "app/design/Palette.h"
#include "app/model/LocalizedKey.h"
#include "app/store/DataController.h"
#include "gui/analytics/CenteredActivityLoader.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include "platform/ui/Theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle failureStyle()
{
    ui::TextStyle style;
    style.size = 12;
    style.weight = ui::FontWeight::medium;
    style.color = DSRed();
    return style;
}

} // namespace

AnalyticsPeriodContainer::AnalyticsPeriodContainer(const ViewContext& context,
                                                   std::unique_ptr<AnalyticsPeriodViewModel> model,
                                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_model(std::move(model)), m_column(new QVBoxLayout(this)),
      m_failure(new ui::Text({}, failureStyle())), m_failureRow(new QWidget),
      m_loader(new CenteredActivityLoader(context.animator()))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* row = new QVBoxLayout(m_failureRow);
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(m_failure);
    m_column->addWidget(m_failureRow);
    m_column->addWidget(m_loader, 1);
    m_failureRow->hide();

    AnalyticsPeriodViewModel& vm = *m_model;
    connect(&vm, &AnalyticsPeriodViewModel::summaryChanged, this, [this] {
        m_paneStale = true;
        ui::scheduleSync(this);
    });
    for (auto signal :
         {&AnalyticsPeriodViewModel::isLoadedChanged, &AnalyticsPeriodViewModel::loadErrorChanged})
        connect(&vm, signal, this, [this] { ui::scheduleSync(this); });
    ui::onSync(this, [this] { sync(); });
    // The first sync comes a turn later, never here: a short read on an idle worker may be in before the
    // container is made, and the pane made with the container would add its cost to the key or click that
    // asked for the period. Until then the loader shows.
    ui::scheduleSync(this);
}

AnalyticsPeriodContainer::~AnalyticsPeriodContainer()
{
    // The pane goes before the model whose figures it shows.
    delete m_pane;
}

AnalyticsPeriodServices AnalyticsPeriodContainer::periodServices(const ViewContext& context)
{
    const ViewServices& services = context.services();
    return {services.dataController.worker(), services.managedObjectContext, context.clock(),
            services.analyticsMenu, services.projectService};
}

void AnalyticsPeriodContainer::onRemove()
{
    m_model->reset();
}

void AnalyticsPeriodContainer::sync()
{
    const QString& error = m_model->loadError();
    m_failureRow->setVisible(!error.isEmpty());
    if (!error.isEmpty())
        m_failure->setText(LocalizedKey{QStringLiteral("$analytics_load_failed"), {error}}.text());
    // Before the first figures a failure shows alone; the loader waits only for a read still under way.
    m_loader->setVisible(!m_model->isLoaded() && error.isEmpty());
    if (m_model->isLoaded() && (m_paneStale || !m_pane))
        showPane();
}

bool AnalyticsPeriodContainer::updatePane(QWidget*, const SessionStatisticSummary&)
{
    return false;
}

void AnalyticsPeriodContainer::showPane()
{
    m_paneStale = false;
    // A pane that takes the new figures in place keeps its scroll areas and their places as they are: a
    // restore a turn later would undo a scroll made meanwhile.
    if (m_pane && updatePane(m_pane, m_model->summary()))
        return;
    QList<int> offsets;
    if (m_pane) {
        for (const QScrollArea* area : m_pane->findChildren<QScrollArea*>())
            offsets << area->verticalScrollBar()->value();
        m_pane->hide();
        m_pane->deleteLater();
    }
    QWidget* pane = makePane(m_model->summary());
    m_pane = pane;
    m_column->addWidget(pane, 1);
    if (offsets.isEmpty())
        return;
    // Once the new pane is laid out, each of its scroll areas goes back to where the old one stood.
    QMetaObject::invokeMethod(
        pane,
        [pane, offsets] {
            const QList<QScrollArea*> areas = pane->findChildren<QScrollArea*>();
            for (qsizetype i = 0; i < areas.size() && i < offsets.size(); ++i)
                areas[i]->verticalScrollBar()->setValue(offsets[i]);
        },
        Qt::QueuedConnection);
}

void AnalyticsPeriodContainer::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
