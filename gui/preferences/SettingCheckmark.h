#pragma once

#include "gui/preferences/SettingAnyItem.h"

#include <functional>

namespace kairu {

class AppTheme;
class KairuCheckmarkView;

// A row of a multiple-choice list: a leading view, the title and a check box at the trailing end. A click
// anywhere on the row runs the action and changes nothing itself: the caller keeps the state and builds the
// row again (or sets the new state). It does not light up under the pointer.
class SettingCheckmark : public SettingAnyItem
{
    Q_OBJECT

public:
    struct Params
    {
        DisplayText title{};
        bool isOn = false;
        std::function<void()> action{};
        // The title on at most this many lines; no value: as many as it needs.
        std::optional<int> titleLineLimit{};
    };

    // Takes ownership of `leadingView`; `theme` colours the ticked box and outlives the row.
    SettingCheckmark(ui::Animator& animator, const AppTheme& theme, Params params,
                     QWidget* leadingView = nullptr, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    // For a caller whose state changed: ticks or unticks the box in place instead of building the row again.
    void setIsOn(bool isOn);
    KairuCheckmarkView* checkmark() const { return m_checkmark; }

private:
    Params m_params;
    KairuCheckmarkView* m_checkmark;
};

} // namespace kairu
