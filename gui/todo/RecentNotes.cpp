/*
 * Shows the view model's tasks as timeline rows under two filter toggles, or a hint when there are
 * none. renderRows() rebuilds all rows whenever the tasks or the row clock change, or the panel's
 * width does. Clicks on toggles and rows go to the model, and the toggles take their state back
 * from the app settings. Showing and hiding the panel starts and stops the model through
 * onAppear() and onDisappear(). The container at the end assembles the model from the app's
 * services.
 */
#include "gui/todo/RecentNotes.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/timeline/TimelineItemModel.h"
#include "app/timeline/TimerTimelineItemViewModel.h"
#include "app/todo/RecentNotesViewModel.h"
#include "gui/analytics/CloudButton.h"
#include "gui/design/Divider.h"
#include "gui/design/TextStyles.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineRowServices.h"
#include "platform/objectstore/Context.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kairu {

RecentNotes::RecentNotes(const ViewContext& context, std::unique_ptr<RecentNotesViewModel> viewModel,
                         QWidget* parent)
    : QWidget(parent), m_context(context), m_viewModel(std::move(viewModel))
{
    // Built before it shows, perhaps in a closed window: the row clock waits for the panel to show.
    m_viewModel->timerVM().onDisappear();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(headingHorizontalPadding, headingVerticalPadding, headingHorizontalPadding,
                                headingVerticalPadding);
    heading->setSpacing(headingSpacing);
    ui::TextStyle title = textStyle(CONSTANT::FONT_SIZE::BASE, DSGray());
    title.weight = ui::FontWeight::bold;
    title.lineLimit = 1;
    heading->addWidget(new ui::Text(qtTrId("$recent_notes"), title, this), 0, Qt::AlignVCenter);
    heading->addStretch(1);
    // The lambdas keep this raw pointer, which stays valid because m_viewModel is not replaced
    // during the panel's life.
    RecentNotesViewModel* model = m_viewModel.get();
    // The click negates the model's value, not the button's own state, so the setting decides what
    // a click does.
    m_breakToggle = new ToggleCloudButton(
        context.animator(), qtTrId("$break"), model->filterRecentNotesFromBreak(),
        [model] { model->setFilterRecentNotesFromBreak(!model->filterRecentNotesFromBreak()); }, this);
    m_categoryToggle = new ToggleCloudButton(
        context.animator(), qtTrId("$current_category_only"), model->filterRecentNotesByActiveCategory(),
        [model] { model->setFilterRecentNotesByActiveCategory(!model->filterRecentNotesByActiveCategory()); },
        this);
    heading->addWidget(m_breakToggle, 0, Qt::AlignVCenter);
    heading->addWidget(m_categoryToggle, 0, Qt::AlignVCenter);
    column->addLayout(heading);
    column->addWidget(new Divider(this));

    auto* body = new QWidget(this);
    m_body = new QStackedLayout(body);
    m_rowsArea = new QScrollArea;
    m_rowsArea->setFrameShape(QFrame::NoFrame);
    m_rowsArea->setWidgetResizable(true);
    m_rowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowsArea->viewport()->setAutoFillBackground(false);
    // The order of the pages matters: renderRows() picks the rows as index 0 and the hint as index
    // 1.
    m_body->addWidget(m_rowsArea);
    auto* hintBox = new QWidget;
    auto* hintLayout = new QVBoxLayout(hintBox);
    hintLayout->setContentsMargins(hintHorizontalPadding, hintTopPadding, hintHorizontalPadding, 0);
    ui::TextStyle hintStyle = textStyle(CONSTANT::FONT_SIZE::LG, DSGray());
    hintStyle.alignment = ui::TextAlignment::center;
    m_hint = new ui::Text(qtTrId("$no_recent_notes_found_if_theres_any_it_will_be_shown_here"), hintStyle);
    hintLayout->addWidget(m_hint);
    hintLayout->addStretch(1);
    m_body->addWidget(hintBox);
    // The stretch factor gives the body all the height that the heading and divider leave.
    column->addWidget(body, 1);

    // The toggles show the settings, whoever changes them.
    AppState& state = model->appState();
    // The toggle is the receiver, so the connection ends with it even though the settings live on.
    connect(&state, &AppState::filterRecentNotesFromBreakChanged, m_breakToggle,
            &ToggleCloudButton::setActive);
    connect(&state, &AppState::filterRecentNotesByActiveCategoryChanged, m_categoryToggle,
            &ToggleCloudButton::setActive);
    connect(model, &RecentNotesViewModel::tasksChanged, this, &RecentNotes::renderRows);
    connect(model, &RecentNotesViewModel::timerVMChanged, this, &RecentNotes::renderRows);
    // Comes last because it needs both pages in place. The width may not be final yet;
    // resizeEvent() rebuilds the rows once it changes.
    renderRows();
}

// Defined here, where the view model's type is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
RecentNotes::~RecentNotes() = default;

void RecentNotes::renderRows()
{
    const QList<SessionTaskStruct>& tasks = m_viewModel->tasks();
    m_body->setCurrentIndex(tasks.isEmpty() ? 1 : 0);
    // Harmless on the first call, when m_rows is null. Afterwards the QPointer is null again, so
    // with no tasks resizeEvent() finds nothing to rebuild.
    delete m_rows;
    if (tasks.isEmpty())
        return;
    // Remembered so that a resize in height alone keeps the rows.
    m_renderedWidth = width();
    auto* rows = new QWidget;
    rows->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, rowsVerticalPadding, 0, rowsVerticalPadding);
    list->setSpacing(0);
    const ViewServices& services = m_context.services();
    const TimelineRowServices rowServices{services.projectService, services.toastQueue};
    // The time is read once, so all rows are dated against the same moment.
    const auto dates = TimelineItemModel::TimingDisplayVariant::relative(m_viewModel->timerVM().now());
    for (const SessionTaskStruct& task : tasks) {
        auto* row = new RenderTimelineItem(task, width(), false, rowServices, dates, rows);
        RecentNotesViewModel* model = m_viewModel.get();
        // The task is captured by value, because the list it comes from belongs to the model and
        // may change while the row is still there.
        row->setTapAction([model, task] { model->onTimelineItemClick(task); });
        list->addWidget(row, 0, Qt::AlignLeft);
    }
    // Keeps a few rows together at the top instead of spreading them over the area.
    list->addStretch(1);
    m_rowsArea->setWidget(rows);
    m_rows = rows;
}

void RecentNotes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rows are laid out for the panel's width.
    if (m_rows && width() != m_renderedWidth)
        renderRows();
}

void RecentNotes::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimized window.
    // Skipping them here and in hideEvent() keeps the calls paired, so minimizing does not stop
    // the model.
    if (!event->spontaneous())
        m_viewModel->onAppear();
}

void RecentNotes::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_viewModel->onDisappear();
}

RecentNotesContainer::RecentNotesContainer(const ViewContext& context, int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    const ViewServices& services = context.services();
    // The row clock is created for this panel alone, but it and the model read the same context
    // clock, so both follow one source of time.
    m_notes = new RecentNotes(
        context,
        std::make_unique<RecentNotesViewModel>(
            services.appState, services.projectService,
            std::make_unique<TimerTimelineItemViewModel>(context.clock(), context.scheduler()),
            services.managedObjectContext, context.clock()),
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no margins, the notes fill the whole fixed height.
    layout->addWidget(m_notes);
}

} // namespace kairu
