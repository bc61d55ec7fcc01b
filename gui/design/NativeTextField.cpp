/*
 * Wraps a line edit and reports what the user does in it through a binding and callbacks. User
 * edits go through edited(), while sync() brings the bound text the other way; m_shown keeps the
 * last text seen from either side. Focus events arrive through eventFilter(), and the reports of
 * editing start and blur wait for the next event-loop turn.
 */
#include "gui/design/NativeTextField.h"

#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/FormStyles.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Sync.h"

#include <QFocusEvent>
#include <QVBoxLayout>

namespace kairu {

NativeTextField::NativeTextField(Scheduler& scheduler, Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params)), m_field(new FocusAwareTextField(this))
{
    setFocusProxy(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);

    m_field->onFocus = m_params.onFocus;
    m_field->setPlaceholderText(localizedString(m_params.placeholder));
    m_field->setFrame(false);
    ui::setPaletteColor(m_field, QPalette::Base, ui::NamedColor::fixed(Qt::transparent));
    ui::setPaletteColor(m_field, QPalette::Text, DSBlack());
    m_field->setFont(ui::Fonts::font(m_params.fontSize, ui::FontWeight::regular));
    m_field->setAlignment(
        Qt::AlignVCenter |
        (m_params.textAlignment == ui::TextAlignment::leading ? Qt::AlignLeft : Qt::AlignRight));
    showBoundText(m_field, m_params.text);
    showFromStart();
    // Set by hand, since textChanged is not connected yet when the first text goes in.
    m_shown = m_field->text();

    // The handler is captured by shared pointer, so it lives as long as this callback. Without a
    // handler the answer is false.
    m_field->onCommand = [handler = m_params.keydownHandler, field = m_field](KeyCommand command,
                                                                              const QString& backspaced) {
        return handler && handler->handle(command, field->text(), backspaced);
    };
    connect(m_field, &QLineEdit::textEdited, this, &NativeTextField::edited);
    // Unlike textEdited, this signal also fires for setText, so a text brought in by sync() counts
    // as the previous text of the next edit. Qt emits textEdited first, so edited() still finds
    // the old text in m_shown.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
    m_field->installEventFilter(this);
    ui::onSync(this, [this] { sync(); });

    if (m_params.makeFirstResponder)
        m_focusRequest = ui::requestFocus(m_field, scheduler);
    nextTurn([this] {
        if (m_params.tfInstance.set)
            m_params.tfInstance.set(QPointer<QLineEdit>(m_field));
    });
}

void NativeTextField::edited(const QString& current)
{
    // Typing c after "ab" gives previous "ab" and current "abc".
    const QString previous = std::exchange(m_shown, current);
    if (m_params.onTextChange)
        m_params.onTextChange(previous, current);
    if (m_params.text.set)
        m_params.text.set(current);
    // Only the first edit since the last blur reports a start of editing: typing three letters
    // calls onFocus once here.
    if (!m_edited) {
        m_edited = true;
        nextTurn([this] {
            if (m_params.onFocus)
                m_params.onFocus();
        });
    }
}

void NativeTextField::sync()
{
    const QString before = m_field->text();
    showBoundText(m_field, m_params.text);
    // While the user is in the field the caret must stay where it is, and an unchanged text needs
    // no scrolling back.
    if (m_field->text() != before && !m_field->hasFocus())
        showFromStart();
}

void NativeTextField::showFromStart()
{
    // A text a little longer than the field would otherwise be scrolled past its first letters, the caret
    // setText leaves at its end in sight.
    m_field->setCursorPosition(0);
    m_caretToEndOnFocus = true;
}

bool NativeTextField::eventFilter(QObject* watched, QEvent* event)
{
    // The flag is tested last, so that only a focus-in of the field itself uses it up; a click
    // uses it up too.
    if (watched == m_field && event->type() == QEvent::FocusIn && std::exchange(m_caretToEndOnFocus, false)) {
        // Typing goes on at the end, as before the text was shown from its start; a click puts the caret
        // where it lands.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            m_field->end(false);
    }
    if (watched == m_field && m_focus.see(*event) == false) {
        // Reset at once, so that the next edit reports a start again, while onBlur reads the text
        // a turn later and includes changes made in between.
        m_edited = false;
        nextTurn([this] {
            if (m_params.onBlur)
                m_params.onBlur(m_field->text());
        });
    }
    return QWidget::eventFilter(watched, event);
}

void NativeTextField::nextTurn(std::function<void()> action)
{
    // With this as the context object, Qt drops the queued call once the widget is destroyed, so
    // actions may capture this.
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

} // namespace kairu
