#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>

namespace kairu {

// A round icon without an action: a template image half the disc across, in the colour, on the colour at
// half strength.
class CircularIcon : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal defaultRadius = 48;
    static constexpr double discOpacity = 0.5;
    static constexpr qreal imageFraction = 0.5;

    struct Payload
    {
        QString imageName{};
        ui::NamedColor color{};
        qreal radius = defaultRadius; // the full width and height
    };

    explicit CircularIcon(Payload payload, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Payload m_payload;
};

} // namespace kairu
