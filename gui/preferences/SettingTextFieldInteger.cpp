/*
 * Builds a settings row around an integer field and sends the field's range violations to the
 * toast queue.
 */
#include "gui/preferences/SettingTextFieldInteger.h"

#include "app/design/types/ToastQueue.h"
#include "gui/preferences/SettingTextField.h"

#include <QPointer>

namespace kairu {

namespace {

DSTextFieldInteger* integerField(DSTextFieldInteger::Params field, ToastQueue& toastQueue)
{
    // This replaces a handler the caller may have set, in this function's own copy of the
    // parameters. The QPointer turns null when the queue is destroyed, and a later violation then
    // shows nothing.
    field.onRangeViolated = [queue = QPointer<ToastQueue>(&toastQueue)](const IntegerRange& range) {
        if (queue)
            queue->add(rangeViolationToast(range));
    };
    return new DSTextFieldInteger(std::move(field));
}

} // namespace

SettingTextFieldInteger::SettingTextFieldInteger(ui::Animator& animator, DSTextFieldInteger::Params field,
                                                 ToastQueue& toastQueue, QWidget* leadingView,
                                                 QWidget* parent)
    : SettingAnyItem(animator, settingFieldRow(field.title, integerField(field, toastQueue), leadingView),
                     parent)
{
}

} // namespace kairu
