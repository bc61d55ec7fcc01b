#pragma once

#include "platform/ui/Animated.h"

#include <QRectF>
#include <QWidget>
#include <functional>

namespace kairu {

namespace ui {
class Animator;
}

// Where the parts of a dropdown row go in a `box`: the highlight across the full width, 28 points high and
// centred, and the label of `label` size in its middle.
struct ListItemDropdownGeometry
{
    QRectF highlight;
    QRectF label;
    QRectF hitArea; // the whole row, also where it is transparent
};
ListItemDropdownGeometry listItemDropdownGeometry(const QSizeF& box, const QSizeF& label);

// A full-width row with one centred label that lights up under the pointer (fading over 0.15 s unless the
// user turned animation off) and runs its action when clicked, shrinking a little while pressed. The
// analytics date menu lists its preset ranges with it.
class ListItemDropdown : public QWidget
{
    Q_OBJECT

public:
    // `hovered`: the row is made under the pointer.
    ListItemDropdown(ui::Animator& animator, const QString& labelKey, std::function<void()> action,
                     bool hovered = false, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    // How strongly the highlight shows, 0 to 1.
    double highlightOpacity() const { return m_highlight.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    ListItemDropdownGeometry parts() const;

    ui::Animator& m_animator;
    QString m_label;
    bool m_hovered;
    ui::Animated<double> m_highlight;
};

} // namespace kairu
