#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>

namespace kairu {

// A disc filled with the colour and a white symbol sized like text of 40 % of the disc.
class SolidCircularIcon : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal symbolFraction = 0.4;

    struct Payload
    {
        QString systemName{};
        ui::NamedColor color{};
        qreal radius = 0; // the full width and height
    };

    explicit SolidCircularIcon(Payload payload, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Payload m_payload;
};

} // namespace kairu
