#pragma once

#include "gui/design/DSTextField.h"
#include "gui/preferences/SettingAnyItem.h"

namespace kairu {

// A settings row that takes text: the title on the left, the field at the right edge.
class SettingTextField : public SettingAnyItem
{
    Q_OBJECT

public:
    // `leadingView` becomes the row's icon view; the row takes ownership of it.
    SettingTextField(ui::Animator& animator, DSTextField::Params field, QWidget* leadingView = nullptr,
                     QWidget* parent = nullptr);

    DSTextField* field() const { return static_cast<DSTextField*>(content()); }
};

// The row of a settings page around a field: its title, no subtitle, `leadingView` as the icon, no hover,
// no indentation.
SettingAnyItem::Params settingFieldRow(const QString& title, QWidget* field, QWidget* leadingView);

} // namespace kairu
