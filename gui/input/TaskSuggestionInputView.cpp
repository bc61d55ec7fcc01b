#include "gui/input/TaskSuggestionInputView.h"

#include "app/design/types/KeydownHandler.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal borderWidth = 1;

bool holds(const KSDisableVariant& variant, const AppState& appState)
{
    switch (variant.kind) {
    case KSDisableVariant::Kind::override_:
        return variant.value;
    case KSDisableVariant::Kind::inputIsFocused:
        return false; // the field itself has the keyboard
    case KSDisableVariant::Kind::overlayViewIsShown:
        return appState.anyOverlayViewisShown();
    }
    return false;
}

} // namespace

TaskSuggestionInputView::TaskSuggestionInputView(AppState& appState, Scheduler& scheduler,
                                                 TaskSuggestionInputArgs args, QWidget* parent)
    : QWidget(parent), m_appState(appState), m_args(std::move(args))
{
    const TypeaheadInputStyling& styling = m_args.options.styling;
    auto handler = std::make_shared<KeydownHandler>();
    handler->onEnter = [this](const QString& text) {
        if (m_args.options.onEnter)
            m_args.options.onEnter(text);
        return true;
    };
    handler->onEscape = [this] { return escape(); };
    m_field = new NativeTextField(scheduler,
                                  {.text = m_args.text,
                                   .makeFirstResponder = m_args.options.makeFirstResponder,
                                   .textAlignment = m_args.options.textAlignment & Qt::AlignLeading
                                                        ? ui::TextAlignment::leading
                                                        : ui::TextAlignment::trailing,
                                   .keydownHandler = handler},
                                  this);
    setFocusProxy(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(styling.paddingHorizontal), int(styling.paddingVertical),
                               int(styling.paddingHorizontal), int(styling.paddingVertical));
    layout->addWidget(m_field);
    if (std::isfinite(styling.maxWidth))
        setMaximumWidth(int(styling.maxWidth));

    disableShortcutsWhileFocused(m_field->textField(), appState);
    // The field may lose focus while this view is being torn down: the callback then does nothing.
    ui::onFocusChange(m_field->textField(), [this, alive = std::weak_ptr<bool>(m_alive)](bool focused) {
        if (alive.expired())
            return;
        m_focused = focused;
        if (m_args.isActive.set && m_args.isActive.get && m_args.isActive.get() != focused)
            m_args.isActive.set(focused);
        if (!focused && m_args.options.onBlur)
            m_args.options.onBlur(m_field->textField()->text());
    });
    ui::onSync(this, [this] { sync(); });
    sync();
}

TaskSuggestionInputView::~TaskSuggestionInputView()
{
    m_alive.reset();
    // Destroyed mid-edit, the field never loses focus: give the shortcuts back.
    if (m_focused)
        m_appState.setTemporarilyDisableKeyboardShortcut(false);
}

void TaskSuggestionInputView::sync()
{
    m_field->sync();
    if (!m_args.isActive.get)
        return;
    const bool active = m_args.isActive.get();
    FocusAwareTextField* line = m_field->textField();
    if (active && !line->hasFocus())
        line->setFocus(Qt::OtherFocusReason);
    else if (!active && line->hasFocus())
        line->clearFocus();
}

bool TaskSuggestionInputView::escape()
{
    for (const KSDisableVariant& variant : m_args.disableKSEscapeWhen) {
        if (holds(variant, m_appState))
            return false;
    }
    m_field->textField()->clearFocus();
    return true;
}

QSize TaskSuggestionInputView::sizeHint() const
{
    const TypeaheadInputStyling& styling = m_args.options.styling;
    const QSize field = m_field->sizeHint();
    const qreal width =
        std::isfinite(styling.maxWidth) ? styling.maxWidth : field.width() + 2 * styling.paddingHorizontal;
    return {int(width), int(std::ceil(field.height() + 2 * styling.paddingVertical))};
}

void TaskSuggestionInputView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TypeaheadInputStyling& styling = m_args.options.styling;
    const QRectF box =
        QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    ui::fillRoundedRect(painter, box, styling.cornerRadius, ui::color(styling.backgroundColor, this));
    ui::strokeRoundedRect(painter, box, styling.cornerRadius,
                          QPen(ui::color(styling.borderColor, this), borderWidth),
                          ui::StrokeAlignment::Centred);
}

} // namespace kairu
