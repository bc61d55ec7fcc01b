#pragma once

#include <QWidget>

namespace kairu {

// The panel a row or column of menu entries sits in: the highlight colour, corners rounded to 6 points, and
// three soft black shadows around it (a tight edge, a near and a far glow) that reach past its edges.
class MenuItemGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 6;
    struct ShadowSpec
    {
        double opacity;
        double radius;
    };
    // In the order they are laid down.
    static constexpr ShadowSpec shadows[] = {{0.2, 0.5}, {0.1, 10}, {0.15, 20}};

    // Takes `content` into a layout without margins.
    explicit MenuItemGroup(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};

} // namespace kairu
