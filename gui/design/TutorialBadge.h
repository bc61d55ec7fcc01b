#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <functional>

namespace kairu {

// Where the badge of a pending tip goes: its frame (the "?" padded by 8 on every edge) starts at the
// control's right edge, 8 above its top, so it sits beside the top-right corner and never covers the
// control's label or the place it is clicked; the disc is the largest circle centred in the frame. In the
// coordinates of `content`.
struct TutorialBadgeGeometry
{
    QRectF frame;
    QRectF disc;
    friend bool operator==(const TutorialBadgeGeometry&, const TutorialBadgeGeometry&) = default;
};
TutorialBadgeGeometry tutorialBadgeGeometry(const QRectF& content, QSizeF textSize);

// The places a badge of `size` may take around `beside`, in the order they are tried: beside its top-right
// corner (the usual place), outside that corner, above its right end, then the same on the left, then beside
// and outside the two lower corners. None of them overlaps `beside`.
QList<QRect> tutorialBadgePlaces(const QRect& beside, QSize size);
// The first of those places that lies inside `bounds` and over none of `taken` (the hit areas of the
// controls around); when every one is taken, the first inside `bounds`; when none is inside, the usual place.
QRect tutorialBadgePlace(const QRect& beside, QSize size, const QList<QRect>& taken, const QRect& bounds);

// The round "?" that marks a control whose tip the user has not read yet: bold monospaced, white on black in
// either appearance. A click anywhere on it calls `onClick`.
class TutorialBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal padding = 8;
    static constexpr qreal overhang = 8;

    explicit TutorialBadge(std::function<void()> onClick, QWidget* parent = nullptr);

    // The size of the "?" in the badge's font.
    static QSizeF textSize();
    // The badge's whole-pixel frame at the corner of `content`, in the same coordinates.
    static QRect frameFor(const QRect& content);
    // The whole-pixel size of that frame.
    static QSize frameSize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

} // namespace kairu
