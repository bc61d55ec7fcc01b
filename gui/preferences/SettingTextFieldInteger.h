#pragma once

#include "gui/design/DSTextFieldInteger.h"
#include "gui/preferences/SettingAnyItem.h"

namespace kairu {

class ToastQueue;

// A settings row for a whole number: an integer field whose range violations become a toast on `toastQueue`
// naming the allowed range (the queue shows one such toast for a run of violations).
class SettingTextFieldInteger : public SettingAnyItem
{
    Q_OBJECT

public:
    // `field.onRangeViolated` is replaced by the toast; `leadingView` becomes the row's icon view.
    SettingTextFieldInteger(ui::Animator& animator, DSTextFieldInteger::Params field, ToastQueue& toastQueue,
                            QWidget* leadingView = nullptr, QWidget* parent = nullptr);

    DSTextFieldInteger* field() const { return static_cast<DSTextFieldInteger*>(content()); }
};

} // namespace kairu
