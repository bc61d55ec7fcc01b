/*
 * Builds a settings row around a check box and routes taps to the caller's action. A tap leaves
 * the box as it is until the caller reports the new state through `setIsOn`.
 */
#include "gui/preferences/SettingCheckmark.h"

#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/Tappable.h"

namespace kairu {

// The base is initialised first, so it reads `params` before they are moved into `m_params`.
SettingCheckmark::SettingCheckmark(ui::Animator& animator, const AppTheme& theme, Params params,
                                   QWidget* leadingView, QWidget* parent)
    : SettingAnyItem(animator,
                     {.title = params.title,
                      .titleLineLimit = params.titleLineLimit,
                      .iconView = leadingView,
                      .trailingView = new KairuCheckmarkView(animator, theme, params.isOn)},
                     parent),
      m_params(std::move(params)), m_checkmark(findChild<KairuCheckmarkView*>())
{
    // A single tap anywhere on the row, check box included.
    sheetTappable(this, [this] {
        if (m_params.action)
            m_params.action();
    });
}

void SettingCheckmark::setIsOn(bool isOn)
{
    m_params.isOn = isOn;
    m_checkmark->setActive(isOn);
}

} // namespace kairu
