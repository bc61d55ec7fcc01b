#pragma once

#include "app/main/types/MainMenuSelector.h"

#include <QObject>

namespace kairu {

// The destination picked in the compact menu strip of the working and break screens, apart from the main
// window's own destination. One for the process, made by the composition root; it keeps its value across
// sessions and breaks and starts at Main. Every assignment is announced.
class ActivityMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        kairu::MainMenuSelector activeMenu READ activeMenu WRITE setActiveMenu NOTIFY activeMenuChanged)

public:
    explicit ActivityMenu(QObject* parent = nullptr) : QObject(parent) {}

    const MainMenuSelector& activeMenu() const { return m_activeMenu; }
    void setActiveMenu(const MainMenuSelector& menu);

Q_SIGNALS:
    void activeMenuChanged(const kairu::MainMenuSelector& menu);

private:
    MainMenuSelector m_activeMenu = MainMenuSelector::Main();
};

} // namespace kairu
