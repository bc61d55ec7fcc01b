/*
 * Works out where a round "?" goes beside a control, paints it and turns clicks into a callback.
 * The frame is the measured mark plus padding; rectangles of that size are laid around the control
 * and tried in order against the bounds and the areas already taken. Measuring and painting share
 * one font, so the mark fits its frame. The widget never places itself: its caller sets the
 * geometry.
 */
#include "gui/design/TutorialBadge.h"

#include "app/design/Constant.h"
#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kairu {

namespace {

const QString kMark = QStringLiteral("?");

QFont badgeFont()
{
    return ui::Fonts::font(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::bold, ui::FontDesign::monospaced);
}

QRectF discIn(const QRectF& frame)
{
    // The shorter side limits the circle: a frame of 24 by 34 gets a disc of 24, with 5 free above
    // and below.
    const qreal side = std::min(frame.width(), frame.height());
    QRectF disc(0, 0, side, side);
    disc.moveCenter(frame.center());
    return disc;
}

} // namespace

TutorialBadgeGeometry tutorialBadgeGeometry(const QRectF& content, QSizeF textSize)
{
    const QSizeF size(textSize.width() + 2 * TutorialBadge::padding,
                      textSize.height() + 2 * TutorialBadge::padding);
    QRectF frame(QPointF(0, 0), size);
    // Beside the control, never over it: a badge on the control hid its label and took its clicks.
    frame.moveTopLeft(content.topRight() + QPointF(0, -TutorialBadge::overhang));
    return {frame, discIn(frame)};
}

QList<QRect> tutorialBadgePlaces(const QRect& beside, QSize size)
{
    const int left = beside.x() - size.width();
    // Not QRect::right(), which is one pixel less: a control at x 10, 50 wide, ends at 60, where
    // the badge starts without overlapping it.
    const int right = beside.x() + beside.width();
    const int overhang = int(TutorialBadge::overhang);
    const int top = beside.y() - overhang;
    const int above = beside.y() - size.height();
    // Puts the badge's bottom edge 8 below the control's: with y 100, height 20 and a badge 30
    // high, the top is 100 + 20 + 8 - 30 = 98.
    const int lowBeside = beside.y() + beside.height() + overhang - size.height();
    const int below = beside.y() + beside.height();
    // The usual place must stay first: frameFor and the fallback of tutorialBadgePlace both take
    // the first entry.
    QList<QRect> places;
    for (const QPoint& at :
         {QPoint(right, top), QPoint(right, above), QPoint(right - size.width(), above), QPoint(left, top),
          QPoint(left, above), QPoint(beside.x(), above), QPoint(right, lowBeside), QPoint(right, below),
          QPoint(left, lowBeside), QPoint(left, below)})
        places << QRect(at, size);
    return places;
}

QRect tutorialBadgePlace(const QRect& beside, QSize size, const QList<QRect>& taken, const QRect& bounds)
{
    const QList<QRect> places = tutorialBadgePlaces(beside, size);
    std::optional<QRect> firstInside;
    for (const QRect& place : places) {
        if (!bounds.contains(place))
            continue;
        if (std::none_of(taken.begin(), taken.end(),
                         [&](const QRect& area) { return area.intersects(place); }))
            return place;
        if (!firstInside)
            firstInside = place;
    }
    return firstInside.value_or(places.first());
}

TutorialBadge::TutorialBadge(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), m_onClick(std::move(onClick))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

QSizeF TutorialBadge::textSize()
{
    const QFontMetricsF metrics(badgeFont());
    return {metrics.horizontalAdvance(kMark), metrics.height()};
}

QSize TutorialBadge::frameSize()
{
    // An empty content rectangle will do, since only the size of the frame is read.
    const QRectF frame = tutorialBadgeGeometry(QRectF(), textSize()).frame;
    return {int(std::ceil(frame.width())), int(std::ceil(frame.height()))};
}

QRect TutorialBadge::frameFor(const QRect& content)
{
    // Whole pixels, starting right where the control ends.
    return tutorialBadgePlaces(content, frameSize()).first();
}

void TutorialBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The widget is the frame.
    const QRectF disc = discIn(QRectF(rect()));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(disc);
    p.setPen(Qt::white);
    p.setFont(badgeFont());
    p.drawText(QRectF(rect()), Qt::AlignCenter, kMark);
}

void TutorialBadge::mousePressEvent(QMouseEvent* event)
{
    // Another button clears the flag, so a right press during a left one cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TutorialBadge::mouseReleaseEvent(QMouseEvent* event)
{
    // The pointer must still be inside at release, so dragging off the badge cancels the click.
    const bool clicked =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (clicked && m_onClick)
        m_onClick();
}

} // namespace kairu
