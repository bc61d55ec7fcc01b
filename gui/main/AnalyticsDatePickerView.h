#pragma once

#include "app/analytics/types/AnalyticsDateSelectable.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace kairu {

class AnalyticsButton;
class ListItemDropdown;

namespace ui {
class Animator;
}

// The analytics period picker of its sheet, 380 points wide: a button per period kind (day, week, month),
// a line, and a row per preset period. Each choice calls `onChoose` with its preset.
class AnalyticsDatePickerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int buttonWidth = 80;

    AnalyticsDatePickerView(ui::Animator& animator, std::function<void(AnalyticsPresetDate)> onChoose,
                            QWidget* parent = nullptr);

    const QList<AnalyticsButton*>& buttons() const { return m_buttons; }
    const QList<ListItemDropdown*>& rows() const { return m_rows; }

private:
    QList<AnalyticsButton*> m_buttons;
    QList<ListItemDropdown*> m_rows;
};

} // namespace kairu
