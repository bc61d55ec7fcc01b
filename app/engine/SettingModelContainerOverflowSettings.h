/*
 * Declares the adapter that answers overflow questions from the profile settings container.
 */
#pragma once

#include "app/engine/OverflowSettingReadable.h"

namespace kairu {

class SettingModelContainer;

// The overflow settings as the profile container resolves them now.
class SettingModelContainerOverflowSettings final : public OverflowSettingReadable
{
public:
    explicit SettingModelContainerOverflowSettings(const SettingModelContainer& container)
        : m_container(container)
    {
    }

    bool overflowEnabled(OverflowTimerVariant variant) const override;
    qint64 overflowIntervalMinute(OverflowTimerVariant variant) const override;
    qint64 endingSoonDurationMinute() const override;

private:
    // Held by reference, not copied: later setting changes show up in the next call, and the
    // container must outlive this object.
    const SettingModelContainer& m_container;
};

} // namespace kairu
