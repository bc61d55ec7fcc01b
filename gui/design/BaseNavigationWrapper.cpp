#include "gui/design/BaseNavigationWrapper.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

QSizeF clamped(const QSizeF& preferred, const QSizeF& offered)
{
    return {std::clamp(preferred.width(), 0.0, std::max(0.0, offered.width())),
            std::clamp(preferred.height(), 0.0, std::max(0.0, offered.height()))};
}

// A slot's widget placed in a box: along the box's leading edge, centred, or along its trailing edge, always
// centred vertically and never larger than the box.
QRectF placed(const QRectF& box, const QSizeF& preferred, Qt::Alignment horizontal)
{
    const QSizeF size = clamped(preferred, box.size());
    qreal x = box.left();
    if (horizontal & Qt::AlignHCenter)
        x = box.center().x() - size.width() / 2;
    else if (horizontal & Qt::AlignRight)
        x = box.right() - size.width();
    return {QPointF(x, box.center().y() - size.height() / 2), size};
}

} // namespace

BarGeometry barGeometry(BarNavigationWrapperVariant variant, qreal width, const QSizeF& leading,
                        const QSizeF& center, const QSizeF& trailing, bool hasView)
{
    BarGeometry g;
    if (variant == BarNavigationWrapperVariant::flexible) {
        if (!hasView)
            return g;
        g.height = barHeight;
        const QRectF inner(barSidePadding, 0, std::max(0.0, width - 2 * barSidePadding), barHeight);
        g.centerColumn = inner;
        g.center = placed(inner, center, Qt::AlignHCenter);
        g.leading = placed(inner, leading, Qt::AlignLeft);
        g.trailing = placed(inner, trailing, Qt::AlignRight);
        return g;
    }
    // The centre column is half of the whole bar; the side columns share the rest equally, so the centre
    // stays at the bar's centre whatever the sides hold.
    g.height = barHeight;
    const qreal centerWidth = 0.5 * width;
    const qreal sideWidth = std::max(0.0, (width - 2 * barSidePadding - centerWidth - 2 * barSpacing) / 2);
    const QRectF leadingColumn(barSidePadding, 0, sideWidth, barHeight);
    g.centerColumn = QRectF((width - centerWidth) / 2, 0, centerWidth, barHeight);
    const QRectF trailingColumn(width - barSidePadding - sideWidth, 0, sideWidth, barHeight);
    g.leading = placed(leadingColumn, leading, Qt::AlignLeft);
    g.center = placed(g.centerColumn, center, Qt::AlignHCenter);
    g.trailing = placed(trailingColumn, trailing, Qt::AlignRight);
    return g;
}

namespace {

// One bar: its slots' widgets are its children, placed by barGeometry.
class NavigationBar final : public QWidget
{
public:
    NavigationBar(BarNavigationWrapperVariant variant, BarSlots slots, QWidget* parent)
        : QWidget(parent), m_variant(variant), m_slots(slots)
    {
        // The sides are drawn in front of a wide centre.
        for (QWidget* slot : {m_slots.center, m_slots.leading, m_slots.trailing})
            if (slot) {
                slot->setParent(this);
                slot->installEventFilter(this);
            }
        for (QWidget* side : {m_slots.leading, m_slots.trailing})
            if (side)
                side->raise();
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    BarGeometry geometryFor(qreal width) const
    {
        return barGeometry(m_variant, width, preferred(m_slots.leading), preferred(m_slots.center),
                           preferred(m_slots.trailing), m_slots.hasView());
    }

    QSize sizeHint() const override
    {
        const qreal sides = preferred(m_slots.leading).width() + preferred(m_slots.trailing).width();
        const qreal center = preferred(m_slots.center).width();
        const qreal width = m_variant == BarNavigationWrapperVariant::strict
                                ? std::max(2 * center, 2 * barSidePadding + 2 * barSpacing + 2 * sides)
                                : 2 * barSidePadding + std::max(center, sides);
        return QSize(int(std::ceil(width)), int(geometryFor(width).height));
    }

    void place()
    {
        const BarGeometry g = geometryFor(width());
        const auto put = [](QWidget* slot, const QRectF& frame) {
            if (slot)
                slot->setGeometry(frame.toRect());
        };
        put(m_slots.leading, g.leading);
        put(m_slots.center, g.center);
        put(m_slots.trailing, g.trailing);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    // A slot without a layout of its own (a title whose text changed) asks its parent, the bar.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return QWidget::event(event);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return false;
    }

private:
    static QSizeF preferred(const QWidget* slot) { return slot ? QSizeF(slot->sizeHint()) : QSizeF(); }

    BarNavigationWrapperVariant m_variant;
    BarSlots m_slots;
};

} // namespace

BaseNavigationWrapper::BaseNavigationWrapper(Props props, QWidget* parent)
    : QWidget(parent), m_topBar(new NavigationBar(props.topBarVariant, props.top, this)),
      m_bottomBar(new NavigationBar(props.bottomBarVariant, props.bottom, this)),
      m_background(props.background), m_content(props.content)
{
    Q_ASSERT(m_content);
    if (m_background) {
        m_background->setParent(this);
        m_background->lower();
    }
    m_content->setParent(this);
    m_content->installEventFilter(this);
}

QSize BaseNavigationWrapper::sizeHint() const
{
    const QSize top = m_topBar->sizeHint();
    const QSize bottom = m_bottomBar->sizeHint();
    const QSize content = m_content->sizeHint();
    return QSize(std::max({top.width(), bottom.width(), content.width()}),
                 top.height() + content.height() + bottom.height());
}

void BaseNavigationWrapper::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

bool BaseNavigationWrapper::eventFilter(QObject*, QEvent* event)
{
    // The content changed its preferred size.
    if (event->type() == QEvent::LayoutRequest) {
        layoutChildren();
        updateGeometry();
    }
    return false;
}

void BaseNavigationWrapper::layoutChildren()
{
    const int topHeight = m_topBar->sizeHint().height();
    const int bottomHeight = m_bottomBar->sizeHint().height();
    m_topBar->setGeometry(0, 0, width(), topHeight);
    m_bottomBar->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    if (m_background)
        m_background->setGeometry(rect());

    // The content takes the whole width; between the bars it is centred at its own height, or fills the room
    // when it grows vertically (a scroll view).
    const QRect middle(0, topHeight, width(), std::max(0, height() - topHeight - bottomHeight));
    int contentHeight = middle.height();
    if (!(m_content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)) {
        const int preferred = m_content->hasHeightForWidth() ? m_content->heightForWidth(width())
                                                             : m_content->sizeHint().height();
        contentHeight = std::min(preferred, middle.height());
    }
    m_content->setGeometry(0, middle.top() + (middle.height() - contentHeight) / 2, width(), contentHeight);
}

} // namespace kairu
