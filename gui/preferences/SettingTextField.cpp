/*
 * Builds a settings row around a text field; the integer row uses settingFieldRow too.
 */
#include "gui/preferences/SettingTextField.h"

namespace kairu {

SettingAnyItem::Params settingFieldRow(const QString& title, QWidget* field, QWidget* leadingView)
{
    SettingAnyItem::Params row;
    row.title = title;
    row.iconView = leadingView;
    row.content = field;
    return row;
}

// `field` is copied, not moved, because its title is read in the same argument list, whose
// evaluation order is unspecified.
SettingTextField::SettingTextField(ui::Animator& animator, DSTextField::Params field, QWidget* leadingView,
                                   QWidget* parent)
    : SettingAnyItem(animator, settingFieldRow(field.title, new DSTextField(field), leadingView), parent)
{
}

} // namespace kairu
