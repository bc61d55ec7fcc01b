#pragma once

#include "platform/color/NamedColor.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace kairu::ui {

// A popover that hangs under a control and never takes the keyboard, unlike PopoverWindow: the control keeps
// the keyboard while the user types and its window stays the active one, whatever the popover shows. A
// frameless tool window of its own (the control may sit in a strip too low to hold it), shown without
// activation and refusing focus, its content included. While shown it follows the control; it closes when
// the control or the control's window is hidden or closed, and goes with the control, whose child it is.
class NonActivatingPopover final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 4;

    // `content` is laid out `width` points wide inside the popover, which takes it over.
    NonActivatingPopover(QWidget* anchor, QWidget* content, NamedColor background, int width);

    QWidget* anchor() const { return m_anchor; }
    QWidget* content() const { return m_content; }
    // Shows the popover under the anchor, or moves it there and fits it to the content when shown. Nothing
    // while the anchor is not visible.
    void present();
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QWidget* m_anchor;
    QWidget* m_content;
    NamedColor m_background;
    QPointer<QWidget> m_window; // the anchor's window, watched
};

} // namespace kairu::ui
