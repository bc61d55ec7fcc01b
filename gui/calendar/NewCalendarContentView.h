#pragma once

#include "platform/ui/TextLayout.h"

#include <QWidget>
#include <vector>

namespace kairu {

class CalendarStateManager;

// The scrolling content of the day calendar: the hour lines and labels it paints, with the blocks area, the
// current-time line and the editing layer as children its owner places. As tall as the day at the current
// hour height.
class NewCalendarContentView : public QWidget
{
    Q_OBJECT

public:
    // The calendar state outlives the view.
    explicit NewCalendarContentView(CalendarStateManager& calendarStateManager, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CalendarStateManager& m_calendarStateManager;
    // The 25 hour labels, laid out once: their texts depend on the locale alone, not on the hour height.
    std::vector<ui::TextLayout> m_labels;
};

} // namespace kairu
