#pragma once

#include "app/notify/types/BackgroundNoise.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kairu {

class SettingToggle;
class ViewContext;

// The quick sound settings of the focus and break screens, shown as the main modal: the background-sound
// switch (its flip is recorded, where the state names a source, before the setting is written), the sound and
// volume of the slot of the state the machine is in (none while paused, idle or reflecting; it follows the
// state while shown), and the save button, which hands control back to whoever opened the panel.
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
    // The row of that slot, null without one.
    QWidget* soundRow() const { return m_soundRow; }
    // The slot the row shows.
    std::optional<BackgroundNoise> shownSlot() const { return m_shownSlot; }

private:
    void showSoundRow();

    const ViewContext& m_context;
    SettingToggle* m_toggle;
    QVBoxLayout* m_column;
    QWidget* m_soundRow = nullptr;
    std::optional<BackgroundNoise> m_shownSlot;
};

} // namespace kairu
