#pragma once

#include "app/preferences/ConditionEditorModel.h"

#include <QWidget>

class QVBoxLayout;

namespace kairu {

class AppTheme;
class SettingGroup;
class SettingPicker;
class SettingTextField;

namespace ui {
class Animator;
}

// The node modal of the profile editor: the editor of the group or rule the modal was opened on, as the
// working tree holds it now, or nothing when that node is gone or changed kind. A change of property swaps
// the two rule editors in place; choices and typing keep the modal open, adds and deletes close it.
class ConditionNodeEditor : public QWidget
{
    Q_OBJECT

public:
    // `model` and `appTheme` outlive the editor.
    ConditionNodeEditor(ui::Animator& animator, const AppTheme& appTheme, ConditionEditorModel& model,
                        QWidget* parent = nullptr);

    ConditionEditorModel::EditorKind kind() const { return m_kind; }
    // The rows shown; none while no editor is.
    SettingGroup* group() const { return m_group; }

private:
    void sync();
    void rebuild();
    QList<QWidget*> groupRows(const QString& id);
    QList<QWidget*> ruleRows(const QString& id);
    QList<QWidget*> categoryRuleRows(const QString& id);
    SettingPicker* propertyPicker(const QString& id);
    QWidget* deleteButton(const QString& id);
    // The rule the editor is on, as it is now.
    StringConditionPayload currentRule() const;

    ui::Animator& m_animator;
    const AppTheme& m_appTheme;
    ConditionEditorModel& m_model;
    QVBoxLayout* m_layout;
    SettingGroup* m_group = nullptr;
    // The controls that follow the node while the same editor shows.
    QList<SettingPicker*> m_pickers;
    SettingTextField* m_query = nullptr;
    ConditionEditorModel::EditorKind m_kind = ConditionEditorModel::EditorKind::none;
    QString m_nodeId;
    // What the category rule's row names, to tell when it must be remade.
    DisplayText m_categoryNames;
};

} // namespace kairu
