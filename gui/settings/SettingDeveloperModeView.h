#pragma once

#include <QWidget>

namespace kairu {

class SettingButton;
class SettingDeveloperModeModel;
class SettingGroup;
class ViewContext;

// The developer settings page: clear stuck notifications, restart the onboarding, rebuild the data from the
// event log, erase all data (only while signed out), and the feature-flag editor that five quick clicks on
// the data group show and hide. Every button is secondary.
class SettingDeveloperModeView final : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the page; the editor comes from its builders.
    explicit SettingDeveloperModeView(const ViewContext& context, QWidget* parent = nullptr);

    SettingDeveloperModeModel& model() const { return *m_model; }
    SettingButton* clearNotificationsButton() const { return m_clear; }
    SettingButton* resetOnboardingButton() const { return m_resetOnboarding; }
    SettingButton* rebuildButton() const { return m_rebuild; }
    SettingButton* eraseButton() const { return m_erase; }
    SettingGroup* dataGroup() const { return m_dataGroup; }
    SettingGroup* eraseGroup() const { return m_eraseGroup; }
    // Null while hidden.
    SettingGroup* featureFlagGroup() const { return m_featureFlagGroup; }

private:
    void showFeatureFlagManager(bool shown);

    const ViewContext& m_context;
    SettingDeveloperModeModel* m_model;
    SettingButton* m_clear;
    SettingButton* m_resetOnboarding;
    SettingButton* m_rebuild;
    SettingButton* m_erase;
    SettingGroup* m_dataGroup;
    SettingGroup* m_eraseGroup;
    SettingGroup* m_featureFlagGroup = nullptr;
};

} // namespace kairu
