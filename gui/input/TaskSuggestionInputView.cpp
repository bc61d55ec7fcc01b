/*
 * Puts a task entry field on screen and ties it to its input model, TaskSuggestionInput. The parts
 * exist only while a debug flag is on: build() makes them, tearDown() removes them, and a non-null
 * m_input tells that they are there. Typing, focus and keys go from the line edit to the model;
 * the model's signals come back to update the caller's bindings, the margins, the clear button and
 * the suggestions. The model's intent picks which list is built, and the presenter shows it.
 */
#include "gui/input/TaskSuggestionInputView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/KeydownHandler.h"
#include "app/growth/DebugFlagManager.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/XButton.h"
#include "gui/input/AddSuggestionProjectItem.h"
#include "gui/input/SuggestionItem.h"
#include "gui/input/SuggestionPresenter.h"
#include "gui/input/SuggestionProjectItem.h"
#include "gui/input/SuggestionTextItem.h"
#include "gui/input/SuggestionsView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NonActivatingPopover.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal fieldBorderWidth = 1;

} // namespace

// The layout is made here once and stays empty until build() adds the field. An infinite maximum
// width means no limit and must not be cast to int.
TaskSuggestionInputView::TaskSuggestionInputView(const ViewContext& context, TaskSuggestionInputArgs args,
                                                 QWidget* parent)
    : QWidget(parent), m_context(context), m_appState(context.services().appState), m_args(std::move(args))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const TypeaheadInputStyling& styling = m_args.options.styling;
    if (std::isfinite(styling.maxWidth))
        setMaximumWidth(int(styling.maxWidth));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    connect(&DebugFlagManager::shared(), &DebugFlagManager::stateChanged, this,
            &TaskSuggestionInputView::followFlag);
    connect(&m_appState, &AppState::showSuggestionVariantChanged, this,
            &TaskSuggestionInputView::rebuildSuggestions);
    ui::onSync(this, [this] { sync(); });
    // The connection above tells only of later changes, so the flag's present state is applied by
    // hand.
    followFlag();
}

TaskSuggestionInputView::~TaskSuggestionInputView()
{
    // Done while the members still exist: QWidget's destructor would delete the children only
    // after m_args and the other members are gone, and their callbacks use those.
    tearDown();
}

// Brings the parts in line with the flag. The checks on m_input make a repeated signal with the
// same state do nothing but refresh the size and the drawing.
void TaskSuggestionInputView::followFlag()
{
    const bool shown = DebugFlagManager::shared().isOn(DebugFlagManager::Variant::showIntention);
    if (shown && !m_input)
        build();
    else if (!shown && m_input)
        tearDown();
    // The size hint drops to zero without the field and grows again with it, so the parent's
    // layout has to ask anew.
    updateGeometry();
    update();
}

// Makes the model first, since the callbacks of the widgets made after it hold its raw pointer;
// tearDown() therefore deletes it last.
void TaskSuggestionInputView::build()
{
    const ViewServices& services = m_context.services();
    // The app's pointer manager outlives every view; the boxes only borrow it.
    const std::shared_ptr<CursorManagable> cursor(std::shared_ptr<void>(), &services.cursorManager);
    // The cursor pointer has no owner behind it, so dropping its last copy deletes nothing.
    // Without a getter the input starts with empty text and inactive; the signals are connected
    // further down, so these starting values are not reported back to the caller.
    m_input =
        new TaskSuggestionInput({services.projectService, services.appState, services.projectCommandService,
                                 services.instr, services.sessionTaskQueryService, cursor},
                                m_args.options, m_args.text.get ? m_args.text.get() : QString(),
                                m_args.isActive.get ? m_args.isActive.get() : false, this);

    // Escape and backspace are declined here. Escape's own action hangs on the m_cancel button
    // below.
    auto handler = std::make_shared<KeydownHandler>();
    handler->onEnter = [input = m_input](const QString& text) { return input->handleEnterKey(text); };
    handler->onTab = [input = m_input] { return input->handleTabKey(); };
    handler->onUp = [input = m_input] { return input->handleUpKey(); };
    handler->onDown = [input = m_input] { return input->handleDownKey(); };
    handler->onEscape = [] { return false; };
    handler->onBackspace = [](const QString&) { return false; };
    m_field = new NativeTextField(
        m_context.scheduler(),
        {.text = {[input = m_input] { return input->text(); },
                  [input = m_input](const QString& text) { input->setText(text); }},
         .tfInstance = {[this] { return m_tfInstance; },
                        [this](const QPointer<QLineEdit>& field) {
                            m_tfInstance = field;
                            // Focus asked for before the line edit was handed over is brought in now.
                            if (m_input)
                                syncActiveStateWithInputField(m_input->isActive());
                        }},
         .makeFirstResponder = m_args.options.makeFirstResponder,
         .placeholder = QStringLiteral("$intention"),
         .textAlignment = m_args.options.textAlignment & Qt::AlignLeading ? ui::TextAlignment::leading
                                                                          : ui::TextAlignment::trailing,
         .onFocus =
             [this] {
                 // The second report, a turn after typing began, may come after editing was ended.
                 if (m_tfInstance && !m_tfInstance->hasFocus())
                     return;
                 m_input->handleFocus();
             },
         .onBlur =
             [this](const QString& text) {
                 // Told a turn late: editing may have started again meanwhile.
                 if (m_tfInstance && m_tfInstance->hasFocus())
                     return;
                 // Comes before the check below, so that a block set for the newly focused input
                 // is the last word.
                 m_input->handleBlur(text);
                 // Editing ended by moving to another input that blocks the shortcuts: the block is its own.
                 if (disablesShortcutsWhileFocused(QApplication::focusWidget()))
                     m_appState.setTemporarilyDisableKeyboardShortcut(true);
             },
         .onTextChange = [input =
                              m_input](const QString& previous,
                                       const QString& current) { input->handleTextEdit(previous, current); },
         .keydownHandler = handler,
         .fontSize = fontSize},
        this);
    // Giving this view the focus passes it on to the field.
    setFocusProxy(m_field);
    // Only the field is in the layout. The clear button is placed by hand over the trailing
    // margin, which refresh() widens while the field is active.
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->addWidget(m_field);

    m_clear = new XButton(m_context.animator(),
                          {.radius = clearButtonRadius,
                           .foregroundColor = DSMutedForeground(),
                           .backgroundColor = DSMuted(),
                           .action = [input = m_input] { input->setText(QString()); }},
                          this);
    // A click on the button leaves the keyboard in the line edit, so clearing the text does not
    // end the editing.
    m_clear->setFocusPolicy(Qt::NoFocus);
    placeClearButton();

    // The two keys live on buttons nobody sees.
    m_cancel = new QPushButton(localizedString(QStringLiteral("$cancel_input")), this);
    m_focus = new QPushButton(localizedString(QStringLiteral("$focus_input")), this);
    // Qt does not fire the shortcuts of a hidden widget, so the buttons are shown at one pixel.
    // The explicit show() matters when the flag turns on after this view is already visible, as
    // children added then start hidden.
    for (QPushButton* key : {m_cancel, m_focus}) {
        key->setFocusPolicy(Qt::NoFocus);
        key->setGeometry(0, 0, 1, 1);
        key->show();
    }
    // Escape is left alone when the caller's condition says so; the other key has no such
    // condition.
    applyKS(KSModifier::KSEscape, m_cancel, m_appState, m_args.disableKSEscapeWhen,
            [this] { setActiveNextTurn(false); });
    applyKS(KSModifier::KSCommandI, m_focus, m_appState, std::nullopt, [this] { setActiveNextTurn(true); });

    m_suggestionHost = new QWidget(this);
    m_suggestionHost->hide();
    auto* hostLayout = new QVBoxLayout(m_suggestionHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_presenter = new SuggestionPresenter(this, m_suggestionHost, m_args.options.renderSuggestionVariant);

    // The caller's binding is set first: sync() reads the text back from it, and an old value
    // there would overwrite what was just typed.
    connect(m_input, &TaskSuggestionInput::textChanged, this, [this](const QString& text) {
        if (m_args.text.set)
            m_args.text.set(text);
        m_field->sync();
        refresh();
    });
    // The caller hears first here too, for the same reason: sync() also reads the active state
    // back.
    connect(m_input, &TaskSuggestionInput::isActiveChanged, this, [this](bool isActive) {
        if (m_args.isActive.set)
            m_args.isActive.set(isActive);
        refresh();
    });
    connect(m_input, &TaskSuggestionInput::popoverShownChanged, this,
            &TaskSuggestionInputView::refreshPresentation);
    connect(m_input, &TaskSuggestionInput::intentChanged, this, &TaskSuggestionInputView::rebuildSuggestions);
    m_input->setSyncActiveStateWithInputField(
        [this](bool isActive) { syncActiveStateWithInputField(isActive); });

    // The signals report only changes, so the first list and the first margins are set up by hand.
    rebuildSuggestions();
    refresh();
    // Shown already: it appears now (normally when it is shown, see showEvent).
    if (isVisible())
        m_input->onAppear();
}

// Undoes build(), on the flag going off and on destruction. Without an input it returns at once,
// so a second call is harmless.
void TaskSuggestionInputView::tearDown()
{
    if (!m_input)
        return;
    // Removed mid-edit the field never ends editing: give the shortcuts back.
    if (m_input->isActive())
        m_appState.setTemporarilyDisableKeyboardShortcut(false);
    // A change of activity still waiting for its turn is dropped before its target goes.
    m_pendingActive.cancel();
    // Cleared before onDisappear(), so that nothing the input does from here on can move the focus
    // in a field being removed.
    m_input->setSyncActiveStateWithInputField({});
    m_input->onDisappear();
    // The presenter goes before the host, because it takes the host over once it has shown it. If
    // the host went with it, the guarded pointer is null by now and the next delete does nothing.
    delete m_presenter.data();
    delete m_suggestionHost.data();
    // The list sits in the host's layout and was deleted with it, so only the pointer is reset.
    m_suggestions = nullptr;
    delete m_field;
    m_field = nullptr;
    delete m_clear;
    m_clear = nullptr;
    delete m_cancel;
    m_cancel = nullptr;
    delete m_focus;
    m_focus = nullptr;
    // Last of the parts, since the callbacks of the field and the clear button point to it.
    delete m_input;
    m_input = nullptr;
    m_tfInstance = nullptr;
}

// Pulls the caller's values into the input. A binding without a getter leaves the input's own
// value as it is.
void TaskSuggestionInputView::sync()
{
    if (!m_input)
        return;
    if (m_args.text.get)
        m_input->setText(m_args.text.get());
    if (m_args.isActive.get)
        m_input->setIsActive(m_args.isActive.get());
    // After the text above, so that the line edit shows the value just read.
    m_field->sync();
}

// The wanted state is fixed when the key is pressed, false for Escape and true for the other key;
// whether the input still exists is asked when the task runs.
void TaskSuggestionInputView::setActiveNextTurn(bool isActive)
{
    // After the key has been handled.
    m_pendingActive = m_context.scheduler().after(Scheduler::Duration::zero(), [this, isActive] {
        if (m_input)
            m_input->setIsActive(isActive);
    });
}

// Makes the keyboard focus match the wanted state and acts only when the two differ. A focus
// change that reports back and leads here again finds them equal and stops. Before the line edit
// is handed over nothing can be done; the tfInstance setter calls this again then.
void TaskSuggestionInputView::syncActiveStateWithInputField(bool isActive)
{
    QLineEdit* line = m_tfInstance;
    if (!line)
        return;
    QWidget* window = line->window();
    // The window's own focus widget is compared, not hasFocus(), because it stays known while
    // another window is active.
    const bool focused = window->focusWidget() == line;
    if (isActive && !focused) {
        line->setFocus(Qt::OtherFocusReason);
        // An input that had the keyboard gave its block up as it left; the block is this field's.
        m_appState.setTemporarilyDisableKeyboardShortcut(true);
    } else if (!isActive && focused) {
        ui::focusNextChild(window);
        // Nothing else in the window takes the keyboard.
        if (window->focusWidget() == line)
            line->clearFocus();
    }
}

// Replaces the list by one for the input's present intent: durations first, then projects,
// otherwise tasks unless the setting is None. With None and neither of the others, m_suggestions
// stays null and the popover variant has nothing to show.
void TaskSuggestionInputView::rebuildSuggestions()
{
    if (!m_input)
        return;
    if (m_suggestions) {
        // A row may be running the click that led here.
        for (SuggestionRow* row : m_suggestions->rows())
            row->retire();
        // Hidden at once, as deleteLater() keeps the old list alive for a while and it would
        // otherwise show beside the new one.
        m_suggestions->hide();
        m_suggestions->deleteLater();
        m_suggestions = nullptr;
    }
    ui::Animator& animator = m_context.animator();
    TaskSuggestionInput* input = m_input;
    const InputIntent& intent = input->intent();
    if (intent.durations()) {
        auto& box = input->durationSuggestionBox();
        m_suggestions = SuggestionsView::of<DurationSuggestionBoxVariant>(
            box,
            [&animator, input, &box](const DurationSuggestionBoxVariant& item, int index, bool selected) {
                // The click holds its own copy of the item: handling it may change the box's
                // items, and a reference into them would dangle.
                return new SuggestionTextItem(
                    animator, item.displayedString(), [&box, index] { box.onHover(index); },
                    [input, item] { input->handleSetDuration(item); }, selected);
            });
    } else if (intent.projects()) {
        auto& box = input->projectSuggestionBox();
        m_suggestions = SuggestionsView::of<ProjectSuggestionBoxVariant>(
            box,
            [&animator, input, &box](const ProjectSuggestionBoxVariant& item, int index,
                                     bool selected) -> SuggestionRow* {
                // An item with a query offers to create a category of that name. It gets an empty
                // hover action, unlike the other rows.
                if (const QString* query = item.addNewProjectQuery()) {
                    return new AddSuggestionProjectItem(
                        animator, *query, {}, [input, title = *query] { input->createNewCategory(title); },
                        selected);
                }
                // An item without a query must hold a project, as the pointer is followed
                // unchecked. The copy also serves the click.
                const Project project = *item.existingProject();
                return new SuggestionProjectItem(
                    animator, project, [&box, index] { box.onHover(index); },
                    [input, project] { input->handleProjectSuggestionSubmit(project); }, selected);
            });
    } else if (m_appState.showSuggestionVariant() != ShowSuggestionVariant::None) {
        auto& box = input->itemSuggestionBox();
        m_suggestions = SuggestionsView::of<TaskSuggestionInput::SessionSuggestion>(
            box, [&animator, input, &box](const TaskSuggestionInput::SessionSuggestion& item, int index,
                                          bool selected) {
                return new SuggestionItem(
                    animator, item.suggestion, item.project, selected, [&box, index] { box.onHover(index); },
                    [input, item] { input->handleItemSuggestionSubmit(item); });
            });
    }
    if (m_suggestions) {
        m_suggestionHost->layout()->addWidget(m_suggestions);
        // Rows are clicked and hovered, never focused: the field keeps the keyboard.
        ui::newFocusable(m_suggestions, false);
    }
    // Whether the popover shows depends on there being a list, so this is asked again after the
    // exchange.
    refreshPresentation();
}

// Applies the input's state to the margins and the clear button, then to the suggestions.
void TaskSuggestionInputView::refresh()
{
    if (!m_input)
        return;
    const TypeaheadInputStyling& styling = m_args.options.styling;
    const bool active = m_input->isActive();
    // With a padding of 8 and an active extra of 20, the trailing margin is 8 at rest and 28 while
    // editing, which keeps the text from running under the clear button. Layout margins are
    // physical left and right, so the two are swapped by hand for right-to-left.
    const int trailing = int(styling.paddingHorizontal + (active ? activeTrailingPadding : 0));
    if (isRightToLeft())
        layout()->setContentsMargins(trailing, int(styling.paddingVertical), int(styling.paddingHorizontal),
                                     int(styling.paddingVertical));
    else
        layout()->setContentsMargins(int(styling.paddingHorizontal), int(styling.paddingVertical), trailing,
                                     int(styling.paddingVertical));
    m_clear->setVisible(active && !m_input->text().isEmpty());
    refreshPresentation();
}

// The popover needs three things at once: an active input, the input's wish to show it, and a
// list.
void TaskSuggestionInputView::refreshPresentation()
{
    if (!m_input || !m_presenter)
        return;
    const bool active = m_input->isActive();
    // The overlay is there whenever the field is being edited, rows or none.
    if (m_presenter->variant() == RenderSuggestionVariant::popover)
        m_presenter->setShown(active && m_input->popoverShown() && m_suggestions);
    else
        m_presenter->setShown(active);
}

void TaskSuggestionInputView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeClearButton();
    // The suggestions hang on the field's place and size, so they are moved along.
    if (m_presenter)
        m_presenter->place();
}

void TaskSuggestionInputView::placeClearButton()
{
    // A resize can come while the flag is off and there is no button.
    if (!m_clear)
        return;
    const int side = int(clearButtonRadius);
    // In a field 200 wide with an inset of 8 and a side of 16, the button starts at 176, or at 8
    // in right-to-left.
    const int x = isRightToLeft() ? int(clearButtonInset) : width() - int(clearButtonInset) - side;
    m_clear->setGeometry(x, (height() - side) / 2, side, side);
    // The field is a sibling that can cover the same spot, so the button is kept on top.
    m_clear->raise();
}

// Qt sends this when the view moves within its parent, not when an ancestor moves.
void TaskSuggestionInputView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_presenter)
        m_presenter->place();
}

void TaskSuggestionInputView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time it is shown: a field shown active fetches, one shown inactive gives the shortcuts back.
    if (m_input)
        m_input->onAppear();
    // The presenter shows nothing while the field is hidden, so an input that stayed active has to
    // ask for its suggestions again.
    refreshPresentation();
}

// Counterpart of showEvent(). A view hidden and then torn down calls onDisappear() twice, here and
// in tearDown().
void TaskSuggestionInputView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_input)
        m_input->onDisappear();
}

// Without the field the view takes no room. With it, a finite maximum width is also the wished
// width; otherwise a field of 120 with a padding of 8 gives 136.
QSize TaskSuggestionInputView::sizeHint() const
{
    if (!m_field)
        return {0, 0};
    const TypeaheadInputStyling& styling = m_args.options.styling;
    const QSize field = m_field->sizeHint();
    const qreal width =
        std::isfinite(styling.maxWidth) ? styling.maxWidth : field.width() + 2 * styling.paddingHorizontal;
    return {int(width), int(std::ceil(field.height() + 2 * styling.paddingVertical))};
}

QSize TaskSuggestionInputView::minimumSizeHint() const
{
    // The layout stays installed without the field, and its margins alone would still ask for
    // room.
    if (!m_field)
        return {0, 0};
    return QWidget::minimumSizeHint();
}

void TaskSuggestionInputView::paintEvent(QPaintEvent*)
{
    if (!m_field)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TypeaheadInputStyling& styling = m_args.options.styling;
    // The border is drawn centred on its path, so the box is drawn in by half its width: across
    // 100 pixels it runs from 0.5 to 99.5, and the line is not cut off at the edges.
    const QRectF box = QRectF(rect()).adjusted(fieldBorderWidth / 2, fieldBorderWidth / 2,
                                               -fieldBorderWidth / 2, -fieldBorderWidth / 2);
    // The fill comes first, as it would otherwise cover the inner half of the border.
    ui::fillRoundedRect(painter, box, styling.cornerRadius, ui::color(styling.backgroundColor, this));
    ui::strokeRoundedRect(painter, box, styling.cornerRadius,
                          QPen(ui::color(styling.borderColor, this), fieldBorderWidth),
                          ui::StrokeAlignment::Centred);
}

} // namespace kairu
