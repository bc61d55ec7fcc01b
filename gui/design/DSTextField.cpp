/*
 * Wraps a line edit around a text binding. What the user types goes from the line edit into the
 * binding, and a sync brings the bound text back the other way. Focus events pass through the
 * event filter to the editing tracker, whose answers become the begin and end callbacks. Changing
 * the variant builds a new line edit and keeps everything else.
 */
#include "gui/design/DSTextField.h"

#include "app/model/Localization.h"
#include "gui/design/EditingFocus.h"
#include "gui/design/FormStyles.h"
#include "platform/ui/Sync.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace kairu {

DSTextField::DSTextField(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    layout->setSpacing(0);
    ui::onSync(this, [this] { sync(); });
    buildLineEdit();
}

void DSTextField::buildLineEdit()
{
    if (m_lineEdit) {
        // Told here, once, rather than from the dying field.
        m_lineEdit->removeEventFilter(this);
        delete m_lineEdit;
        // The exchange clears the editing state before the callback runs, so the new line edit
        // starts as not being edited.
        if (std::exchange(m_editing, EditingFocus()).isEditing())
            m_params.onEditingChanged(false);
    }
    m_lineEdit = new QLineEdit(this);
    setFocusProxy(m_lineEdit);
    formField(m_lineEdit);
    m_lineEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lineEdit->setPlaceholderText(localizedString(m_params.placeholder));
    if (m_params.text.get)
        m_lineEdit->setText(m_params.text.get());
    // `textEdited` fires for the user's edits but not for `setText`, so filling the field from the
    // binding never writes back into it.
    connect(m_lineEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_params.text.set)
            m_params.text.set(text);
    });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] { m_params.onCommit(); });
    m_lineEdit->installEventFilter(this);
    layout()->addWidget(m_lineEdit);
}

void DSTextField::setVariant(Variant variant)
{
    if (variant == m_params.variant)
        return;
    m_params.variant = variant;
    buildLineEdit();
}

void DSTextField::sync()
{
    showBoundText(m_lineEdit, m_params.text);
}

bool DSTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit) {
        if (const std::optional<bool> editing = m_editing.see(*event))
            m_params.onEditingChanged(*editing);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kairu
