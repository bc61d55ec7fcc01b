#pragma once

#include "gui/design/DSPicker.h"
#include "gui/preferences/SettingAnyItem.h"

namespace kairu {

// A settings row holding a picker: the title in the row, the picker at the trailing side in at most 200
// points.
class SettingPicker : public SettingAnyItem
{
public:
    static constexpr int pickerMaxWidth = 200;

    template <typename Choice>
    SettingPicker(ui::Animator& animator, DSPicker::Params<Choice> params, QWidget* parent = nullptr)
        : SettingPicker(animator, QString(params.title), new DSPicker(params), parent)
    {
    }

    DSPicker* picker() const { return m_picker; }

private:
    SettingPicker(ui::Animator& animator, QString title, DSPicker* picker, QWidget* parent);

    DSPicker* m_picker;
};

} // namespace kairu
