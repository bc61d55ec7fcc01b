#pragma once

#include "Environment/AppConstant.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// The foot of the settings sidebar: the app's icon, the edition's name, the version as the build writes it
// and a credit line. The edition is a parameter so every edition's footer can be shown in one process.
class SettingSidebarFooter final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int appIconSide = 48;

    SettingSidebarFooter(AppConstant::Variant edition, const QString& version, QWidget* parent = nullptr);

    ui::Text* name() const { return m_name; }
    ui::Text* version() const { return m_version; }

private:
    ui::Text* m_name;
    ui::Text* m_version;
};

} // namespace kairu
