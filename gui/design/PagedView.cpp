#include "gui/design/PagedView.h"

#include "app/analytics/types/PagePosition.h"
#include "gui/design/Animations.h"
#include "platform/time/Clock.h"
#include "platform/ui/Animator.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace kairu {

namespace {

// Position moves and key changes of one turn of the event loop are applied together, so a prepend that
// shifts the position first and hands over the keys after it never shows the pages in between.
const QEvent::Type syncEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

// Over the pages while a slide shows their pictures, each painted where its page stands: the pages beneath
// are not painted at all, as the pictures fill the whole view between them. Being opaque says so only outside
// a layer, which takes the promise away: the pages beneath stop their updates meanwhile.
class PagedView::Cover final : public QWidget
{
public:
    explicit Cover(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // A press reaches the page beneath, at the place its picture shows it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    bool has(const QWidget* page) const
    {
        return std::any_of(m_pictures.cbegin(), m_pictures.cend(),
                           [page](const Picture& picture) { return picture.page == page; });
    }

    void take(QWidget* page)
    {
        // Laid out first, as it would be before it painted on screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const qreal ratio = page->devicePixelRatio();
        QPixmap pixmap = spareOf(pixelSize(page->size(), ratio), ratio);
        // As QWidget::grab() paints it: pages that paint all of their area leave nothing of the fill.
        pixmap.fill(Qt::transparent);
        page->render(&pixmap, QPoint(), QRegion(page->rect()),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        m_pictures.push_back({page, std::move(pixmap)});
        page->setUpdatesEnabled(false);
    }

    // Lets go of the pictures of pages that are gone.
    void keepOnly(const QList<Page>& pages)
    {
        const auto gone =
            std::stable_partition(m_pictures.begin(), m_pictures.end(), [&pages](const Picture& p) {
                return std::any_of(pages.cbegin(), pages.cend(),
                                   [&p](const Page& page) { return page.widget == p.page; });
            });
        for (auto picture = gone; picture != m_pictures.end(); ++picture)
            keepSpare(std::move(picture->pixmap));
        m_pictures.erase(gone, m_pictures.end());
    }

    void clear()
    {
        for (Picture& picture : m_pictures) {
            if (picture.page)
                picture.page->setUpdatesEnabled(true);
            keepSpare(std::move(picture.pixmap));
        }
        m_pictures.clear();
    }

    // Readies one more picture for the next slide at `size` and `ratio`, its memory touched now: a slide that
    // made it new would wait for the system to hand over every page of it, which on some machines takes
    // longer than painting it. Whether another is missing.
    bool prepare(const QSize& size, qreal ratio)
    {
        const QSize pixels = pixelSize(size, ratio);
        std::erase_if(m_spare, [&](const QPixmap& spare) { return !fits(spare, pixels, ratio); });
        if (m_spare.size() < keptSpares) {
            QPixmap spare(pixels);
            spare.setDevicePixelRatio(ratio);
            spare.fill(Qt::transparent);
            m_spare.push_back(std::move(spare));
        }
        return m_spare.size() < keptSpares;
    }

    // Whether fewer pictures than a slide needs are ready at `size` and `ratio`.
    bool lacksSpares(const QSize& size, qreal ratio) const
    {
        const QSize pixels = pixelSize(size, ratio);
        return std::size_t(std::count_if(m_spare.cbegin(), m_spare.cend(), [&](const QPixmap& spare) {
                   return fits(spare, pixels, ratio);
               })) < keptSpares;
    }

    void dropSpares() { m_spare.clear(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const Picture& picture : m_pictures)
            if (picture.page)
                painter.drawPixmap(picture.page->pos(), picture.pixmap);
    }

private:
    struct Picture
    {
        QPointer<QWidget> page;
        QPixmap pixmap;
    };

    // A slide shows two pages at most.
    static constexpr std::size_t keptSpares = 2;

    static QSize pixelSize(const QSize& size, qreal ratio) { return (QSizeF(size) * ratio).toSize(); }
    static bool fits(const QPixmap& pixmap, const QSize& pixels, qreal ratio)
    {
        return pixmap.size() == pixels && pixmap.devicePixelRatio() == ratio;
    }

    QPixmap spareOf(const QSize& pixels, qreal ratio)
    {
        const auto spare = std::find_if(m_spare.begin(), m_spare.end(),
                                        [&](const QPixmap& kept) { return fits(kept, pixels, ratio); });
        if (spare == m_spare.end()) {
            QPixmap made(pixels);
            made.setDevicePixelRatio(ratio);
            return made;
        }
        QPixmap taken = std::move(*spare);
        m_spare.erase(spare);
        return taken;
    }

    void keepSpare(QPixmap pixmap)
    {
        if (!pixmap.isNull() && m_spare.size() < keptSpares)
            m_spare.push_back(std::move(pixmap));
    }

    std::vector<Picture> m_pictures;
    std::vector<QPixmap> m_spare;
};

int pageAfterDrag(int startIndex, int pageCount, qreal travel, qreal width, qreal speed)
{
    const bool pastFraction = std::abs(travel) > width * PagedView::turnFraction;
    const bool flicked =
        travel != 0 && std::abs(speed) >= PagedView::flickSpeed && (speed < 0) == (travel < 0);
    if (!pastFraction && !flicked)
        return startIndex;
    // Content dragged left brings the next page.
    return std::clamp(startIndex + (travel < 0 ? 1 : -1), 0, std::max(0, pageCount - 1));
}

PagedView::PagedView(ui::Animator& animator, PagePosition& position, PageFactory factory, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_position(position), m_factory(std::move(factory)),
      m_index(position.index()), m_offset(position.index())
{
    setFocusPolicy(Qt::NoFocus);
    connect(&m_position, &PagePosition::changed, this, &PagedView::positionChanged);
}

PagedView::~PagedView() = default;

bool PagedView::isShowingPictures() const
{
    return m_cover && m_cover->isVisible();
}

void PagedView::setKeys(const QVariantList& keys)
{
    m_nextKeys = keys;
    // The first pages come at once: there is nothing on screen yet to keep in place.
    if (m_keys.isEmpty())
        sync();
    else
        requestSync();
}

void PagedView::setDragEnabled(bool enabled)
{
    m_dragEnabled = enabled;
    if (!enabled && m_drag.dragging) {
        m_drag = {};
        slideTo(m_index, true, true);
    }
    m_drag.tracking = false;
}

QList<QWidget*> PagedView::pageWidgets() const
{
    QList<std::pair<qsizetype, QWidget*>> byIndex;
    for (const Page& page : m_pages)
        byIndex.append({m_keys.indexOf(page.key), page.widget});
    std::sort(byIndex.begin(), byIndex.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> widgets;
    for (const auto& [index, widget] : byIndex)
        widgets.append(widget);
    return widgets;
}

QWidget* PagedView::pageWidget(const QVariant& key) const
{
    for (const Page& page : m_pages)
        if (page.key == key)
            return page.widget;
    return nullptr;
}

void PagedView::positionChanged(bool animated)
{
    if (m_ownMove)
        return;
    m_positionMovedAnimated = m_positionMovedAnimated || animated;
    requestSync();
}

void PagedView::requestSync()
{
    if (m_syncPosted)
        return;
    m_syncPosted = true;
    QCoreApplication::postEvent(this, new QEvent(syncEvent));
}

bool PagedView::event(QEvent* event)
{
    if (event->type() == syncEvent) {
        sync();
        return true;
    }
    return QWidget::event(event);
}

void PagedView::sync()
{
    m_syncPosted = false;
    if (m_nextKeys) {
        QVariantList next = std::move(*m_nextKeys);
        m_nextKeys.reset();
        // The page on show keeps its place on screen wherever it now stands in the row.
        if (m_index >= 0 && m_index < m_keys.size()) {
            const qsizetype at = next.indexOf(m_keys[m_index]);
            if (at >= 0)
                moveBy(qreal(at - m_index));
        }
        m_keys = std::move(next);
    }
    const bool animated = m_positionMovedAnimated;
    m_positionMovedAnimated = false;
    const int last = std::max(0, int(m_keys.size()) - 1);
    const int target = std::clamp(m_position.index(), 0, last);
    if (target != m_index)
        slideTo(target, animated, false);
    else
        layoutPages();
}

void PagedView::moveBy(qreal pages)
{
    m_index += int(pages);
    m_slideFrom += pages;
    m_slideTo += pages;
    m_drag.startOffset += pages;
    m_drag.startIndex += int(pages);
    m_offset += pages;
}

void PagedView::slideTo(int index, bool animated, bool spring)
{
    m_index = index;
    const ui::Anim curve = spring ? quickSpring() : ui::Anim::default_();
    // A spring may overshoot past the last page, where no picture would fill the view.
    if (animated && m_slidesFromPictures && !spring && m_animator.animates(curve)) {
        // The pages changed with the move that started this slide: their pictures are taken again.
        if (m_cover)
            m_cover->clear();
        m_covering = true;
    } else {
        uncover();
    }
    if (!animated) {
        m_slide = {};
        setOffset(index);
        return;
    }
    m_slideFrom = m_offset;
    m_slideTo = index;
    m_slide = m_animator.start(
        curve,
        [this](double progress) {
            setOffset(progress == 1 ? m_slideTo : m_slideFrom + (m_slideTo - m_slideFrom) * progress);
        },
        [this] {
            m_slide = {};
            uncover();
        });
}

void PagedView::coverPages()
{
    if (!isVisible())
        return;
    if (!m_cover)
        makeCover();
    m_cover->keepOnly(m_pages);
    for (const Page& page : std::as_const(m_pages))
        if (page.widget->geometry().intersects(rect()) && !m_cover->has(page.widget))
            m_cover->take(page.widget);
    m_cover->setGeometry(rect());
    m_cover->raise();
    m_cover->show();
    m_cover->update();
}

void PagedView::uncover()
{
    m_covering = false;
    if (!m_cover)
        return;
    m_cover->hide();
    m_cover->clear();
}

void PagedView::setOffset(qreal offset)
{
    m_offset = offset;
    layoutPages();
}

void PagedView::layoutPages()
{
    const int count = int(m_keys.size());
    std::set<int> wanted;
    for (int index : {m_index - 1, m_index, m_index + 1, int(std::floor(m_offset)), int(std::ceil(m_offset))})
        if (index >= 0 && index < count)
            wanted.insert(index);

    QList<Page> kept;
    for (const Page& page : std::as_const(m_pages)) {
        const qsizetype index = m_keys.indexOf(page.key);
        if (index >= 0 && wanted.count(int(index))) {
            kept.append(page);
            continue;
        }
        // Later: the press that turned the page may still be on its way through it.
        page.widget->hide();
        page.widget->deleteLater();
    }
    m_pages = kept;

    for (int index : wanted) {
        QWidget* widget = pageWidget(m_keys[index]);
        if (!widget) {
            widget = m_factory(m_keys[index]);
            widget->setParent(this);
            watch(widget);
            m_pages.append({m_keys[index], widget});
        }
        const int x = int(std::lround((index - m_offset) * width()));
        widget->setGeometry(x, 0, width(), height());
        widget->show();
    }
    if (m_covering)
        coverPages();
}

void PagedView::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void PagedView::resizeEvent(QResizeEvent*)
{
    // Pictures of the old size would not fill the view.
    if (m_cover)
        m_cover->clear();
    layoutPages();
    requestPictureMemory();
}

void PagedView::showEvent(QShowEvent*)
{
    // A window shown under a resting pointer sends no enter event.
    if (underMouse())
        m_picturesWanted = true;
    requestPictureMemory();
}

void PagedView::hideEvent(QHideEvent*)
{
    m_picturesWanted = false;
    if (m_cover)
        m_cover->dropSpares();
}

void PagedView::enterEvent(QEnterEvent*)
{
    // The memory waits for a user who may slide: a view that only shows costs none of it.
    m_picturesWanted = true;
    requestPictureMemory();
}

bool PagedView::hasPictureMemory() const
{
    return m_cover && !m_cover->lacksSpares(size(), devicePixelRatio());
}

void PagedView::requestPictureMemory()
{
    if (!m_slidesFromPictures || !isVisible() || !m_picturesWanted || m_picturesRequested)
        return;
    m_picturesRequested = true;
    // A turn later: the window shows first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_picturesRequested = false;
            if (!isVisible())
                return;
            if (!m_cover)
                makeCover();
            // One picture a turn, each a few milliseconds of filling.
            if (m_cover->prepare(size(), devicePixelRatio()))
                requestPictureMemory();
        },
        Qt::QueuedConnection);
}

void PagedView::makeCover()
{
    m_cover = new Cover(this);
    m_cover->hide();
}

bool PagedView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildPolished: {
        // A child made after the page was built: watched in front of its own filters, as the others are.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget*>(child));
        return false;
    }
    case QEvent::MouseButtonPress:
        return press(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return release(static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

void PagedView::mousePressEvent(QMouseEvent* event)
{
    press(nullptr, event);
    event->setAccepted(event->button() == Qt::LeftButton);
}

void PagedView::mouseMoveEvent(QMouseEvent* event)
{
    move(event);
}

void PagedView::mouseReleaseEvent(QMouseEvent* event)
{
    release(event);
}

bool PagedView::press(QWidget* target, QMouseEvent* event)
{
    if (m_cancelling || !m_dragEnabled || event->button() != Qt::LeftButton || m_keys.isEmpty())
        return false;
    // The same press passed on to a parent is not a new gesture.
    if (m_drag.tracking && m_drag.pressTimestamp == qint64(event->timestamp()) &&
        m_drag.pressedAt == event->globalPosition())
        return false;
    m_drag = {};
    m_drag.tracking = true;
    m_drag.target = target;
    m_drag.pressedAt = event->globalPosition();
    m_drag.pressTimestamp = qint64(event->timestamp());
    m_drag.samples.append({m_animator.clock().nowMSecsSinceEpoch(), event->globalPosition().x()});
    return false;
}

bool PagedView::move(QMouseEvent* event)
{
    if (m_cancelling || !m_drag.tracking)
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_drag = {};
        return false;
    }
    const QPointF travel = event->globalPosition() - m_drag.pressedAt;
    if (!m_drag.dragging) {
        if (std::abs(travel.y()) > dragStartDistance && std::abs(travel.y()) >= std::abs(travel.x())) {
            // Up or down: the content's gesture, not ours.
            m_drag = {};
            return false;
        }
        if (std::abs(travel.x()) <= dragStartDistance || std::abs(travel.x()) <= std::abs(travel.y()))
            return false;
        m_drag.dragging = true;
        m_drag.startIndex = m_index;
        m_slide = {};
        uncover();
        m_drag.startOffset = m_offset;
        cancelTargetPress();
    }
    const qint64 now = m_animator.clock().nowMSecsSinceEpoch();
    m_drag.samples.append({now, event->globalPosition().x()});
    while (m_drag.samples.size() > 2 && m_drag.samples[1].ms < now - flickWindowMs)
        m_drag.samples.removeFirst();
    const qreal last = std::max(0, int(m_keys.size()) - 1);
    const qreal pageWidth = std::max(1, width());
    setOffset(std::clamp(m_drag.startOffset - travel.x() / pageWidth, 0.0, last));
    return true;
}

bool PagedView::release(QMouseEvent* event)
{
    if (m_cancelling || !m_drag.tracking || event->button() != Qt::LeftButton)
        return false;
    const Drag drag = m_drag;
    m_drag = {};
    if (!drag.dragging)
        return false;
    const qreal travel = event->globalPosition().x() - drag.pressedAt.x();
    const qreal speed = [&] {
        const qint64 now = m_animator.clock().nowMSecsSinceEpoch();
        const Sample& from = drag.samples.first();
        return (event->globalPosition().x() - from.x) * 1000 / qreal(std::max<qint64>(1, now - from.ms));
    }();
    const int target = pageAfterDrag(drag.startIndex, int(m_keys.size()), travel, width(), speed);
    slideTo(target, true, true);
    if (target != drag.startIndex)
        turnByUser(target);
    return true;
}

void PagedView::cancelTargetPress()
{
    QWidget* target = m_drag.target;
    if (!target)
        return;
    // A release far outside the content: it lets go of its press without clicking, as a button does when
    // the pointer leaves it.
    const QPointF away(-1e6, -1e6);
    QMouseEvent cancel(QEvent::MouseButtonRelease, away, target->mapToGlobal(away), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    m_cancelling = true;
    QCoreApplication::sendEvent(target, &cancel);
    m_cancelling = false;
}

void PagedView::turnByUser(int index)
{
    m_ownMove = true;
    m_position.jump(index, false);
    m_ownMove = false;
    Q_EMIT pageChanged(index);
}

void PagedView::wheelEvent(QWheelEvent* event)
{
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) : event->pixelDelta();
    const bool phased = event->phase() != Qt::NoScrollPhase;
    if (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd) {
        m_scrollTravel = 0;
        m_scrollTurned = false;
    }
    if (!m_dragEnabled || m_keys.isEmpty() || std::abs(delta.x()) <= std::abs(delta.y())) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->phase() == Qt::ScrollMomentum || m_scrollTurned)
        return;
    m_scrollTravel += delta.x();
    if (std::abs(m_scrollTravel) < (phased ? scrollTurnDistance : qreal(wheelNotch)))
        return;
    // Content moving left brings the next page.
    const int target =
        std::clamp(m_index + (m_scrollTravel < 0 ? 1 : -1), 0, std::max(0, int(m_keys.size()) - 1));
    m_scrollTravel = 0;
    m_scrollTurned = phased;
    if (target == m_index)
        return;
    slideTo(target, true, true);
    turnByUser(target);
}

} // namespace kairu
