#pragma once

#include "app/store/MaintenanceOutcome.h"

#include <QFuture>

namespace kairu {

// The preference writes of the migration steps; the app state implements them, so each value is also
// stored the way the app state stores it.
class MigrationPreferenceSettable
{
public:
    virtual ~MigrationPreferenceSettable() = default;
    virtual void setShowIconOnDock(bool value) = 0;
    virtual void setShowDurationOnMenuBar(bool value) = 0;
    virtual void setSnapTimerMinuteOnDragChange(int value) = 0;
    virtual void setShowWindowOnTopWhenTimerEnds(bool value) = 0;
    virtual void setPlayBackgroundNoiseOnSession(bool value) = 0;
    virtual void setKeepWindowFloatingOnRest(bool value) = 0;
    virtual void setSessionWhiteNoiseVolume(float value) = 0;
    virtual void setBreakWhiteNoiseVolume(float value) = 0;
    virtual void setDisableAnimation(bool value) = 0;
    virtual void setDefaultCalendarDurationMinute(int value) = 0;
};

// Rebuilding local data from the event log, which the app shell does; each finishes when the rebuild has.
// The whole rebuild fails when the log could not be read or committed again.
class LocalDataRebuildable
{
public:
    virtual ~LocalDataRebuildable() = default;
    virtual QFuture<void> rebuildProject() = 0;
    virtual QFuture<MaintenanceOutcome> rebuildAllData() = 0;
};

// Puts the session machine into its onboarding state.
class OnboardingStateSettable
{
public:
    virtual ~OnboardingStateSettable() = default;
    virtual void setOnboardingState() = 0;
};

// Stand-ins until the app state, the app shell and the session machine are wired in: they change nothing.
class NullMigrationPreferences final : public MigrationPreferenceSettable
{
public:
    void setShowIconOnDock(bool) override {}
    void setShowDurationOnMenuBar(bool) override {}
    void setSnapTimerMinuteOnDragChange(int) override {}
    void setShowWindowOnTopWhenTimerEnds(bool) override {}
    void setPlayBackgroundNoiseOnSession(bool) override {}
    void setKeepWindowFloatingOnRest(bool) override {}
    void setSessionWhiteNoiseVolume(float) override {}
    void setBreakWhiteNoiseVolume(float) override {}
    void setDisableAnimation(bool) override {}
    void setDefaultCalendarDurationMinute(int) override {}
};

class NullLocalDataRebuilder final : public LocalDataRebuildable
{
public:
    QFuture<void> rebuildProject() override { return QtFuture::makeReadyFuture(); }
    QFuture<MaintenanceOutcome> rebuildAllData() override
    {
        return QtFuture::makeReadyFuture(MaintenanceOutcome());
    }
};

class NullOnboardingStateSetter final : public OnboardingStateSettable
{
public:
    void setOnboardingState() override {}
};

} // namespace kairu
