#pragma once

#include "app/design/TextFieldInteger.h"
#include "gui/preferences/SettingCustomizable.h"

#include <memory>

namespace kairu {

class DSTextFieldInteger;
class ToastQueue;

// An overridable whole number within a closed range, edited in an integer field. Every number it reads is
// stored at once; a number out of range, an empty text or no number at all is reported on the toast queue
// and stored clamped, or as the inherited value. While the user is not typing in it, the field follows the
// stored value (the check box turned on, a reset of the page), so it never shows another number.
class SettingCustomizableTextFieldInteger : public SettingCustomizable
{
    Q_OBJECT

public:
    SettingCustomizableTextFieldInteger(ui::Animator& animator, const AppTheme& appTheme,
                                        const SettingCustomizableParams<qint64>& params,
                                        const IntegerRange& rangeBetween, ToastQueue& toastQueue,
                                        QWidget* parent = nullptr);

    DSTextFieldInteger* field() const { return m_field; }
    const QString& text() const { return m_state->text; }

protected:
    void syncControl() override;

private:
    // What the field's binding reads and writes; made before the row, which is built around the field.
    struct State
    {
        SettingCustomizableParams<qint64> params;
        QString text;
    };

    SettingCustomizableTextFieldInteger(ui::Animator& animator, const AppTheme& appTheme,
                                        std::shared_ptr<State> state, const IntegerRange& rangeBetween,
                                        ToastQueue& toastQueue, QWidget* parent);
    static DSTextFieldInteger* makeField(const std::shared_ptr<State>& state,
                                         const IntegerRange& rangeBetween, ToastQueue& toastQueue);

    std::shared_ptr<State> m_state;
    DSTextFieldInteger* m_field;
};

} // namespace kairu
