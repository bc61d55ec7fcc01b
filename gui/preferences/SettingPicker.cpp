/*
 * Turns a picker into the content of a settings row. The row's parameters must be ready before the
 * base constructor runs, so free functions build them.
 */
#include "gui/preferences/SettingPicker.h"

#include <QHBoxLayout>

namespace kairu {

namespace {

QWidget* trailingFrame(DSPicker* picker)
{
    auto* frame = new QWidget;
    frame->setMaximumWidth(SettingPicker::pickerMaxWidth);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width and pushes the picker to the trailing edge: a picker 120
    // points wide in a 200 point frame has 80 before it.
    layout->addStretch(1);
    // A long choice is cut short inside the control rather than widening it.
    picker->setMaximumWidth(SettingPicker::pickerMaxWidth);
    layout->addWidget(picker);
    return frame;
}

SettingAnyItem::Params pickerRow(const QString& title, DSPicker* picker)
{
    SettingAnyItem::Params row;
    row.title = title;
    row.content = trailingFrame(picker);
    return row;
}

} // namespace

SettingPicker::SettingPicker(ui::Animator& animator, QString title, DSPicker* picker, QWidget* parent)
    : SettingAnyItem(animator, pickerRow(title, picker), parent), m_picker(picker)
{
}

} // namespace kairu
