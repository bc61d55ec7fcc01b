#pragma once

#include "gui/design/CircularIcon.h"
#include "widgets/view/WidgetIntent.h"

#include <QFuture>
#include <QWidget>

namespace kairu {

class AppChannel;

// A round icon that has the app perform its intent when clicked, with the kit's press feedback and no bezel.
// A click while the app has not yet answered the last one is ignored, so one press never sends two commands.
// The click never reaches the widget's link.
class CircularIconButton final : public QWidget
{
    Q_OBJECT

public:
    CircularIconButton(CircularIcon::Payload payload, WidgetIntent intent, AppChannel& channel,
                       QWidget* parent = nullptr);

    const CircularIcon::Payload& payload() const { return m_payload; }
    const WidgetIntent& intent() const { return m_intent; }
    bool isPending() const { return m_pending.isValid() && !m_pending.isFinished(); }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void clicked();

    CircularIcon::Payload m_payload;
    WidgetIntent m_intent;
    AppChannel& m_channel;
    QFuture<bool> m_pending;
};

} // namespace kairu
