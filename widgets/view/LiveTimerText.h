#pragma once

#include "platform/time/Scheduler.h"
#include "platform/ui/TextStyle.h"

#include <QWidget>
#include <functional>

namespace kairu {

class Clock;

// A text that may change with the clock: given a function of "now", it paints what that gives. A live one
// repaints itself, only its own rectangle, on every whole second, which is how the widget's timer counts
// without new timeline entries; a frozen one is painted once and stays.
class LiveTimerText final : public QWidget
{
    Q_OBJECT

public:
    using TextAt = std::function<QString(const QDateTime& now)>;

    LiveTimerText(TextAt text, const ui::TextStyle& style, bool live, Scheduler& scheduler,
                  const Clock& clock, QWidget* parent = nullptr);

    QString currentText() const;
    bool isLive() const { return m_tick.isActive(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    TextAt m_text;
    ui::TextStyle m_style;
    const Clock& m_clock;
    Cancellable m_tick;
    QSize m_lastSize;
};

} // namespace kairu
