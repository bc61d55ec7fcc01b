#pragma once

#include "app/preferences/ConditionEditorModel.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace kairu {

class SettingAnyItem;

namespace ui {
class Animator;
}

// One node of a profile's rule tree and, below it, its children drawn the same way 12 points further in. A
// click on the node's row opens the node editor on it. Children are kept by node id, so showing an edited
// tree remakes only the rows whose text changed and the nodes that came or went.
class ConditionItemRenderer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int indentation = 12;

    ConditionItemRenderer(ui::Animator& animator, ConditionEditorModel& model, const Condition& condition,
                          bool isRoot, QWidget* parent = nullptr);

    const Condition& condition() const { return m_condition; }
    bool isRoot() const { return m_isRoot; }
    SettingAnyItem* row() const { return m_row; }
    // In the order shown.
    const QList<ConditionItemRenderer*>& children() const { return m_children; }
    // Shows `condition`, the same node as it is now.
    void display(const Condition& condition);

private:
    void showRow();
    void showChildren();

    ui::Animator& m_animator;
    ConditionEditorModel& m_model;
    Condition m_condition;
    bool m_isRoot;
    ConditionEditorModel::Row m_shownRow;
    SettingAnyItem* m_row = nullptr;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_childLayout;
    QList<ConditionItemRenderer*> m_children;
};

} // namespace kairu
