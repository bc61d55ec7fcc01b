/*
 * Builds the whole picker once in its constructor: the preset lists are read there, and afterwards
 * the view only hands clicks on to the callback. It keeps no selection of its own, and the two
 * member lists hold the widgets in the order they were added.
 */
#include "gui/main/AnalyticsDatePickerView.h"

#include "app/main/SheetRendering.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/Divider.h"
#include "gui/design/ListItemDropdown.h"

#include <QBoxLayout>

namespace kairu {

AnalyticsDatePickerView::AnalyticsDatePickerView(ui::Animator& animator,
                                                 std::function<void(AnalyticsPresetDate)> onChoose,
                                                 QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, padding);
    column->setSpacing(0);

    auto* kinds = new QHBoxLayout;
    kinds->setContentsMargins(padding, padding, padding, padding);
    kinds->setSpacing(0);
    kinds->addStretch();
    // Each handler outlives this loop, so it takes its own copies of the callback and of the
    // preset; a reference to the loop variable would dangle by the time of a click.
    for (const AnalyticsPeriodButton& kind : analyticsPeriodButtons()) {
        auto* button =
            new AnalyticsButton(animator, {kind.title, buttonWidth, false,
                                           [onChoose, preset = kind.preset] { onChoose(preset); }});
        m_buttons << button;
        kinds->addWidget(button);
    }
    kinds->addStretch();
    column->addLayout(kinds);
    column->addWidget(new Divider);

    auto* presets = new QVBoxLayout;
    presets->setContentsMargins(padding, padding, padding, padding);
    presets->setSpacing(0);
    for (AnalyticsPresetDate preset : allAnalyticsPresetDates()) {
        auto* row = new ListItemDropdown(animator, label(preset), [onChoose, preset] { onChoose(preset); });
        m_rows << row;
        presets->addWidget(row);
    }
    column->addLayout(presets);
}

} // namespace kairu
