/*
 * Builds the blocks that take the left side of the mini player for the idle, running, breathing
 * and reflection states. The free and the reflection block are classes that redraw themselves
 * whenever the model changes; the others are assembled once by functions. Which editor is open is
 * decided by the model's active popover: clicks and shortcuts only set that value, and the blocks
 * answer the model's signal by putting an editor in place or taking it away. An editor that closes
 * reports back to the model, so both sides must cope with being called during the other's update.
 */
#include "gui/main/MiniPlayerBlocks.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/main/BreatheManager.h"
#include "app/main/MiniPlayerRules.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Actionable.h"
#include "gui/design/AssetImages.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/TextArea.h"
#include "gui/main/BreatheView.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Focus.h"
#include "platform/ui/PopoverWindow.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

using Popover = MiniPlayerViewModel::PopoverToggle;

constexpr qreal clickableRadius = CONSTANT::CORNER_RADIUS::SM;
constexpr int editIconSize = 12;

ui::TextStyle oneLine(qreal size, const ui::NamedColor& color,
                      ui::FontWeight weight = ui::FontWeight::regular)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    style.lineLimit = 1;
    return style;
}

// Takes the vertical padding before the horizontal one, unlike setContentsMargins(): the values 2,
// 4, 0 give 2 above and below, 4 at each side and no spacing.
QHBoxLayout* paddedRow(QWidget* widget, int vertical, int horizontal, int spacing)
{
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row->setSpacing(spacing);
    return row;
}

// A clear, rounded tap area round `content`; disabled areas keep their clicks from the strip below.
Actionable* tapArea(const ViewContext& context, QWidget* content, std::function<void()> action,
                    QWidget* parent)
{
    auto* area =
        new Actionable(context.animator(), std::move(action),
                       BackgroundShapeParams(ui::NamedColor::fixed(Qt::transparent), clickableRadius),
                       Actionable::Variant::TapGesture, content, parent);
    area->setAttribute(Qt::WA_NoMousePropagation);
    ui::newFocusable(area, false);
    return area;
}

// The editor's active flag. It reads false until `armed` is set, once the editor is on screen: an editor
// focused while still hidden loses that focus at once and would report itself closed.
ui::Binding<bool> activeBinding(MiniPlayerViewModel& model, Popover popover, std::shared_ptr<bool> armed)
{
    // The getter and setter are copied into the closures, so the binding stays usable after this
    // function returns. The flag is shared with the caller, who arms both closures at once by
    // setting it to true.
    MiniPlayerViewModel::IsActiveBinding binding = model.createIsActiveBindingFor(popover);
    return {[get = binding.get, armed] { return *armed && get(); },
            [set = binding.set, armed](const bool& active) {
                // Writes are dropped as well as reads masked: a false written by a loss of focus
                // before arming would otherwise close the popover that is just being opened.
                if (*armed)
                    set(active);
            }};
}

// Takes `old` out of sight now and deletes it later: the change may come from inside it.
void retire(QPointer<QWidget>& old)
{
    // The pointer is cleared right away although the widget lives on until the event loop deletes
    // it. The show methods take a null pointer to mean "no editor", so a new one can be opened
    // before the old one is really gone.
    if (!old)
        return;
    old->hide();
    old->deleteLater();
    old = nullptr;
}

// The todo a session works on, as the todo list's row: its box does nothing here, a click opens the timer.
// The click stays with the row, never reaching the strip beneath.
QWidget* todoRow(const ViewContext& context, const TodoStruct& todo, QWidget* parent)
{
    // The click handler captures the model itself and not the row, so it does not depend on the
    // row's own state.
    MiniPlayerViewModel& model = context.services().miniPlayerViewModel;
    QWidget* row = context.builders().todoActiveSessionView.build(
        context, parent, {todo, [] {}, [&model] { model.onMiniPlayerClick(); }});
    row->setAttribute(Qt::WA_NoMousePropagation);
    row->setObjectName(QStringLiteral("TodoActiveSessionView"));
    return row;
}

} // namespace

CategoryDot::CategoryDot(QWidget* parent) : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void CategoryDot::setColor(const ui::NamedColor& color)
{
    // follow() passes the colour on every model change; an equal one causes no repaint.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void CategoryDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::color(m_color, this));
    painter.drawEllipse(QRectF(rect()));
}

// Stacks an optional "what's next" label, the intention line and the category pill. The line and
// the pill start with empty texts, which follow() fills in at the end of the constructor and on
// each later change.
MiniPlayerFreeBlock::MiniPlayerFreeBlock(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(context.services().miniPlayerViewModel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_whatsNextRow = new QWidget(this);
    auto* labelRow = paddedRow(m_whatsNextRow, 0, 0, 2);
    labelRow->setContentsMargins(4, 0, 0, 0);
    m_whatsNext = new ui::Text(
        localizedString(QStringLiteral("$whats_next")),
        oneLine(CONSTANT::FONT_SIZE::XS, ui::NamedColor::fixed(Qt::white).withOpacity(0.6)), m_whatsNextRow);
    labelRow->addWidget(m_whatsNext);
    labelRow->addStretch();
    column->addWidget(m_whatsNextRow);

    // Created without a parent, as tapArea() hands it to the Actionable as its content.
    auto* lineContent = new QWidget;
    m_lineText = new ui::Text(QString(), oneLine(CONSTANT::FONT_SIZE::LG, DSBlack()), lineContent);
    paddedRow(lineContent, 2, 4, 0)->addWidget(m_lineText, 1);
    m_line = tapArea(
        context, lineContent, [this] { m_model.setActivePopover(Popover::intention); }, this);
    column->addWidget(m_line);

    auto* pillContent = new QWidget;
    QHBoxLayout* pillRow = paddedRow(pillContent, 3, 4, 4);
    m_dot = new CategoryDot(pillContent);
    pillRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_pillTitle = new ui::Text(QString(), oneLine(CONSTANT::FONT_SIZE::BASE, DSBlack()), pillContent);
    pillRow->addWidget(m_pillTitle, 1);
    m_pill = tapArea(
        context, pillContent, [this] { m_model.setActivePopover(Popover::project); }, this);
    column->addWidget(m_pill);

    const AppState& appState = context.services().appState;
    // The shortcuts set the model's popover directly and do not pass through the line or the pill.
    // They are bound to this block, in contrast to the session shortcut, which belongs to the idle
    // block around it.
    bindHiddenKey(this, appState, KSModifier::KSCommandI, std::nullopt,
                  [this] { m_model.setActivePopover(Popover::intention); });
    bindHiddenKey(this, appState, KSModifier::KSCommandShiftC, std::nullopt,
                  [this] { m_model.setActivePopover(Popover::project); });

    connect(&m_model, &MiniPlayerViewModel::changed, this, &MiniPlayerFreeBlock::follow);
    follow();
}

MiniPlayerFreeBlock::~MiniPlayerFreeBlock()
{
    // The editors are deleted later, in QWidget's destructor, and their destroyed signal makes the
    // model clear its popover. Without this cut, a change signal sent in response could reach
    // follow() on a block that is already partly destroyed.
    disconnect(&m_model, nullptr, this, nullptr);
}

// Brings label, texts, colours, click areas and editors in line with the model. It can be entered
// again while an editor is being opened, so each step has to be repeatable.
void MiniPlayerFreeBlock::follow()
{
    // The pane mode does not matter here: only the state, the text colour and the window flag are
    // taken from these facts, so false is passed for it.
    const MiniPlayerFacts facts = miniPlayerFacts(m_model, false);
    m_whatsNextRow->setVisible(miniPlayerShowsWhatsNext(facts.state));
    const ui::NamedColor text = miniPlayerTextColor(facts);
    ui::TextStyle lineStyle = m_lineText->textStyle();
    lineStyle.color = text;
    m_lineText->setTextStyle(lineStyle);
    m_lineText->setText(m_model.currentTaskDisplay());
    const Project project = m_model.getActiveProject();
    ui::TextStyle pillStyle = m_pillTitle->textStyle();
    pillStyle.color = text;
    m_pillTitle->setTextStyle(pillStyle);
    m_pillTitle->setText(project.title);
    m_dot->setColor(miniPlayerCategoryDotColor(m_model.isSessionEnd(), project));
    // Clicks open the editors only in the floating window.
    m_line->setEnabled(facts.isMiniPlayerWindow);
    m_pill->setEnabled(facts.isMiniPlayerWindow);
    const auto& popover = m_model.activePopover();
    // The model has one active popover at a time, so at most one of the two calls gets true. Both
    // are always made, which closes the editor that is no longer wanted.
    showIntentionInput(popover == Popover::intention);
    showProjectTypeahead(popover == Popover::project);
}

// Swaps the intention line for a text input and back. The order matters when opening: build,
// insert, show, load the text, and only then arm the active flag.
void MiniPlayerFreeBlock::showIntentionInput(bool shown)
{
    // Also stops a recursion: loading the task name below republishes the model, follow() calls
    // this method again, and by then the input exists and nothing more is done.
    if (shown == bool(m_intentionInput))
        return;
    m_line->setVisible(!shown);
    if (!shown) {
        retire(m_intentionInput);
        return;
    }
    // A new flag for each input, so the bindings of a retired input keep their own and cannot be
    // armed by the next one.
    auto armed = std::make_shared<bool>(false);
    TaskSuggestionInputArgs args;
    args.isActive = activeBinding(m_model, Popover::intention, armed);
    // The text lives in the model and is read and written through it, so the input holds no second
    // copy that would have to be saved on closing.
    args.text = {[this] { return m_model.taskName(); },
                 [this](const QString& text) { m_model.setTaskName(text); }};
    args.options.onEnter = [this](const QString& text) { m_model.handleSubmitTaskName(text); };
    args.options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& suggestion) {
        m_model.handleSubmitTaskSuggestion(suggestion);
    };
    args.options.styling = m_model.getInputStyling();
    args.options.textAlignment = Qt::AlignLeading;
    args.options.makeFirstResponder = true;
    args.options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    args.options.skipFirstFetchSuggestions = false;
    args.options.popoverShown = false;
    args.disableKSEscapeWhen = {KSDisableVariant::overlayViewIsShown()};
    m_intentionInput = m_context.builders().taskSuggestionInput.build(m_context, this, args);
    // Inserted at the index of the hidden line, so the input takes the line's place between the
    // label and the pill.
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_line), m_intentionInput);
    m_intentionInput->show();
    // Leaving the screen closes the popover, whoever removed the input.
    connect(m_intentionInput, &QObject::destroyed, &m_model,
            [model = &m_model] { model->clearActivePopover(); });
    // The input opens on the current intention; loaded once the input exists, since loading it republishes
    // the model.
    m_model.invalidateTaskName();
    *armed = true;
    // The pointer is tested again because republishing the model may have run follow(), which can
    // have retired the input in the meantime. The sync makes the input read its active flag now
    // that it is armed.
    if (m_intentionInput)
        ui::scheduleSync(m_intentionInput);
}

// Works like showIntentionInput() for the category pill, but has no text to load, so the flag is
// armed directly after the typeahead is shown.
void MiniPlayerFreeBlock::showProjectTypeahead(bool shown)
{
    if (shown == bool(m_projectTypeahead))
        return;
    m_pill->setVisible(!shown);
    if (!shown) {
        retire(m_projectTypeahead);
        return;
    }
    auto armed = std::make_shared<bool>(false);
    MiniPlayerProjectTypeaheadArgs args;
    args.isActive = activeBinding(m_model, Popover::project, armed);
    args.text = {[this] { return m_model.projectName(); },
                 [this](const QString& text) { m_model.setProjectName(text); }};
    args.styling = m_model.getInputStyling();
    // Called right here, once, to obtain the handler; the typeahead keeps the result and runs it
    // on a click.
    args.onProjectClick = m_model.handleProjectSuggestionClick(true);
    m_projectTypeahead = m_context.builders().miniPlayerProjectTypeahead.build(m_context, this, args);
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_pill), m_projectTypeahead);
    m_projectTypeahead->show();
    *armed = true;
    // It opens active: the flag reads true only now that it is armed.
    ui::scheduleSync(m_projectTypeahead);
    // The model is the receiver and the lambda holds nothing of the block, so this still works
    // when the typeahead is deleted along with the block, after the block's own connections have
    // been cut.
    connect(m_projectTypeahead, &QObject::destroyed, &m_model,
            [model = &m_model] { model->clearActivePopover(); });
}

// Shows the learned-lesson question above one line of the notes. The line is a preview only:
// editing takes place in a separate popover window that writes to the same text in the model.
MiniPlayerReflectionBlock::MiniPlayerReflectionBlock(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(context.services().miniPlayerViewModel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new ui::Text(localizedString(QStringLiteral("$what_have_you_learned_in_this_session")),
                               oneLine(CONSTANT::FONT_SIZE::BASE, DSBlack(), ui::FontWeight::medium));
    auto* titleRow = new QWidget(this);
    paddedRow(titleRow, 0, 4, 0)->addWidget(title);
    title->setParent(titleRow);
    column->addWidget(titleRow);

    auto* content = new QWidget;
    QHBoxLayout* row = paddedRow(content, 4, 4, 0);
    m_notes = new ui::Text(QString(), oneLine(CONSTANT::FONT_SIZE::BASE, DSGray()), content);
    row->addWidget(m_notes, 1);
    auto* edit = new QWidget(content);
    edit->setFixedSize(editIconSize, editIconSize);
    // Lets a click on the icon through to the tap area around it, so the whole field reacts as
    // one.
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Painted here: the image is only a template tinted grey.
    edit->installEventFilter(this);
    row->addWidget(edit);
    m_field = tapArea(
        context, content, [this] { m_model.setActivePopover(Popover::notes); }, this);
    column->addWidget(m_field);
    m_editIcon = edit;

    // Runs before the signals are connected, so changes it makes do not call follow() on a block
    // still under construction; the call at the end picks up the result.
    m_model.initReflectionModel();
    connect(&m_model, &MiniPlayerViewModel::changed, this, &MiniPlayerReflectionBlock::follow);
    connect(&m_model, &MiniPlayerViewModel::activePopoverChanged, this,
            &MiniPlayerReflectionBlock::followPopover);
    follow();
}

MiniPlayerReflectionBlock::~MiniPlayerReflectionBlock()
{
    // The order matters: first the model is cut off, then the popover's closed signal, and only
    // then is the popover deleted, so neither can call back into the dying block. The model is
    // told last that no popover is open.
    disconnect(&m_model, nullptr, this, nullptr);
    if (m_popover) {
        disconnect(m_popover, nullptr, this, nullptr);
        delete m_popover;
    }
    m_model.clearActivePopover();
}

bool MiniPlayerReflectionBlock::eventFilter(QObject* watched, QEvent* event)
{
    // The icon is a plain QWidget with no paint code of its own. Returning true ends the handling
    // of the paint event here; all other events take the normal way.
    if (watched == m_editIcon && event->type() == QEvent::Paint) {
        QPainter painter(m_editIcon);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTemplateAsset(painter, QRectF(m_editIcon->rect()), QStringLiteral("edit"),
                           ui::color(DSGray(), m_editIcon));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MiniPlayerReflectionBlock::follow()
{
    const QString& text = m_model.reflectionText();
    ui::TextStyle style = m_notes->textStyle();
    // An empty text shows the placeholder, in a lighter grey to tell it from real notes.
    style.color = text.isEmpty() ? DSLightGray() : DSGray();
    m_notes->setTextStyle(style);
    m_notes->setText(text.isEmpty() ? localizedString(QStringLiteral("$write_your_thoughts_placeholder"))
                                    : text);
    // Clicks open the notes popover only in the floating window, as with the free block's editors.
    m_field->setEnabled(m_model.isMiniPlayerWindow());
}

// Opens or closes the popover window to match the model. It listens to the popover signal and not
// to general changes, so typing, which changes the text, does not come through here.
void MiniPlayerReflectionBlock::followPopover()
{
    const bool open = m_model.activePopover() == Popover::notes;
    if (!open) {
        if (m_popover)
            m_popover->close();
        return;
    }
    // A popover that is already open stays, keeping its cursor and focus.
    if (m_popover)
        return;
    TextArea::Params params;
    params.placeholder = QStringLiteral("$write_your_thoughts_placeholder");
    // Reads and writes go straight to the model, so the preview line can follow the typing and
    // nothing has to be saved on closing.
    params.text = {[this] { return m_model.reflectionText(); },
                   [this](const QString& text) { m_model.setReflectionText(text); }};
    params.autoFocus = true;
    auto* area = new TextArea(m_context.scheduler(), params);
    area->setMinimumSize(popoverMinimumWidth, popoverMinimumHeight);
    m_popover = new ui::PopoverWindow(area, DSPopover(), this);
    // The window deletes itself on closing, so each opening builds a new one.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setObjectName(QStringLiteral("MiniPlayerNotesPopover"));
    // Closing the popover, by a click outside or Escape, closes it in the model too.
    connect(m_popover, &ui::PopoverWindow::closed, this, [this] {
        // Tells the two ways of closing apart. When the user closes the window the model still
        // says notes and is reset; when the model closed it, the value has already moved on and
        // must not be overwritten.
        if (m_model.activePopover() == Popover::notes)
            m_model.createIsActiveBindingFor(Popover::notes).set(false);
    });
    // The popover is a window of its own, so the field's rectangle is passed in screen
    // coordinates, taken at the moment of opening.
    m_popover->showFrom(QRect(m_field->mapToGlobal(QPoint()), m_field->size()));
}

QWidget* buildMiniPlayerIdleBlock(const ViewContext& context, bool todoRow, QWidget* parent)
{
    MiniPlayerViewModel& model = context.services().miniPlayerViewModel;
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    const std::optional<TodoStruct> todo = todoRow ? model.getActiveTodo() : std::nullopt;
    if (todo)
        column->addWidget(kairu::todoRow(context, *todo, block));
    else
        column->addWidget(new MiniPlayerFreeBlock(context, block));
    // Bound to the outer block, so the shortcut starts a session whichever of the two contents is
    // inside.
    bindHiddenKey(block, context.services().appState, KSModifier::KSCommandEnter,
                  KSDisableList{KSDisableVariant::overlayViewIsShown()},
                  [&model] { model.startSessionOnIdleState(); });
    return block;
}

QWidget* buildMiniPlayerSessionTodoBlock(const ViewContext& context, QWidget* parent)
{
    const auto session = std::dynamic_pointer_cast<const TodoActiveSession>(
        context.services().miniPlayerViewModel.activeSession());
    return todoRow(context, session ? session->todo : TodoStruct{}, parent);
}

// Centres the breathing text and adds two keys that last as long as the block: Escape abandons the
// session and Enter skips the breathing.
QWidget* buildMiniPlayerBreathingBlock(const ViewContext& context, QWidget* parent)
{
    MiniPlayerViewModel& model = context.services().miniPlayerViewModel;
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new BreatheTextView(context.services().breatheManager,
                                          BreatheTextView::BreatheTextVariant::miniPlayer, block),
                      0, Qt::AlignCenter);
    // Plain Escape and Enter also mean something to a focused text input, so they are off while
    // one has the focus. The idle block's Command-Enter needs only the overlay condition.
    const KSDisableList disableWhen{KSDisableVariant::inputIsFocused(),
                                    KSDisableVariant::overlayViewIsShown()};
    const AppState& appState = context.services().appState;
    bindHiddenKey(block, appState, KSModifier::KSEscape, disableWhen, [&model] { model.abandonSession(); });
    bindHiddenKey(block, appState, KSModifier::KSEnter, disableWhen, [&model] { model.skipBreathe(); });
    return block;
}

} // namespace kairu
