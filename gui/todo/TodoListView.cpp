#include "gui/todo/TodoListView.h"

#include "app/calendar/ProjectedTodoModel.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/design/TodoSortableList.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/settings/appstate/AppState.h"
#include "app/todo/TodoViewModel.h"
#include "gui/design/KSRoot.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/main/ProgressViews.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/BorderedItem.h"
#include "gui/todo/TodoItemView.h"
#include "gui/todo/TodoListRow.h"
#include "gui/todo/TodoPill.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QMultiHash>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace kairu {

namespace {

// One hidden shortcut of the page: its title, its key combination, and what it runs.
struct KeyEntry
{
    // Serves both as the text to translate and as the button's object name, which keyButton
    // searches for.
    const char* title;
    KSModifier modifier;
    void (TodoViewModel::*action)();
};

const KeyEntry keyTable[] = {
    {"down", KSModifier::KSDown, &TodoViewModel::resolveDown},
    {"opt down", KSModifier::KSOptDown, &TodoViewModel::resolveOptDown},
    {"up", KSModifier::KSUp, &TodoViewModel::resolveUp},
    {"opt up", KSModifier::KSOptUp, &TodoViewModel::resolveOptUp},
    {"Opt n", KSModifier::KSOptN, &TodoViewModel::resolveOptN},
    {"enter", KSModifier::KSEnter, &TodoViewModel::startEditing},
    {"escape", KSModifier::KSEscape, &TodoViewModel::resolveEscape},
    {"space", KSModifier::KSSpace, &TodoViewModel::resolveSpace},
    {"delete", KSModifier::KSDelete, &TodoViewModel::resolveDelete},
};

// Return and Escape are also off while an overlay is shown; the others keep their own conditions.
std::optional<KSDisableList> disableListFor(KSModifier modifier)
{
    if (modifier == KSModifier::KSEnter || modifier == KSModifier::KSEscape)
        return KSDisableList{KSDisableVariant::inputIsFocused(), KSDisableVariant::overlayViewIsShown()};
    return std::nullopt;
}

// A whole of 0 gives infinity or, when the part is 0 as well, not-a-number; both become 0. A part
// of 900 in 3600 gives 0.25.
double ratio(double part, double whole)
{
    const double value = part / whole;
    return std::isfinite(value) ? value : 0;
}

} // namespace

// The shared pointer to the cursor manager is built from an empty owner and a bare address, so it
// counts no references and deletes nothing when the model lets go of it.
TodoListView::TodoListView(const ViewContext& context, TodoSortableList& sortableList,
                           std::shared_ptr<TodoRepositable> repository, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_vm(new TodoViewModel(
          context.services().appState, std::move(repository), context.services().projectService,
          // The app's pointer manager outlives every view; the model only borrows it.
          std::shared_ptr<CursorManagable>(std::shared_ptr<void>(), &context.services().cursorManager),
          sortableList, context.scheduler(), this)),
      m_scroll(new QScrollArea(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so titles wrap to the window; with the
    // horizontal bar off there is no other way to reach text further right.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(paddingHorizontal, paddingTop, paddingHorizontal, paddingBottom);
    column->setSpacing(0);
    buildHeader(column);
    column->addSpacing(rowsTopPadding);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch();
    // The scroll area owns the page from here on, and refreshRows reaches it through
    // m_scroll->widget() to parent new rows.
    m_scroll->setWidget(page);
    buildKeys();

    const ViewServices& services = context.services();
    connect(m_vm, &TodoViewModel::changed, this, &TodoListView::refresh);
    connect(m_vm, &TodoViewModel::totalGoalDurationChanged, this, &TodoListView::refreshHeader);
    connect(m_vm, &TodoViewModel::totalDurationSpentChanged, this, &TodoListView::refreshHeader);
    connect(&services.projectedTodoModel, &ProjectedTodoModel::changed, this, &TodoListView::refreshHeader);
    connect(&sortableList, &SortableListSignals::stateChanged, this, &TodoListView::refreshRowStates);
    connect(&sortableList, &SortableListSignals::dropIndexChanged, this, &TodoListView::refreshRowStates);
    connect(&sortableList, &SortableListSignals::dragIndexChanged, this, &TodoListView::refreshRowStates);
    connect(&services.appTheme, &AppTheme::activeColorChanged, this, &TodoListView::refreshRowStates);
    // Comes last, as it needs the header's widgets, m_rowsLayout and the keys.
    refresh();
}

TodoListView::~TodoListView() = default;

// The leading stretches push both lines to the right. The widgets are made without a parent and
// get the page as theirs when the header joins the column, which is already the page's layout.
void TodoListView::buildHeader(QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addStretch();
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, headerSpacing, 0);
    lines->setSpacing(0);
    m_endTime = new TodoPill;
    auto* endTimeRow = new QHBoxLayout;
    endTimeRow->setContentsMargins(0, 0, endTimeTrailingPadding, 0);
    endTimeRow->addStretch();
    endTimeRow->addWidget(m_endTime);
    lines->addLayout(endTimeRow);
    auto* totalsRow = new QHBoxLayout;
    totalsRow->setSpacing(headerSpacing);
    totalsRow->addStretch();
    m_totals = new BorderedItem;
    // Starts at 0; refreshHeader sets the real share.
    m_totalsPie = new BorderedPieProgressView({TodoItemView::pieDiameter, TodoItemView::pieBorderWidth,
                                               TodoItemView::pieInnerPadding, DSLightGray(),
                                               ui::NamedColor::fixed(Qt::transparent), DSLightGray(), 0});
    totalsRow->addWidget(m_totals);
    totalsRow->addWidget(m_totalsPie);
    lines->addLayout(totalsRow);
    header->addLayout(lines);
    column->addLayout(header);
}

void TodoListView::buildKeys()
{
    AppState& appState = m_context.services().appState;
    // The button is one pixel in size and takes no focus, so a shortcut leaves the focus where it
    // was. Its object name stays untranslated, so keyButton finds it in any language.
    const auto addButton = [this](const QString& title, const QString& name) {
        auto* button = new QPushButton(localizedString(title), this);
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(0, 0, 1, 1);
        m_keys << button;
        return button;
    };
    for (const KeyEntry& entry : keyTable) {
        const QString title = QString::fromLatin1(entry.title);
        applyKS(entry.modifier, addButton(title, title), appState, disableListFor(entry.modifier),
                [this, action = entry.action] { (m_vm->*action)(); });
    }
    // Delete beside Backspace: the desktop's two keys that remove.
    const KSRow& backspace = ksRow(KSModifier::KSDelete);
    // Takes its modifiers and its disabling conditions from the Backspace entry, so both keys work
    // in the same situations. The separate object name lets keyButton tell the two buttons apart.
    new KSRoot(appState, addButton(QStringLiteral("delete"), QStringLiteral("forward delete")),
               ui::keyChord(Qt::Key_Delete, backspace.modifiers), backspace.shown,
               backspace.defaultDisableList, [this] { m_vm->resolveDelete(); });
}

QPushButton* TodoListView::keyButton(const QString& title) const
{
    for (QPushButton* button : m_keys)
        if (button->objectName() == title)
            return button;
    // A title that matches no button gives null, so callers must check.
    return nullptr;
}

bool TodoListView::isEditing(int idx) const
{
    // The editing state belongs to the page as a whole, and the selected index tells which row it
    // concerns, so at most one row is edited at a time.
    return kairu::isEditing(m_vm->todoState()) && m_vm->sortableList().selectedIndex() == idx;
}

QString TodoListView::endTimeText(const QString& projectedDisplayedEndDate)
{
    return localized(QStringLiteral("END TIME: ~%1"), projectedDisplayedEndDate);
}

QString TodoListView::totalsText(int totalDurationSpent, int totalGoalDuration)
{
    return convertSecondToHHMM(totalDurationSpent, true, true, true) + QStringLiteral(" / ") +
           convertSecondToHHMM(totalGoalDuration, true, true, true);
}

void TodoListView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(DSWhite(), this));
}

void TodoListView::showEvent(QShowEvent* event)
{
    // The projection is watched only while the page is shown; hideEvent cancels the watch.
    m_watchingProjection = m_context.services().projectedTodoModel.watch();
    QWidget::showEvent(event);
    // Each showing of the page reads the todos again, after the show.
    QMetaObject::invokeMethod(m_vm, &TodoViewModel::loadTodos, Qt::QueuedConnection);
}

void TodoListView::hideEvent(QHideEvent* event)
{
    m_watchingProjection.cancel();
    QWidget::hideEvent(event);
}

void TodoListView::refresh()
{
    // The shortcuts are switched on or off together here, in addition to the conditions each one
    // was given in buildKeys.
    const bool keysOn = !m_vm->isKeyboardDisabled();
    for (QPushButton* button : std::as_const(m_keys))
        button->setEnabled(keysOn);
    refreshHeader();
    refreshRows();
}

void TodoListView::refreshHeader()
{
    m_endTime->setText(endTimeText(m_context.services().projectedTodoModel.projectedDisplayedEndDate()));
    m_totals->setText(totalsText(m_vm->totalDurationSpent(), m_vm->totalGoalDuration()));
    const double progress = ratio(m_vm->totalDurationSpent(), m_vm->totalGoalDuration());
    // The signals that lead here may leave the share as it was, and the pie is then left alone.
    if (m_totalsPie->pie()->props().progress != progress)
        m_totalsPie->pie()->setProgress(progress);
}

void TodoListView::refreshRows()
{
    const QList<TodoStruct>& items = m_vm->todos();
    // Rows by todo id; a row is kept only while its todo is unchanged.
    QMultiHash<QString, TodoListRow*> unused;
    // A multi-hash keeps two rows with the same id side by side, where a plain hash would lose one
    // of them and leave it undeleted.
    for (TodoListRow* row : std::as_const(m_rows))
        unused.insert(row->todo().id, row);
    QList<TodoListRow*> rows;
    rows.reserve(items.size());
    for (const TodoStruct& todo : items) {
        TodoListRow* kept = nullptr;
        for (auto it = unused.find(todo.id); it != unused.end() && it.key() == todo.id; ++it) {
            if ((*it)->todo() == todo) {
                kept = *it;
                unused.erase(it);
                break;
            }
        }
        // A new row's facts hold index -1, so refreshRowStates finds them different and configures
        // the row.
        rows << (kept ? kept : new TodoListRow(m_context, todo, m_scroll->widget()));
    }
    // A row may be gone from inside its own action.
    for (TodoListRow* row : std::as_const(unused)) {
        // Removed from the layout at once, though deleted later, so that the positions used below
        // count only the rows that stay.
        m_rowsLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    if (rows != m_rows) {
        // Only the rows out of place move, so a reorder of a long list touches a few.
        for (int i = 0; i < rows.size(); ++i) {
            QLayoutItem* item = m_rowsLayout->itemAt(i);
            if (item && item->widget() == rows[i])
                continue;
            m_rowsLayout->removeWidget(rows[i]);
            m_rowsLayout->insertWidget(i, rows[i]);
            // Later rows lie beneath earlier ones.
            if (i == 0)
                rows[i]->raise();
            else
                rows[i]->stackUnder(rows[i - 1]);
        }
        m_rows = rows;
    }
    // Runs before new rows are shown, as a row has no content until it is configured.
    refreshRowStates();
    for (TodoListRow* row : std::as_const(m_rows))
        if (row->isHidden())
            row->show();
}

void TodoListView::refreshRowStates()
{
    TodoSortableList& list = m_vm->sortableList();
    const bool dragging = list.state() == SortableListSignals::State::Dragging;
    const bool draggable = m_vm->todoState() == TodoViewModel::State::idle;
    const ui::NamedColor activeColor = m_context.services().appTheme.activeColor();
    // The closures below may be called after the model is gone; this pointer then turns null, so
    // each of them checks it first.
    const QPointer<TodoViewModel> model(m_vm);
    for (int idx = 0; idx < m_rows.size(); ++idx) {
        TodoListRow* row = m_rows[idx];
        // Everything a row's look and actions follow from; a row whose facts stay is left alone.
        TodoListRow::Facts facts;
        facts.index = idx;
        // The edited row is also the selected one, so editing is tested first; the other way round
        // it would come out as merely active.
        facts.kind = isEditing(idx)                ? TodoItemVariant::Kind::edit
                     : list.selectedIndex() == idx ? TodoItemVariant::Kind::active
                                                   : TodoItemVariant::Kind::idle;
        facts.draggable = draggable;
        facts.indicator = DropIndicator::of(idx, dragging, list.dragIndex(), list.dropIndex());
        facts.indicatorColor = activeColor;
        if (row->facts() == facts)
            continue;
        // A copy for the closures, which must not refer to a row that their own action may remove.
        const TodoStruct todo = row->todo();
        TodoListRow::Config config;
        config.index = idx;
        if (facts.kind == TodoItemVariant::Kind::edit) {
            TodoEditorActions actions;
            actions.onCommit = [model](const UpdateTodoPayload& payload) {
                if (!model)
                    return;
                // The title is saved first and the edit ended afterwards. The category and
                // duration commits below save without ending the edit themselves.
                model->updateTodo(payload);
                model->finishEditing();
            };
            actions.onProjectCommit = [model](const UpdateTodoPayload& payload) {
                if (model)
                    model->updateTodo(payload);
            };
            actions.onDurationCommit = actions.onProjectCommit;
            actions.onCancel = [model] {
                if (model)
                    model->finishEditing();
            };
            config.variant = TodoItemVariant::edit(std::move(actions));
        } else {
            config.variant = facts.kind == TodoItemVariant::Kind::active ? TodoItemVariant::active()
                                                                         : TodoItemVariant::idle();
        }
        config.onCheckboxClick = [model, todo] {
            if (!model)
                return;
            UpdateTodoPayload payload{todo.id};
            payload.isCompleted = !todo.isCompleted;
            model->updateTodo(payload);
        };
        config.onClick = [model, idx] {
            if (model)
                model->onItemClick(idx);
        };
        config.dropDelegate = list.dropDelegate(idx);
        if (draggable) {
            config.dragData = [model, idx, title = todo.title] {
                auto data = std::make_unique<QMimeData>();
                // Without a model no drag is announced to the list, and the caller still gets a
                // data object, with an empty text.
                if (!model) {
                    data->setText(QString());
                    return data;
                }
                // The list learns here which row is being dragged, so this function is to be
                // called for a real drag only. The text set next is what lets the rows' drag
                // handlers accept it.
                model->sortableList().onDragStart(idx);
                data->setText(title);
                return data;
            };
        }
        config.indicator = facts.indicator;
        config.indicatorColor = activeColor;
        // The facts go along with the configuration, so the next pass can tell that this row is up
        // to date.
        row->configure(std::move(config), facts);
    }
}

} // namespace kairu
