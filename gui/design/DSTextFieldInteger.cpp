/*
 * Puts number handling around a plain text field. Typed text is first stored in the binding and
 * then judged; text changed by the owner arrives through the sync and is judged the same way.
 * `m_seen` is shared by both paths, so one change is not reported twice. Ending the edit or
 * pressing Return judges the text again and queues its rewrite.
 */
#include "gui/design/DSTextFieldInteger.h"

#include "platform/ui/Sync.h"

#include <QVBoxLayout>

namespace kairu {

// `m_seen` starts as the bound text, so the initial text is not reported as a change.
DSTextFieldInteger::DSTextFieldInteger(Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params)), m_seen(currentText())
{
    Q_ASSERT_X(m_params.integerParams.isValid(), "DSTextFieldInteger",
               "the default value must lie in the range");
    DSTextField::Params field;
    field.text = {[this] { return currentText(); },
                  [this](const QString& text) {
                      if (m_params.text.set)
                          m_params.text.set(text);
                      // Comes after the binding is set; a sync that follows finds the text already
                      // seen and reports nothing.
                      see(text);
                  }};
    field.title = m_params.title;
    field.placeholder = m_params.placeholder;
    field.onEditingChanged = [this](bool isEditing) {
        m_params.onEditingChanged(isEditing);
        if (!isEditing)
            handleTextChange(currentText(), true);
    };
    // `onCommit` runs before the queued rewrite, so the binding still holds the text as typed,
    // while `onValueChange` has already been given the number.
    field.onCommit = [this] {
        handleTextChange(currentText(), true);
        m_params.onCommit();
    };
    field.variant = DSTextField::Variant::NumPad;
    m_field = new DSTextField(std::move(field), this);
    setFocusProxy(m_field);
    setSizePolicy(m_field->sizePolicy());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    ui::onSync(this, [this] {
        see(currentText());
        m_field->sync();
    });
}

QString DSTextFieldInteger::currentText() const
{
    return m_params.text.get ? m_params.text.get() : QString();
}

void DSTextFieldInteger::see(const QString& text)
{
    if (text == m_seen)
        return;
    m_seen = text;
    handleTextChange(text, false);
}

void DSTextFieldInteger::handleTextChange(const QString& newValue, bool commitNewText)
{
    const IntegerTextJudgement judgement = judgeIntegerText(newValue, m_params.integerParams);
    if (judgement.rangeViolated)
        m_params.onRangeViolated(m_params.integerParams.rangeBetween);
    if (m_params.integerParams.onValueChange)
        m_params.integerParams.onValueChange(judgement.value);
    if (!commitNewText)
        return;
    // After the callback that asked for it has returned.
    QMetaObject::invokeMethod(
        this,
        [this, text = QString::number(judgement.value)] {
            if (m_params.text.set)
                m_params.text.set(text);
            // Reads the binding back instead of assuming the new text was kept, and reports it if
            // it differs from the text last seen.
            see(currentText());
            m_field->sync();
        },
        Qt::QueuedConnection);
}

} // namespace kairu
