#pragma once

#include "gui/design/DSPicker.h"
#include "gui/preferences/SettingCustomizable.h"

namespace kairu {

// An overridable setting with a fixed list of choices, edited with the design system's picker in its
// platform look, at most 200 points wide at the trailing side.
class SettingCustomizablePicker : public SettingCustomizable
{
    Q_OBJECT

public:
    static constexpr int pickerMaxWidth = 200;

    // `itemFormatter` gives each choice's label key; `choices` holds no value twice.
    template <typename Choice>
    SettingCustomizablePicker(ui::Animator& animator, const AppTheme& appTheme,
                              const SettingCustomizableParams<Choice>& params, const QList<Choice>& choices,
                              std::function<QString(const Choice&)> itemFormatter, QWidget* parent = nullptr)
        : SettingCustomizable(animator, appTheme, params,
                              makePicker(params, choices, std::move(itemFormatter)), parent),
          m_picker(static_cast<DSPicker*>(trailingView()))
    {
    }

    DSPicker* picker() const { return m_picker; }

protected:
    void syncControl() override;

private:
    template <typename Choice>
    static DSPicker* makePicker(const SettingCustomizableParams<Choice>& params, const QList<Choice>& choices,
                                std::function<QString(const Choice&)> itemFormatter)
    {
        auto* picker =
            new DSPicker(DSPicker::Params<Choice>{params.title,
                                                  {[params] { return params.effectiveValue(); },
                                                   [params](const Choice& choice) { params.change(choice); }},
                                                  choices,
                                                  std::move(itemFormatter),
                                                  std::nullopt});
        picker->setMaximumWidth(pickerMaxWidth);
        return picker;
    }

    DSPicker* m_picker;
};

} // namespace kairu
