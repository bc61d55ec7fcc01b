#pragma once

#include "app/design/types/DisplayText.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// A green tick, 17 points square, and beside it a text that wraps onto as many lines as it needs; an empty
// text leaves the tick alone.
class Checkmark : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 17;
    static constexpr int spacing = 8;

    explicit Checkmark(const DisplayText& text, QWidget* parent = nullptr);

    ui::Text* text() const { return m_text; }
    // Where the tick is drawn.
    QRectF checkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Text* m_text;
};

} // namespace kairu
