#pragma once

#include "platform/color/NamedColor.h"

#include <QRect>
#include <QWidget>

namespace kairu::ui {

// A small window that hangs from a control: it takes the keyboard, lies over every other window, and closes
// on a click outside it or on Escape. It is its own window because the control may sit in a strip too low
// to hold it. The content is laid out inside; the window is sized to it and placed from the control's rect
// in global coordinates.
class PopoverWindow : public QWidget
{
    Q_OBJECT

public:
    // The gap between the control and the popover.
    static constexpr int gap = 6;
    static constexpr qreal cornerRadius = 8;
    static constexpr int padding = 8;

    // `owner` keeps the popover alive (the popover is a window of its own, not a child shown inside it).
    PopoverWindow(QWidget* content, NamedColor background, QWidget* owner);

    QWidget* content() const { return m_content; }
    // Shows the popover under `anchor` (global coordinates), centred on it and inside the anchor's screen.
    void showFrom(const QRect& anchor);

    // Where a popover of `size` goes for `anchor` on a screen whose free area is `screen`: under the anchor,
    // or over it when there is no room below; centred on it and moved back inside the screen.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& screen);

Q_SIGNALS:
    // The popover went away, whoever closed it.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_content;
    NamedColor m_background;
};

} // namespace kairu::ui
