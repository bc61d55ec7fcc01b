#pragma once

#include "gui/design/MyToggleStyleView.h"

namespace kairu {

// The design system's switch with its title kept for accessibility only: rows show the title themselves.
class DSToggle : public MyToggleStyleView
{
    Q_OBJECT

public:
    DSToggle(ui::Animator& animator, const AppTheme& appTheme, const QString& title, ui::Binding<bool> isOn,
             QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

private:
    QString m_title;
};

} // namespace kairu
