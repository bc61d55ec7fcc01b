#pragma once

#include "platform/ui/TextStyle.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// The remaining time as one centred line of 21-point text with digits of equal width, under the dial.
class RemainingTimeView : public QWidget
{
    Q_OBJECT

public:
    struct Props
    {
        bool isRedBackground = false;
        QString interval = QStringLiteral("Unspecified");        // shown as is
        QString description = QStringLiteral("$time_remaining"); // kept, not drawn
    };

    static ui::TextStyle textStyle(bool isRedBackground);

    explicit RemainingTimeView(Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    void setInterval(const QString& interval);
    ui::Text* text() const { return m_text; }

private:
    Props m_props;
    ui::Text* m_text;
};

} // namespace kairu
