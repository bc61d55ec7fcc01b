#pragma once

#include <QWidget>

namespace kairu {

class ConditionEditorModel;
class ConditionItemRenderer;
class SettingTextField;

namespace ui {
class Animator;
}

// The profile editor's General page: the profile's name and its rule tree. Empty for the default profile,
// which has neither.
class LogicalConditionView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int groupSpacing = 16;

    // `model` outlives the page.
    LogicalConditionView(ui::Animator& animator, ConditionEditorModel& model, QWidget* parent = nullptr);

    // None on the default profile's page.
    SettingTextField* nameField() const { return m_name; }
    ConditionItemRenderer* root() const { return m_root; }

private:
    void sync();

    ConditionEditorModel& m_model;
    SettingTextField* m_name = nullptr;
    ConditionItemRenderer* m_root = nullptr;
};

} // namespace kairu
