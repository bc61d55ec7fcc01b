#pragma once

#include "app/main/types/BaseType.h"

#include <QDateTime>
#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// The card that shows the duration being dragged on the idle dial: "$start_session_for" (or the break's
// text), the clock text and the time now → the end, on a rounded card with a wide soft shadow. It edits
// nothing.
class IdleDurationCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize cardSize{300, 160};

    explicit IdleDurationCard(QWidget* parent = nullptr);

    // Mirrors the model: the kind, the duration and the current time.
    void mirror(BaseType type, qint64 totalSecond, const QDateTime& now);
    ui::Text* title() const { return m_title; }
    ui::Text* clock() const { return m_clock; }
    ui::Text* startTime() const { return m_start; }
    ui::Text* endTime() const { return m_end; }

    QSize sizeHint() const override { return cardSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Text* m_title;
    ui::Text* m_clock;
    QWidget* m_times;
    ui::Text* m_start;
    ui::Text* m_end;
};

} // namespace kairu
