#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>

namespace kairu {

// A rectangle in one named colour, resolved when painted so it follows the appearance: a background, a line.
class ColorFill : public QWidget
{
    Q_OBJECT

public:
    explicit ColorFill(ui::NamedColor color, QWidget* parent = nullptr);

    const ui::NamedColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::NamedColor m_color;
};

} // namespace kairu
