/*
 * Draws a one-line input box and keeps three parties in agreement: the typeahead model, the
 * owner's bindings and the keyboard focus. Edits, keys, focus changes and row clicks go to the
 * typeahead, whose signals then write the bindings and refresh margins, clear button and
 * presentation. In the other direction sync() pushes the owner's values into the typeahead, which
 * calls back to move the focus. The typeahead is the one source for what is shown, and the
 * presenter places the list under the field or over the screen.
 */
#include "gui/input/TypeaheadView.h"

#include "app/design/Palette.h"
#include "app/design/types/KeydownHandler.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/XButton.h"
#include "gui/input/SuggestionPresenter.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal typeaheadBorderWidth = 1;

} // namespace

// Lets the make() template in the header reach the app state while ViewContext is only
// forward-declared there.
AppState& TypeaheadView::appStateOf(const ViewContext& context)
{
    return context.services().appState;
}

TypeaheadView::TypeaheadView(const ViewContext& context, TypeaheadBase* typeahead,
                             TypeaheadSuggestionsView::ItemRenderer itemRenderer, ui::Binding<bool> isActive,
                             ui::Binding<QString> text, QWidget* parent)
    : QWidget(parent), m_appState(context.services().appState), m_typeahead(typeahead),
      m_isActive(std::move(isActive)), m_text(std::move(text))
{
    // Parenting hands over ownership: the typeahead is destroyed with the view's children, after
    // the destructor body below has run.
    m_typeahead->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const TypeaheadOptions& options = m_typeahead->options();

    auto handler = std::make_shared<KeydownHandler>();
    handler->onEnter = [t = m_typeahead](const QString& current) { return t->handleEnterKey(current); };
    handler->onUp = [t = m_typeahead] { return t->handleUpKey(); };
    handler->onDown = [t = m_typeahead] { return t->handleDownKey(); };
    handler->onTab = [] { return false; };
    handler->onEscape = [] { return false; };
    handler->onBackspace = [](const QString&) { return false; };
    m_field = new NativeTextField(
        context.scheduler(),
        {.text = {[t = m_typeahead] { return t->text(); },
                  [t = m_typeahead](const QString& current) { t->setText(current); }},
         .tfInstance = {[this] { return m_tfInstance; },
                        [this](const QPointer<QLineEdit>& line) {
                            m_tfInstance = line;
                            // Focus asked for before the line edit was handed over is brought in now.
                            syncActiveStateWithInputField(m_typeahead->isActive());
                        }},
         .makeFirstResponder = options.makeFirstResponder,
         .placeholder = options.placeholder,
         .textAlignment = ui::TextAlignment::leading,
         .onFocus =
             [this] {
                 // The second report, a turn after typing began, may come after the input ended.
                 if (m_tfInstance && !m_tfInstance->hasFocus())
                     return;
                 // The focus check before this keeps a late report from making an input active
                 // that has already lost the keyboard.
                 m_typeahead->handleFocus();
             },
         .onBlur =
             [this](const QString&) {
                 // Told a turn late: the input may have become active again meanwhile.
                 if (m_tfInstance && m_tfInstance->hasFocus())
                     return;
                 m_typeahead->handleBlur();
                 // Left for another input that blocks the shortcuts: the block is its own.
                 if (disablesShortcutsWhileFocused(QApplication::focusWidget()))
                     m_appState.setTemporarilyDisableKeyboardShortcut(true);
             },
         .onTextChange = [t = m_typeahead](const QString&,
                                           const QString& current) { t->handleFieldEdit(current); },
         .keydownHandler = handler,
         .fontSize = fontSize},
        this);
    setFocusProxy(m_field);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(m_field, 1);

    m_clear = new XButton(context.animator(),
                          {.radius = clearButtonRadius,
                           .foregroundColor = DSMutedForeground(),
                           .backgroundColor = DSMuted(),
                           .action = [t = m_typeahead] { t->setText(QString()); }},
                          this);
    // A click on the button must not pull the keyboard out of the field, or clearing the text
    // would also end editing.
    m_clear->setFocusPolicy(Qt::NoFocus);

    m_suggestionHost = new QWidget(this);
    m_suggestionHost->hide();
    auto* hostLayout = new QVBoxLayout(m_suggestionHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_suggestions = new TypeaheadSuggestionsView(
        std::move(itemRenderer), [t = m_typeahead](int index) { t->hoverItem(index); },
        [t = m_typeahead](int index) { t->clickItem(index); }, m_suggestionHost);
    hostLayout->addWidget(m_suggestions);
    // Rows are clicked and hovered, never focused: the field keeps the keyboard.
    ui::newFocusable(m_suggestions, false);
    m_presenter = new SuggestionPresenter(this, m_suggestionHost, options.renderSuggestionVariant);

    SuggestionBoxModelSignals& model = m_typeahead->modelSignals();
    // Count and selection are read together when the signal arrives, so the new rows are built
    // with the selection that belongs to them.
    connect(&model, &SuggestionBoxModelSignals::itemsChanged, m_suggestions,
            [this] { m_suggestions->setItems(m_typeahead->itemCount(), m_typeahead->selectedIndex()); });
    connect(&model, &SuggestionBoxModelSignals::selectedIndexChanged, m_suggestions,
            &TypeaheadSuggestionsView::setSelectedIndex);
    // The signals tell only of later changes, so the items present from the start are put in by
    // hand.
    m_suggestions->setItems(m_typeahead->itemCount(), m_typeahead->selectedIndex());

    connect(m_typeahead, &TypeaheadBase::textChanged, this, [this](const QString& current) {
        if (m_text.set)
            m_text.set(current);
        // The text may have changed from outside the field, by the clear button for example, so
        // the field reads it again; refresh() then decides anew whether the button shows.
        m_field->sync();
        refresh();
    });
    connect(m_typeahead, &TypeaheadBase::isActiveChanged, this, [this](bool active) {
        if (m_isActive.set)
            m_isActive.set(active);
        refresh();
    });
    connect(m_typeahead, &TypeaheadBase::popoverShownChanged, this, &TypeaheadView::refreshPresentation);
    m_typeahead->setSyncActiveStateWithInputField(
        [this](bool active) { syncActiveStateWithInputField(active); });
    ui::onSync(this, [this] { sync(); });
    refresh();
}

TypeaheadView::~TypeaheadView()
{
    // Removed while active the field never loses the keyboard: give the shortcuts back.
    if (m_typeahead->isActive())
        m_appState.setTemporarilyDisableKeyboardShortcut(false);
    // The typeahead outlives this destructor body, as a child deleted by the base class, so its
    // callback into the view is taken away first. The presenter is deleted here too, while the
    // view it was given is still whole.
    m_typeahead->setSyncActiveStateWithInputField({});
    delete m_presenter.data();
}

ui::NonActivatingPopover* TypeaheadView::popover() const
{
    return m_presenter ? m_presenter->popover() : nullptr;
}

QWidget* TypeaheadView::overlay() const
{
    return m_presenter ? m_presenter->overlay() : nullptr;
}

// Each getter may be absent, in which case the typeahead keeps its own value. The text goes in
// before the flag, and the field reads the result last.
void TypeaheadView::sync()
{
    if (m_text.get)
        m_typeahead->setText(m_text.get());
    if (m_isActive.get)
        m_typeahead->setIsActive(m_isActive.get());
    m_field->sync();
}

void TypeaheadView::syncActiveStateWithInputField(bool isActive)
{
    QLineEdit* line = m_tfInstance;
    if (!line)
        return;
    QWidget* window = line->window();
    // The window's focusWidget() names the line even while the window is inactive, when hasFocus()
    // would be false, so focus can be set or moved on in a background window. A request that
    // already holds changes nothing.
    const bool focused = window->focusWidget() == line;
    if (isActive && !focused) {
        line->setFocus(Qt::OtherFocusReason);
        // An input that had the keyboard gave its block up as it left; the block is this field's.
        m_appState.setTemporarilyDisableKeyboardShortcut(true);
    } else if (!isActive && focused) {
        // With no other focusable widget the chain leads back to this line; the check after it
        // then clears the focus outright.
        ui::focusNextChild(window);
        // Nothing else in the window takes the keyboard.
        if (window->focusWidget() == line)
            line->clearFocus();
    }
}

void TypeaheadView::refresh()
{
    const TypeaheadInputStyling& styling = m_typeahead->options().styling;
    const bool clear = m_typeahead->showXButton();
    // Room for the button is added only while it shows. With a horizontal padding of 12, a shown
    // button and a maxWidth of 300, trailing is 12 + 32 = 44 and the maximum width 300 + 12 + 44 =
    // 356. An infinite maxWidth sets no limit.
    const int trailing = int(styling.paddingHorizontal + (clear ? activeTrailingPadding : 0));
    const int leading = int(styling.paddingHorizontal);
    const int vertical = int(styling.paddingVertical);
    if (isRightToLeft())
        layout()->setContentsMargins(trailing, vertical, leading, vertical);
    else
        layout()->setContentsMargins(leading, vertical, trailing, vertical);
    m_clear->setVisible(clear);
    // The field is at most the styling's width; the paddings lie outside it.
    if (std::isfinite(styling.maxWidth))
        setMaximumWidth(int(std::ceil(styling.maxWidth + leading + trailing)));
    placeClearButton();
    refreshPresentation();
}

// Run after any change of text or activity and on show and hide, so a popover follows
// popoverShown() at each of them.
void TypeaheadView::refreshPresentation()
{
    if (!m_presenter)
        return;
    // The overlay is always in place; with no rows it has no height.
    if (m_presenter->variant() == RenderSuggestionVariant::popover)
        m_presenter->setShown(m_typeahead->popoverShown());
    else
        m_presenter->setShown(true);
}

void TypeaheadView::placeClearButton()
{
    const int side = int(clearButtonRadius);
    // In a view 300 wide and 36 high the button stands at x = 300 - 8 - 20 = 272 and y = 8. Its 20
    // plus the inset of 8 fit in the 32 kept free by refresh(). Right to left it stands at x = 8.
    const int x = isRightToLeft() ? int(clearButtonInset) : width() - int(clearButtonInset) - side;
    m_clear->setGeometry(x, (height() - side) / 2, side, side);
    m_clear->raise();
}

void TypeaheadView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeClearButton();
    // The list lies outside the layout of this view, so it has to be placed again whenever the box
    // changes size or moves.
    if (m_presenter)
        m_presenter->place();
}

void TypeaheadView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_presenter)
        m_presenter->place();
}

void TypeaheadView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The typeahead hears of the appearance first, because refreshPresentation() reads the state
    // it leaves behind.
    m_typeahead->onAppear();
    refreshPresentation();
}

void TypeaheadView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_typeahead->onDisappear();
    refreshPresentation();
}

QSize TypeaheadView::sizeHint() const
{
    const TypeaheadInputStyling& styling = m_typeahead->options().styling;
    const QSize field = m_field->sizeHint();
    // A finite maxWidth is also the preferred width; otherwise the field's own hint counts. The
    // paddings and the button's room are added as in refresh(), so 300 with paddings of 12 and a
    // shown button gives 356 again.
    const qreal inner = std::isfinite(styling.maxWidth) ? styling.maxWidth : field.width();
    const qreal trailing = m_typeahead->showXButton() ? activeTrailingPadding : 0;
    return {int(std::ceil(inner + 2 * styling.paddingHorizontal + trailing)),
            int(std::ceil(field.height() + 2 * styling.paddingVertical))};
}

void TypeaheadView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TypeaheadInputStyling& styling = m_typeahead->options().styling;
    // A stroke centred on the widget's edge would lose its outer half. Moved in by 0.5, the line
    // of width 1 covers exactly the outermost pixel row.
    const qreal inset = typeaheadBorderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    ui::fillRoundedRect(painter, box, styling.cornerRadius, ui::color(styling.backgroundColor, this));
    ui::strokeRoundedRect(painter, box, styling.cornerRadius,
                          QPen(ui::color(styling.borderColor, this), typeaheadBorderWidth),
                          ui::StrokeAlignment::Centred);
}

} // namespace kairu
