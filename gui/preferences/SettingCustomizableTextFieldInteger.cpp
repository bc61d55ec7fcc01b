/*
 * Keeps an integer field's text in step with an overridable setting. The text lives in a state
 * shared by the row and the field's binding, and is made before either. Edits go through the
 * field's integer parameters, while `syncControl` carries stored values back into the text.
 */
#include "gui/preferences/SettingCustomizableTextFieldInteger.h"

#include "app/design/types/ToastQueue.h"
#include "app/preferences/CustomizableIntegerField.h"
#include "gui/design/DSTextFieldInteger.h"
#include "platform/ui/Sync.h"

#include <QLineEdit>
#include <QPointer>

namespace kairu {

SettingCustomizableTextFieldInteger::SettingCustomizableTextFieldInteger(
    ui::Animator& animator, const AppTheme& appTheme, const SettingCustomizableParams<qint64>& params,
    const IntegerRange& rangeBetween, ToastQueue& toastQueue, QWidget* parent)
    : SettingCustomizableTextFieldInteger(
          animator, appTheme,
          std::make_shared<State>(State{params, QString::number(params.effectiveValue())}), rangeBetween,
          toastQueue, parent)
{
}

// The base is initialised before `m_state`, so the field is built from `state` before the pointer
// is moved away.
SettingCustomizableTextFieldInteger::SettingCustomizableTextFieldInteger(
    ui::Animator& animator, const AppTheme& appTheme, std::shared_ptr<State> state,
    const IntegerRange& rangeBetween, ToastQueue& toastQueue, QWidget* parent)
    : SettingCustomizable(animator, appTheme, state->params, makeField(state, rangeBetween, toastQueue),
                          parent),
      m_state(std::move(state)), m_field(static_cast<DSTextFieldInteger*>(trailingView()))
{
}

// The binding holds the state by shared pointer: the field, as a child widget, is destroyed after
// the row's own members and must still find its text.
DSTextFieldInteger* SettingCustomizableTextFieldInteger::makeField(const std::shared_ptr<State>& state,
                                                                   const IntegerRange& rangeBetween,
                                                                   ToastQueue& toastQueue)
{
    DSTextFieldInteger::Params field;
    field.title = state->params.title;
    field.placeholder = QStringLiteral("$minute");
    field.text = {[state] { return state->text; }, [state](const QString& text) { state->text = text; }};
    field.integerParams = customizableIntegerParams(state->params, rangeBetween);
    // The guarded pointer turns null once the queue is destroyed, and a violation reported after
    // that is dropped.
    field.onRangeViolated = [queue = QPointer<ToastQueue>(&toastQueue)](const IntegerRange& range) {
        if (queue)
            queue->add(rangeViolationToast(range));
    };
    return new DSTextFieldInteger(std::move(field));
}

void SettingCustomizableTextFieldInteger::syncControl()
{
    // Typing wins while it lasts; an inherited value is not the field's to show, and following it would
    // store it as the profile's own.
    if (!isEnabled() || m_field->field()->lineEdit()->hasFocus())
        return;
    const QString stored = QString::number(m_state->params.effectiveValue());
    // The comparison is between texts, not numbers: with 7 stored, "07" is replaced by "7" once
    // the field has lost focus and the row syncs.
    if (m_state->text == stored)
        return;
    // The text must be set before the field syncs, because its binding reads it from here.
    m_state->text = stored;
    ui::scheduleSync(m_field);
}

} // namespace kairu
