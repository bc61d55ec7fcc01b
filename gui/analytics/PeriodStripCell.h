#pragma once

#include "app/analytics/PeriodCellLabel.h"
#include "gui/analytics/AnalyticsItemStyling.h"
#include "gui/design/Actionable.h"
#include "platform/ui/TextStyle.h"

#include <QDateTime>

namespace kairu {

// One period of a period strip: a button 50 high, 50 to 120 wide, with the period's two lines leading-aligned
// and centred between its top and bottom, in the active styling while its period is the selected one.
class PeriodStripCell : public Actionable
{
    Q_OBJECT

public:
    static constexpr int cellHeight = 50;
    static constexpr int cellMinimumWidth = 50;
    static constexpr int cellMaximumWidth = 120;
    static constexpr qreal minimumScale = 0.6;

    static int padding(bool compact) { return compact ? 8 : 16; }

    PeriodStripCell(ui::Animator& animator, const AnalyticsDateRange& kind, const QDateTime& date,
                    bool compact, std::function<void()> action, QWidget* parent = nullptr);

    const QDateTime& date() const { return m_date; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    const PeriodCellLabel& label() const { return m_label; }
    const AnalyticsItemStyling& styling() const { return m_styling; }

    // The two lines' styles as painted at the present width: sizes after shrinking, colours of the styling.
    ui::TextStyle upperStyle() const;
    ui::TextStyle lowerStyle() const;
    // Whether a line is cut at the present width.
    bool isUpperCut() const;

    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    ui::TextStyle lineStyle(const QString& text, qreal size, const ui::NamedColor& color) const;
    qreal textWidth() const;

    AnalyticsDateRange m_kind;
    QDateTime m_date;
    bool m_compact;
    bool m_selected = false;
    PeriodCellLabel m_label;
    AnalyticsItemStyling m_styling;
};

} // namespace kairu
