#pragma once

#include "platform/ui/TextStyle.h"

#include <QWidget>

namespace kairu {

// A symbol of the kit's table, sized and tinted like MaybeSystemImage, turned about its centre (a chevron
// that points up when its panel is closed).
class TurningSymbol : public QWidget
{
    Q_OBJECT

public:
    TurningSymbol(QString name, ui::TextStyle style, QWidget* parent = nullptr);

    // Clockwise, in radians.
    double turn() const { return m_turn; }
    void setTurn(double radians);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    ui::TextStyle m_style;
    double m_turn = 0;
};

} // namespace kairu
