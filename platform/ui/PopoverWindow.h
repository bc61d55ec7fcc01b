#pragma once

#include "platform/color/NamedColor.h"

#include <QRect>
#include <QWidget>
#include <optional>

namespace kairu::ui {

// A small window that hangs from a control: it takes the keyboard, lies over every other window, and closes
// on a click outside it or on Escape. It is its own window because the control may sit in a strip too low
// to hold it. The content is laid out inside; the window is sized to it and placed from the control's rect
// in global coordinates. With an arrow edge it goes to that side of the control when the screen has room,
// and a small arrow of its background points from it at the control's centre.
class PopoverWindow : public QWidget
{
    Q_OBJECT

public:
    // The gap between the control and the popover (the arrow's tip, when it has one).
    static constexpr int gap = 6;
    static constexpr qreal cornerRadius = 8;
    static constexpr int padding = 8;
    static constexpr int arrowWidth = 18;
    static constexpr int arrowHeight = 8;

    // `owner` keeps the popover alive (the popover is a window of its own, not a child shown inside it).
    PopoverWindow(QWidget* content, NamedColor background, QWidget* owner);

    QWidget* content() const { return m_content; }
    // The edge of the control the popover hangs from: Qt::BottomEdge (under it) or Qt::TopEdge (over it).
    // Set before showing.
    void setArrowEdge(std::optional<Qt::Edge> edge);
    // Shows the popover at the arrow edge of `anchor` (global coordinates), under it without an arrow edge,
    // centred on it and inside the anchor's screen.
    void showFrom(const QRect& anchor);
    // Where the arrow is drawn now, in the popover's coordinates: its base's middle and the side it sits on.
    // Empty without an arrow.
    std::optional<std::pair<QPointF, Qt::Edge>> arrow() const;

    // Where a popover of `size` goes for `anchor` on a screen whose free area is `screen`: on the `preferred`
    // side of the anchor (under or over it), or on the other when there is no room; centred on it and moved
    // back inside the screen.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& screen,
                           Qt::Edge preferred = Qt::BottomEdge);

Q_SIGNALS:
    // The popover went away, whoever closed it.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Leaves room for the arrow on `side` of the content.
    void reserveArrow(Qt::Edge side);

    QWidget* m_content;
    NamedColor m_background;
    std::optional<Qt::Edge> m_arrowEdge;
    // Where the arrow stands once placed: the side of the popover and the x of its middle.
    Qt::Edge m_arrowSide = Qt::TopEdge;
    qreal m_arrowX = 0;
};

} // namespace kairu::ui
