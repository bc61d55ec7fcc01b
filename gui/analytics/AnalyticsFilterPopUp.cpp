/*
 * Builds the analytics filter: a scrolling column of tick rows for notes, task types and
 * categories, above a fixed pair of buttons. A row's action goes to the model, and the menu's
 * change signals lead back to handlers that read the model again and set the ticks and the
 * button's text. Category groups are rebuilt when the category service announces new lists. Long
 * lists are built in portions over several turns of the event loop, and a generation counter stops
 * portions left over from an earlier build.
 */
#include "gui/analytics/AnalyticsFilterPopUp.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/design/DSButton.h"
#include "gui/design/Disc.h"
#include "gui/design/SecondaryButton.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingCheckmark.h"
#include "gui/preferences/SettingGroup.h"
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <tuple>

namespace kairu {

namespace {

// A category's colour as a small disc, lightened by a layer of white.
class CategoryDot final : public QWidget
{
public:
    explicit CategoryDot(ui::NamedColor color) : m_color(std::move(color))
    {
        const int side = int(AnalyticsFilterPopUp::dotSide);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintDisc(painter, QRectF(rect()), AnalyticsFilterPopUp::dotSide,
                  ui::underWhiteLayer(ui::color(m_color, this), AnalyticsFilterPopUp::dotLightening));
    }

private:
    ui::NamedColor m_color;
};

// Replaces `old` in `layout` by `widget`; the old one goes later, as the click that led here may still be
// running in it.
void replaceLater(QVBoxLayout* layout, QWidget* old, QWidget* widget, int index)
{
    if (old) {
        // The new widget takes the old one's place, so `index` matters only for the first
        // placement.
        layout->replaceWidget(old, widget);
        // Deletion waits for the event loop; without hiding, the old widget would stay visible
        // until then, although the layout no longer manages it.
        old->hide();
        old->deleteLater();
    } else {
        layout->insertWidget(index, widget);
    }
}

} // namespace

AnalyticsFilterPopUp::AnalyticsFilterPopUp(ui::Animator& animator, const AppTheme& theme,
                                           AnalyticsMenu& analyticsMenu, AppState& appState,
                                           ProjectService& projectService, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_theme(theme), m_model(analyticsMenu, projectService)
{
    setMaximumSize(maxWidth, maxHeight);

    m_content = new QWidget;
    m_groups = new QVBoxLayout(m_content);
    m_groups->setContentsMargins(padding, padding, padding, padding);
    m_groups->setSpacing(groupSpacing);

    m_notesRow = new SettingCheckmark(
        animator, theme,
        {.title = QStringLiteral("$show_notes_only"), .action = [this] { m_model.toggleNotesOnly(); }});
    m_groups->addWidget(new SettingGroup(QStringLiteral("$notes"), std::nullopt, {m_notesRow}));

    QList<QWidget*> typeRows;
    for (const SessionTaskType type : AnalyticsFilterPopUpModel::taskTypeRows()) {
        auto* emoji = new PreferenceLabel(DisplayText::verbatim(toEmoji(type)), DSBlack());
        // In colour on every desktop, whichever face its fallback would pick.
        ui::TextStyle emojiStyle = emoji->textStyle();
        emojiStyle.family = ui::EmojiFont::family();
        emoji->setTextStyle(emojiStyle);
        auto* row = new SettingCheckmark(
            animator, theme,
            {.title = toLabel(type, true), .action = [this, type] { m_model.toggleTaskType(type); }}, emoji);
        // showTicks() pairs these rows with taskTypeRows() by index, so they have to stay in that
        // order.
        m_taskTypeRows << row;
        typeRows << row;
    }
    m_groups->addWidget(new SettingGroup(QStringLiteral("$type"), std::nullopt, typeRows));
    // The groups go in at fixed positions after the first two, so the stretch added next stays
    // last through later rebuilds.
    buildCategoryGroups();
    // Taller than its groups, the area keeps them at its top.
    m_groups->addStretch();

    m_scrollArea = new QScrollArea;
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_content);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns background filling on for its widget, so this has to come
    // after it.
    m_content->setAutoFillBackground(false);

    auto* buttons = new QWidget;
    m_buttons = new QVBoxLayout(buttons);
    m_buttons->setContentsMargins(padding, padding, padding, padding);
    m_buttons->setSpacing(buttonSpacing);
    // Puts its button at the top of the column; the done button is then added below it.
    showOrHideAllButtonText();
    m_doneButton = new DSButton(animator, theme,
                                {.text = QStringLiteral("$done"),
                                 .type = ButtonType::main,
                                 .action =
                                     [state = QPointer<AppState>(&appState)] {
                                         if (state)
                                             state->clearMainPopUp();
                                     },
                                 .extended = true});
    m_buttons->addWidget(m_doneButton, 0, Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_scrollArea, 1);
    column->addWidget(buttons);
    // The notes and type rows get their first ticks here, once all of them exist. Category rows
    // have already read theirs in categoryRow().
    showTicks();

    // The ticks are read back from the model, so a change made elsewhere in the app shows here
    // too.
    connect(&analyticsMenu, &AnalyticsMenu::notesOnlyChanged, this, [this] { showTicks(); });
    connect(&analyticsMenu, &AnalyticsMenu::sessionTaskTypeToHideChanged, this, [this] { showTicks(); });
    // Hiding or showing a category can also change what the button offers, so its text is
    // refreshed along with the ticks.
    connect(&analyticsMenu, &AnalyticsMenu::projectIdsToHideChanged, this, [this] {
        showCategoryTicks();
        showOrHideAllButtonText();
    });
    connect(&projectService, &ProjectService::activeProjectsChanged, this,
            [this] { scheduleCategoryGroups(); });
    connect(&projectService, &ProjectService::archivedProjectsChanged, this,
            [this] { scheduleCategoryGroups(); });
    // The button's text also reads every category.
    connect(&projectService, &ProjectService::projectsChanged, this, [this] { showOrHideAllButtonText(); });
}

AnalyticsFilterPopUp::~AnalyticsFilterPopUp() = default;

// Builds a group from the first `budget` projects in the order filterGroupRows() gives, and puts
// the rest in `later` in that same order. With a budget of 0 the group starts empty and every
// project waits. Without a `later` list the budget is ignored and all rows are built at once.
SettingGroup* AnalyticsFilterPopUp::projectsRenderer(const QString& title, const QList<Project>& projects,
                                                     const QList<Project>& lastItem, QList<CategoryRow>* rows,
                                                     QList<Project>* later, qsizetype budget)
{
    const QList<Project> ordered = filterGroupRows(projects, lastItem);
    QList<QWidget*> widgets;
    for (const Project& project : ordered) {
        if (widgets.size() >= budget && later) {
            later->append(project);
            continue;
        }
        SettingCheckmark* row = categoryRow(project);
        widgets << row;
        if (rows)
            rows->append({project.id, row});
    }
    return new SettingGroup(title, std::nullopt, widgets);
}

SettingCheckmark* AnalyticsFilterPopUp::categoryRow(const Project& project)
{
    // Copied, because the row's action outlives the project reference.
    const QString id = project.id;
    // A user's title is shown as written, whatever it looks like; the break category's comes translated.
    return new SettingCheckmark(m_animator, m_theme,
                                {.title = DisplayText::verbatim(project.title),
                                 .isOn = m_model.isCategoryShown(id),
                                 .action = [this, id] { m_model.toggleCategory(id); },
                                 .titleLineLimit = 1},
                                new CategoryDot(project.color()));
}

// Builds both category groups anew, with at most firstRows rows between them, and leaves the rest
// to appendLaterRows().
void AnalyticsFilterPopUp::buildCategoryGroups()
{
    // Clearing the flag makes a rebuild that is still queued do nothing, as this one already reads
    // the current lists.
    m_groupsScheduled = false;
    // Any portion queued by an earlier build now carries an old number and will be dropped.
    const int generation = ++m_generation;
    // After the notes and the kinds.
    constexpr int firstIndex = 2;
    QList<CategoryRow> activeRows;
    QList<CategoryRow> archivedRows;
    m_activeLater.clear();
    m_archivedLater.clear();
    SettingGroup* active =
        projectsRenderer(QStringLiteral("$active_category"), m_model.activeCategories(),
                         AnalyticsFilterPopUpModel::breakCategory(), &activeRows, &m_activeLater, firstRows);
    // The archived group gets what the active one left over: after 3 active rows it may build
    // firstRows - 3. If active rows are still waiting it gets 0, so the rows fill from the top
    // down.
    SettingGroup* archived =
        projectsRenderer(QStringLiteral("$archived"), m_model.archivedCategories(), {}, &archivedRows,
                         &m_archivedLater, m_activeLater.isEmpty() ? firstRows - activeRows.size() : 0);
    // The members still point at the old groups here, so they are reassigned only after the swap.
    replaceLater(m_groups, m_activeGroup, active, firstIndex);
    replaceLater(m_groups, m_archivedGroup, archived, firstIndex + 1);
    m_activeGroup = active;
    m_archivedGroup = archived;
    // Replacing the lists drops the pointers to the old rows, which are deleted with their groups;
    // a later tick update must not reach them.
    m_activeRows = activeRows;
    m_archivedRows = archivedRows;
    // Queued, so the event loop gets a turn before more rows are built. Having `this` as context
    // drops the call if the pop-up is destroyed first.
    if (!m_activeLater.isEmpty() || !m_archivedLater.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, generation] { appendLaterRows(generation); }, Qt::QueuedConnection);
}

// Adds up to rowsPerTurn waiting rows to the current groups and queues itself again until both
// waiting lists are empty.
void AnalyticsFilterPopUp::appendLaterRows(int generation)
{
    // A rebuild since this call was queued has refilled the waiting lists and queued its own
    // portions if it needs them; going on would run two chains over the same lists.
    if (generation != m_generation)
        return;
    qsizetype budget = rowsPerTurn;
    // Both groups draw on one budget, the active one first: if it has 2 rows waiting, the archived
    // group can get rowsPerTurn - 2 in the same turn.
    for (auto [later, group, rows] : {std::tuple(&m_activeLater, m_activeGroup, &m_activeRows),
                                      std::tuple(&m_archivedLater, m_archivedGroup, &m_archivedRows)}) {
        QList<QWidget*> widgets;
        while (budget > 0 && !later->isEmpty()) {
            const Project project = later->takeFirst();
            // The row reads its tick as it is built, so a category toggled while it was waiting
            // still comes out right.
            SettingCheckmark* row = categoryRow(project);
            widgets << row;
            rows->append({project.id, row});
            --budget;
        }
        group->appendRows(widgets);
    }
    if (!m_activeLater.isEmpty() || !m_archivedLater.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, generation] { appendLaterRows(generation); }, Qt::QueuedConnection);
}

// The category service announces its lists one after another: the groups are built once for all of them.
void AnalyticsFilterPopUp::scheduleCategoryGroups()
{
    // The first announcement queues the rebuild, and those that follow before it runs are covered
    // by it.
    if (m_groupsScheduled)
        return;
    m_groupsScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is down if the groups were built by another route in the meantime.
            if (m_groupsScheduled)
                buildCategoryGroups();
        },
        Qt::QueuedConnection);
}

void AnalyticsFilterPopUp::showTicks()
{
    m_notesRow->setIsOn(m_model.notesOnly());
    const QList<SessionTaskType>& types = AnalyticsFilterPopUpModel::taskTypeRows();
    for (qsizetype i = 0; i < types.size(); ++i)
        m_taskTypeRows[i]->setIsOn(m_model.isTaskTypeShown(types[i]));
    showCategoryTicks();
}

// Covers the rows built so far; those still waiting are not in these lists.
void AnalyticsFilterPopUp::showCategoryTicks()
{
    for (const QList<CategoryRow>* rows : {&m_activeRows, &m_archivedRows})
        for (const CategoryRow& row : *rows)
            row.row->setIsOn(m_model.isCategoryShown(row.id));
}

void AnalyticsFilterPopUp::showOrHideAllButtonText()
{
    const QString text = m_model.showOrHideAllText();
    // With the same wording the present button stays; otherwise a new one is made, as the text is
    // given at construction.
    if (m_showOrHideAllButton && m_showOrHideAllKey == text)
        return;
    m_showOrHideAllKey = text;
    auto* button = new SecondaryButton(m_animator, m_theme,
                                       {.text = text, .action = [this] { m_model.showOrHideAll(); }});
    // A click on this button can lead here through the model's change signal, so the old button
    // must outlive the call.
    replaceLater(m_buttons, m_showOrHideAllButton, button, 0);
    // The first placement inserts the button without an alignment, so it is set here.
    m_buttons->setAlignment(button, Qt::AlignHCenter);
    m_showOrHideAllButton = button;
}

// Asks for the full width and for the height of the groups and buttons together, up to maxHeight;
// beyond that the groups scroll.
QSize AnalyticsFilterPopUp::sizeHint() const
{
    // The scroll bar's width is taken off even if no bar will show, so wrapped text is measured at
    // the narrower width and its height is not underestimated.
    const int inner = maxWidth - m_scrollArea->verticalScrollBar()->sizeHint().width();
    const int groups =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    const int buttons = m_buttons->parentWidget()->sizeHint().height();
    return QSize(maxWidth, qMin(maxHeight, groups + buttons));
}

} // namespace kairu
