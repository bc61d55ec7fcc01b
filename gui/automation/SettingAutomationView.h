#pragma once

#include "app/automation/types/AppleScriptHook.h"

#include <QList>
#include <QWidget>
#include <memory>

namespace kairu {

class AppTheme;
class AutomationToggle;
class SettingAnyItem;
class SettingAutomationModel;
class SettingButton;
class SettingGroup;
class SettingToggle;

namespace ui {
class Animator;
}

// The settings page of one kind of hook: a header, the guide and folder rows, then per session event a group
// with its file name, its switch and a button that runs it once with example data.
class SettingAutomationView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 40; // as between a page's groups

    SettingAutomationView(ui::Animator& animator, const AppTheme& appTheme,
                          AutomationToggle& automationSettings, std::unique_ptr<SettingAutomationModel> model,
                          QWidget* parent = nullptr);
    ~SettingAutomationView() override;

    const SettingAutomationModel& model() const { return *m_model; }
    // None when the build names no guide.
    SettingAnyItem* guideRow() const { return m_guideRow; }
    SettingAnyItem* folderRow() const { return m_folderRow; }
    // One of each per event, in event order.
    const QList<SettingGroup*>& eventGroups() const { return m_eventGroups; }
    const QList<SettingToggle*>& toggles() const { return m_toggles; }
    const QList<SettingButton*>& testButtons() const { return m_testButtons; }

private:
    SettingGroup* generateItem(ui::Animator& animator, const AppTheme& appTheme,
                               AppleScriptHook::Intent intent);

    std::unique_ptr<SettingAutomationModel> m_model;
    SettingAnyItem* m_guideRow = nullptr;
    SettingAnyItem* m_folderRow = nullptr;
    QList<SettingGroup*> m_eventGroups;
    QList<SettingToggle*> m_toggles;
    QList<SettingButton*> m_testButtons;
};

} // namespace kairu
