#pragma once

#include <QWidget>

namespace kairu {

// Pins its content to the bottom-left or bottom-right corner of the space it is given, 24 points in from
// that side and from the bottom.
class PositionViewOn : public QWidget
{
    Q_OBJECT

public:
    enum class Position { leftBottom, rightBottom };
    static constexpr int inset = 24;

    PositionViewOn(Position position, QWidget* content, QWidget* parent = nullptr);

    Position position() const { return m_position; }
    QWidget* content() const { return m_content; }

private:
    Position m_position;
    QWidget* m_content;
};

} // namespace kairu
