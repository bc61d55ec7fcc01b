#pragma once

#include "app/notify/types/BackgroundNoise.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class SettingToggle;
class ViewContext;

// The quick sound settings of the focus and break screens, shown as the main modal: the background-sound
// switch (its flip is recorded, where the state names a source, before the setting is written) and the save
// button, which hands control back to whoever opened the panel. The sound row of the state's slot joins with
// the sound settings.
class WorkingViewQuickSetting : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 24;

    // The context outlives the panel.
    WorkingViewQuickSetting(const ViewContext& context, std::function<void()> onSubmit,
                            QWidget* parent = nullptr);

    SettingToggle* backgroundSoundToggle() const { return m_toggle; }
    // The sound slot of the state the machine is in now.
    std::optional<BackgroundNoise> soundSlot() const;

private:
    const ViewContext& m_context;
    SettingToggle* m_toggle;
};

} // namespace kairu
