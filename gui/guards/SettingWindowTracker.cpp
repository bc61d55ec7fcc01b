/*
 * Shows a page that edits window-title rules: a switch, a composer for a new rule and a list of
 * the stored ones, all backed by one model that the page owns. Input goes to the model through
 * bindings and callbacks, and the model's changed signal leads to refresh(), which brings the
 * widgets in line with it. The list never reorders or deletes its own rows; it passes drops and
 * delete keys to the model and is redrawn from the result. What was last drawn is remembered in
 * m_shownRules, m_shownSelection and m_rowsDark, so refresh() can tell a change of selection from
 * a change of rules. While a mouse button is held the redrawing of unchanged rules waits for the
 * release, so that a drag can start.
 */
#include "gui/guards/SettingWindowTracker.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingTitle.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Each list item carries its rule's id under this role, which lets a selection in the widget be
// turned back into rule ids.
constexpr int ruleIdRole = Qt::UserRole;
constexpr qreal trackerFontSize = 14;   // CONSTANT.FONT_SIZE.LG
constexpr qreal trackerHeaderSize = 13; // CONSTANT.FONT_SIZE.BASE
constexpr int trackerItemHeight = 40;   // SettingConfig.ITEM_HEIGHT
constexpr int trackerItemPadding = 12;  // SettingConfig.ITEM_PADDING

} // namespace

WindowTrackerRuleList::WindowTrackerRuleList(SettingWindowTrackerModel& model, QWidget* parent)
    : QListWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("windowTrackerRules"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
}

// Deletes what the model holds as selected, not what the widget does; the page keeps the two equal
// through itemSelectionChanged. Other keys, such as the arrows, keep the list's normal handling.
void WindowTrackerRuleList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        m_model.deleteSelection();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// The signal comes after the base class has finished with the release, because the page may
// replace row widgets in answer to it.
void WindowTrackerRuleList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    Q_EMIT released();
}

// Turns a drop into row numbers and a target position for the model. The base class is not called,
// as it would move the items itself and the widget would then differ from the stored order.
void WindowTrackerRuleList::dropEvent(QDropEvent* event)
{
    // Only our own rows: dragged from this list (a synthetic drop has no source, but carries their format).
    const bool ownRows =
        event->source() == this ||
        (!event->source() && event->mimeData()->hasFormat(model()->mimeTypes().constFirst()));
    if (!ownRows) {
        event->ignore();
        return;
    }
    // Dropped on the upper half of a row goes before it, on the lower half after it, below the rows last.
    const QPoint pos = event->position().toPoint();
    // The destination is a gap between rows, counted with the dragged rows still in place. For a
    // row 2 covering y 80 to 119 the centre is 99: a drop at 90 gives 2, one at 110 gives 3. With
    // five rows, a drop below the last gives 5.
    const QModelIndex target = indexAt(pos);
    int destination = count();
    if (target.isValid())
        destination = pos.y() < visualRect(target).center().y() ? target.row() : target.row() + 1;
    // The row numbers are collected before the model is told to move, since its answer may rebuild
    // the list and clear the selection they are read from.
    QList<int> offsets;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        offsets.append(index.row());
    // The list is rebuilt from the stored order; nothing is removed on the drag's side.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_model.move(offsets, destination);
}

// Builds the widgets first, then the connections, and calls refresh() last, which fills the list
// for the first time.
SettingWindowTracker::SettingWindowTracker(const ViewContext& context, Services services,
                                           std::unique_ptr<SettingWindowTrackerModel> model, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_model(std::move(model))
{
    setObjectName(QStringLiteral("SettingWindowTracker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    column->setSpacing(16);

    column->addWidget(new SettingTitle(DisplayText(QStringLiteral("$window_title_title")),
                                       DisplayText(QStringLiteral("$window_title_subtitle"))));

    // The callbacks hold a plain pointer to the model. It stays good while the page lives, because
    // the page owns the model; anything that can outlast the page needs a check of its own, as in
    // openCategoryList().
    SettingWindowTrackerModel* m = m_model.get();
    m_toggle = new SettingToggle(
        m_services.animator, m_services.appTheme, DisplayText(QStringLiteral("$enable_window_tracker")),
        std::nullopt,
        {[m] { return m->enableWindowTracker(); }, [m](const bool& on) { m->setEnableWindowTracker(on); }});
    QList<QWidget*> switchRows{m_toggle};
    // In place of a permission to grant: why the window list cannot be read here, read when the page is made.
    const QString reason = m_services.unavailableReason ? m_services.unavailableReason() : QString();
    // The extra row is made only when there is a reason to show. A service without the function
    // counts as having none, and m_unavailable is then not set here.
    if (!reason.isEmpty()) {
        m_unavailable = new SettingAnyItem(m_services.animator,
                                           {.title = DisplayText(QStringLiteral("$window_list_unavailable")),
                                            .subtitle = DisplayText::verbatim(reason)});
        switchRows.append(m_unavailable);
    }
    QWidget* switchGroup = new SettingGroup(std::nullopt, std::nullopt, switchRows);
    QWidget* composer = buildComposer(context);
    // Only the list gives up height on a short window: squeezed rows of the switch or the composer would
    // overlap, and the intention field would be out of reach.
    for (QWidget* fixed : {switchGroup, composer}) {
        fixed->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        column->addWidget(fixed);
    }

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    const ui::TextStyle headerStyle{
        .size = trackerHeaderSize, .weight = ui::FontWeight::medium, .color = DSGray()};
    headerRow->addWidget(new ui::Text(localizedString(QStringLiteral("$window_title")), headerStyle));
    headerRow->addStretch();
    headerRow->addWidget(new ui::Text(localizedString(QStringLiteral("$suggestion")), headerStyle));
    column->addWidget(header);

    m_list = new WindowTrackerRuleList(*m_model, this);
    // The group below takes all spare height through its stretch of 1, while this minimum keeps
    // part of the list visible when the window is short.
    m_list->setMinimumHeight(120);
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_list}), 1);

    // Copies the widget's selection to the model as a complete set of ids. The guard is needed
    // because refresh() also changes the selection, row by row, and each step would otherwise
    // overwrite the model's set with a half-finished one.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_refreshing)
            return;
        QSet<QString> ids;
        for (QListWidgetItem* item : m_list->selectedItems())
            ids.insert(item->data(ruleIdRole).toString());
        m_model->setSelectedItem(ids);
    });
    connect(m_model.get(), &SettingWindowTrackerModel::changed, this, &SettingWindowTracker::refresh);
    // Catches up on the redrawing that refresh() put off while the button was down; without it the
    // rows would keep their old look after a plain click.
    connect(m_list, &WindowTrackerRuleList::released, this, [this] {
        if (m_rowsStale)
            refresh();
    });
    connect(m_model.get(), &SettingWindowTrackerModel::focusKeywordField, this,
            &SettingWindowTracker::focusKeyword);

    // Ctrl+Return adds the rule from anywhere on the page while it is shown, also from the text fields;
    // through the app's shortcut router, so an equal key of a screen behind never cancels it.
    auto* addKey = new QWidget(this);
    addKey->setObjectName(QStringLiteral("$add_window_tracker"));
    addKey->setFixedSize(1, 1);
    // The shortcut hangs on a tiny widget outside the column's layout and runs the same
    // handleSubmit() as the add button.
    applyKS(KSModifier::KSCommandEnter, addKey, m_services.appState, KSDisableList{},
            [this] { m_model->handleSubmit(); });

    // Nothing has been drawn yet, so this call builds rows for the rules the model already holds.
    refresh();
}

// Members are destroyed before QWidget deletes its remaining children, so left to itself the
// intention field would go after the model it reports to.
SettingWindowTracker::~SettingWindowTracker()
{
    // The intention field reports its end while it goes; the model must still be there.
    delete m_intentionInput;
    m_intentionInput = nullptr;
}

// Makes the rows for a new rule and keeps pointers to those that refresh() or the accessors need
// later. Each input writes straight to the model, so submitting needs no collecting of values from
// the widgets.
QWidget* SettingWindowTracker::buildComposer(const ViewContext& context)
{
    SettingWindowTrackerModel* m = m_model.get();
    // The tfInstance binding gives the field a place to store its line edit, which focusKeyword()
    // prefers over searching the children.
    m_keyword = new NativeTextField(
        m_services.scheduler,
        {.text = {[m] { return m->windowTitle(); }, [m](const QString& text) { m->setWindowTitle(text); }},
         .tfInstance = {[this] { return m_keywordInstance; },
                        [this](const QPointer<QLineEdit>& field) { m_keywordInstance = field; }},
         .makeFirstResponder = false,
         .placeholder = QStringLiteral("$keyword"),
         .textAlignment = ui::TextAlignment::trailing,
         .fontSize = trackerFontSize});
    auto* keywordRow = new SettingAnyItem(
        m_services.animator, {.title = DisplayText(QStringLiteral("$keyword")), .content = m_keyword});

    auto* tagHolder = new QWidget;
    auto* tagLayout = new QHBoxLayout(tagHolder);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    // The tag is given its project when made, so refresh() swaps in a new one when the project
    // changes; the holder's layout keeps its place in the row.
    m_categoryTag =
        new ProjectTagItem({.withCaret = false, .project = m->project(), .color = DSCardForeground()});
    tagLayout->addWidget(m_categoryTag);
    m_categoryRow =
        new SettingAnyItem(m_services.animator, {.title = DisplayText(QStringLiteral("$category")),
                                                 .itemType = SettingItemType::Modal,
                                                 .content = tagHolder});
    m_categoryRow->setCursor(Qt::PointingHandCursor);
    // The row opens the category list through eventFilter(), which sees its mouse events before
    // the row does.
    m_categoryRow->installEventFilter(this);

    TaskSuggestionInput::Options options;
    // The text is stored before submitting, so the model works with exactly what the field held
    // when Enter was pressed.
    options.onEnter = [m](const QString& text) {
        m->setIntention(text);
        m->handleSubmit();
    };
    // A suggestion from the history brings its text and project together, whereas a project
    // suggestion below sets only the project.
    options.onSuggestionClick = [m](const TaskSuggestionInput::SessionSuggestion& s) {
        m->pickHistorySuggestion(s.suggestion, s.project);
    };
    options.onProjectSuggestionClick = [m](const Project& project) { m->setProject(project); };
    // No horizontal padding, no visible background or border: the field is to look like part of
    // its row, and the huge maximum width leaves its size to the layout.
    options.styling = {.paddingHorizontal = 0,
                       .paddingVertical = 8,
                       .backgroundColor = ui::NamedColor::fixed(Qt::transparent),
                       .borderColor = ui::NamedColor::fixed(Qt::transparent),
                       .maxWidth = 100000,
                       .cornerRadius = 0};
    options.textAlignment = Qt::AlignTrailing;
    options.makeFirstResponder = false;
    options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    // The cast gives null if the builder returns some other kind of widget; the row then shows its
    // label alone, and later uses must allow for the null.
    m_intentionInput = qobject_cast<TaskSuggestionInputView*>(context.builders().taskSuggestionInput.build(
        context, nullptr,
        TaskSuggestionInputArgs{
            .isActive = {[this] { return m_isIntentionActive; },
                         [this](const bool& on) { m_isIntentionActive = on; }},
            .text = {[m] { return m->intention(); }, [m](const QString& text) { m->setIntention(text); }},
            .options = options}));
    auto* intentionRow = new QWidget;
    // 40 plus twice 12 makes a row 64 pixels high, of which the margins leave 40 for the label and
    // the field.
    intentionRow->setFixedHeight(trackerItemHeight + 2 * trackerItemPadding);
    auto* intentionLayout = new QHBoxLayout(intentionRow);
    intentionLayout->setContentsMargins(trackerItemPadding, trackerItemPadding, trackerItemPadding,
                                        trackerItemPadding);
    intentionLayout->addWidget(new ui::Text(localizedString(QStringLiteral("$intention")),
                                            {.size = trackerFontSize, .color = DSBlack(), .lineLimit = 1}));
    intentionLayout->addStretch();
    if (m_intentionInput)
        intentionLayout->addWidget(m_intentionInput, 1);

    m_add = new SettingButton(m_services.animator, m_services.appTheme,
                              DisplayText(QStringLiteral("$add_window_tracker")),
                              SettingButton::Variant::Primary, false, [m] { m->handleSubmit(); });
    return new SettingGroup(std::nullopt, std::nullopt, {keywordRow, m_categoryRow, intentionRow, m_add});
}

// Makes a row whose look is settled at creation: selection and appearance pick the colours here,
// so a change in either needs a new row rather than an update.
SettingAnyItem* SettingWindowTracker::makeRuleRow(const WindowTrackerCombination& rule, bool selected)
{
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    // Unselected labels use DSBlack in both appearances. Selected ones use plain white in the dark
    // and DSWhite otherwise.
    const ui::NamedColor labelColor = !selected ? DSBlack()
                                      : dark    ? ui::NamedColor::fixed(Qt::white)
                                                : DSWhite();
    const ui::NamedColor tagColor = selected ? ui::NamedColor::fixed(Qt::white) : DSBlack();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ui::Text(rule.windowTrackerSuggestion.intention,
                                {.size = trackerFontSize, .color = labelColor, .lineLimit = 1}));
    row->addWidget(
        new ProjectTagItem({.withCaret = false, .project = m_model->projectOf(rule), .color = tagColor}));
    SettingWindowTrackerModel* m = m_model.get();
    // The id is copied because the button outlives this call, while the rule is only a reference
    // that may no longer be good when the button is clicked.
    const QString id = rule.id;
    // Deletes this row's rule alone, whatever is selected at the time.
    auto* remove =
        new AnalyticsIconButton(m_services.animator, {.variant = AnalyticsIconButton::Variant::X,
                                                      .isWhite = false,
                                                      .action = [m, id] { m->handleDelete({id}); }});
    remove->setObjectName(QStringLiteral("removeRule"));
    row->addWidget(remove);
    return new SettingAnyItem(m_services.animator, &m_services.appTheme,
                              {.title = DisplayText::verbatim(rule.keyword),
                               .variant = selected ? SettingItemVariant::Selected : SettingItemVariant::Base,
                               .content = content});
}

// Takes one of three ways: with the same rules and a mouse button down it only marks the
// selection, with the same rules and no button it remakes the rows whose selection changed, and
// otherwise it rebuilds the whole list.
void SettingWindowTracker::refresh()
{
    // Stays set for the whole run, so that selection changes made here are not written back to the
    // model and a palette change does not start a second run. Every way out must clear it.
    m_refreshing = true;
    if (m_keyword)
        m_keyword->sync();
    if (m_categoryTag && m_categoryTag->props().project != m_model->project()) {
        auto* tag = new ProjectTagItem(
            {.withCaret = false, .project = m_model->project(), .color = DSCardForeground()});
        m_categoryTag->parentWidget()->layout()->replaceWidget(m_categoryTag, tag);
        m_categoryTag->deleteLater();
        m_categoryTag = tag;
    }

    const QList<WindowTrackerCombination>& rules = m_model->rules();
    const QSet<QString>& selected = m_model->selectedItem();
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    // The appearance counts too, since the row colours depend on it. The item count is compared
    // with the rules as well, so a list that does not have one item per rule is rebuilt.
    const bool sameRows = rules == m_shownRules && dark == m_rowsDark && m_list->count() == rules.size();
    if (sameRows && QGuiApplication::mouseButtons() != Qt::NoButton) {
        // A press selected a row: the row under the pointer must stay, or the drag it may start is lost.
        for (int i = 0; i < rules.size(); ++i)
            m_list->item(i)->setSelected(selected.contains(rules.at(i).id));
        // m_shownSelection is left as it was on purpose. If rule a is drawn as selected and the
        // press selects b, the record still says a, so the run after the release finds that both
        // rows differ and remakes them.
        m_rowsStale = true;
        m_refreshing = false;
        return;
    }
    m_rowsStale = false;
    if (sameRows) {
        // Only the selection changed: only the rows whose look changes are made again.
        for (int i = 0; i < rules.size(); ++i) {
            const WindowTrackerCombination& rule = rules.at(i);
            const bool isSelected = selected.contains(rule.id);
            QListWidgetItem* item = m_list->item(i);
            if (isSelected != m_shownSelection.contains(rule.id))
                m_list->setItemWidget(item, makeRuleRow(rule, isSelected));
            item->setSelected(isSelected);
        }
    } else {
        // New, removed, edited or reordered rules all end up here: the items are made again in the
        // model's order, each with its id stored before it is selected.
        m_list->clear();
        for (const WindowTrackerCombination& rule : rules) {
            auto* item = new QListWidgetItem(m_list);
            item->setData(ruleIdRole, rule.id);
            SettingAnyItem* row = makeRuleRow(rule, selected.contains(rule.id));
            // An item does not take its size from the widget set on it, so the row's size is
            // handed over; otherwise the row could be cut off.
            item->setSizeHint(row->sizeHint());
            m_list->setItemWidget(item, row);
            item->setSelected(selected.contains(rule.id));
        }
    }
    // Records what is now on screen for the next comparison. This must come after the rows are
    // made, as the loop above still needs the previous selection.
    m_shownRules = rules;
    m_shownSelection = selected;
    m_rowsDark = dark;
    m_refreshing = false;
}

// The row belongs to the list and may be replaced by the next refresh(), so fetch it again after
// any change instead of keeping it.
SettingAnyItem* SettingWindowTracker::ruleRow(int row) const
{
    return qobject_cast<SettingAnyItem*>(m_list->itemWidget(m_list->item(row)));
}

// Finds the button by the object name given in makeRuleRow(); the two names must stay equal. Null
// when there is no such row.
QWidget* SettingWindowTracker::removeButton(int row) const
{
    SettingAnyItem* item = ruleRow(row);
    return item ? item->findChild<QWidget*>(QStringLiteral("removeRule")) : nullptr;
}

QLineEdit* SettingWindowTracker::keywordField() const
{
    return m_keyword ? static_cast<QLineEdit*>(m_keyword->findChild<QLineEdit*>()) : nullptr;
}

// Acts on the release of the left button over the category row and consumes that event; everything
// else goes on as usual.
bool SettingWindowTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_categoryRow && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openCategoryList();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A palette change can arrive before the list exists, hence the null check. Changes that keep the
// appearance are passed over; a real switch makes refresh() rebuild every row, because m_rowsDark
// no longer matches.
void SettingWindowTracker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A selected row's label is a different colour in the dark, not the same colour resolved darker.
    if (event->type() == QEvent::PaletteChange && m_list && !m_refreshing &&
        (ui::Theme::appearanceOf(this) == ui::Appearance::dark) != m_rowsDark)
        refresh();
}

// The callback may run after the page has gone. The model goes with the page, so the guarded
// pointer is tested before the plain model pointer is used.
void SettingWindowTracker::openCategoryList()
{
    SettingWindowTrackerModel* m = m_model.get();
    QPointer<SettingWindowTracker> self(this);
    m_services.appState.navigateToSheet(SheetType::projectList(
        [self, m](const Project& project) {
            if (self)
                m->setProject(project);
        },
        {}, {}));
}

// Uses the line edit the field registered, or else looks for one among its children; with neither,
// nothing happens.
void SettingWindowTracker::focusKeyword()
{
    if (QLineEdit* field = m_keywordInstance ? m_keywordInstance.data() : keywordField())
        field->setFocus(Qt::OtherFocusReason);
}

} // namespace kairu
