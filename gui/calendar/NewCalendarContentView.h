#pragma once

#include "platform/ui/PathPicture.h"
#include "platform/ui/TextLayout.h"

#include <QColor>
#include <QWidget>
#include <optional>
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

    // Where the current time's label lies, in this view; empty for none. The hour labels it meets are left
    // out, so the two texts never lie over each other.
    void setCurrentTimeLabel(const QRectF& area);
    QRectF currentTimeLabel() const { return m_currentTimeLabel; }

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The first row's marks as drawn, for the hour height, width and colour they were drawn at: stroking
    // the whole grid again is most of what a paint of the day costs, and every row is the same marks.
    struct KeptMarks
    {
        int height;
        qreal width;
        QColor color;
        ui::PathPicture picture;
    };
    // The kept marks for these, made now if need be; none when a row's marks reach into the next row.
    const ui::PathPicture* keptMarks(int height, qreal width, const QPen& pen);

    CalendarStateManager& m_calendarStateManager;
    std::optional<KeptMarks> m_marks;
    // The 25 hour labels, laid out once: their texts depend on the locale alone, not on the hour height.
    std::vector<ui::TextLayout> m_labels;
    QRectF m_currentTimeLabel;
};

} // namespace kairu
