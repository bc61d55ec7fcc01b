#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>
#include <functional>

namespace kairu {

// One colour of the category editor's palette: a disc of the colour under a 15 % white layer, with a white
// dot of half its size while it is the chosen colour. The whole square takes the click.
class ColorSwatchView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double whiteLayer = 0.15;

    static qreal diameter();

    ColorSwatchView(ui::NamedColor fill, std::function<void()> onChoose, QWidget* parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ui::NamedColor m_fill;
    std::function<void()> m_onChoose;
    bool m_marked = false;
};

} // namespace kairu
