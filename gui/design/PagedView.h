#pragma once

#include "platform/time/Scheduler.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class PagePosition;

namespace ui {
class Animator;
}

// The page a drag that began on page `startIndex` of `pageCount` settles on: the next or the previous one
// when it ran past `turnFraction` of `width` or ended in a flick (`speed` in points per second, the same way
// as `travel`), else where it began. Never past either end.
int pageAfterDrag(int startIndex, int pageCount, qreal travel, qreal width, qreal speed);

// Full-width pages in a row, one on show at a time, each named by a key. It follows its position: moved by
// code it slides there with the default curve, or jumps when the move says so; when pages are inserted in
// front and the position shifted with them, the page on show stays put. Only the page on show and its two
// neighbours exist as widgets (and, while turning, the one coming in); a page that leaves is released.
//
// The user turns pages by dragging sideways (the page follows the pointer, then springs to the nearer page,
// or to the next one when dragged past a quarter of the width or flicked) or by one horizontal scroll. A drag
// that starts on a page's content takes the gesture from it once it runs more than 10 points sideways, and
// cancels the content's press; a click still reaches the content. Only these turns are announced: moves made
// through the position belong to whoever made them. Never takes keyboard focus.
class PagedView : public QWidget
{
    Q_OBJECT

public:
    // Builds the page of `key`; the view owns it from then on.
    using PageFactory = std::function<QWidget*(const QVariant& key)>;

    static constexpr qreal dragStartDistance = 10;
    static constexpr qreal turnFraction = 0.25;
    // Points per second over the last moments of a drag that turn the page whatever the distance.
    static constexpr qreal flickSpeed = 400;
    static constexpr qint64 flickWindowMs = 100;
    // A touchpad swipe turns once it has moved this far; a wheel turns once per notch.
    static constexpr qreal scrollTurnDistance = 30;
    static constexpr int wheelNotch = 120;

    PagedView(ui::Animator& animator, PagePosition& position, PageFactory factory, QWidget* parent = nullptr);
    ~PagedView() override;

    // The pages in order; applied with the position's moves of the same turn of the event loop.
    void setKeys(const QVariantList& keys);
    QVariantList keys() const { return m_nextKeys.value_or(m_keys); }

    // While a slide made through the position runs, the pages on show are painted from pictures taken as it
    // begins (or as each comes in) rather than repainted each frame, for pages too costly to paint at the
    // frame rate. What changes on a page meanwhile shows once the slide ends. The pages must paint all of
    // their area: nothing is painted beneath the pictures.
    void setSlidesFromPictures(bool on) { m_slidesFromPictures = on; }
    // Whether the pages on show are pictures now.
    bool isShowingPictures() const;
    // Whether the memory of the next slide's pictures is ready: readied once the pointer first comes over the
    // view while it shows (a slide before that makes its pictures new), let go when the view hides.
    bool hasPictureMemory() const;

    bool isDragEnabled() const { return m_dragEnabled; }
    void setDragEnabled(bool enabled);
    bool isDragging() const { return m_drag.dragging; }

    // Where the row stands, in pages from the first: a whole number at rest.
    qreal offset() const { return m_offset; }
    // The page the row stands on or moves to.
    int currentIndex() const { return m_index; }
    // The pages that exist now, in key order, and the one of `key` if it exists.
    QList<QWidget*> pageWidgets() const;
    QWidget* pageWidget(const QVariant& key) const;

Q_SIGNALS:
    // The user turned to page `index`; the position is already there.
    void pageChanged(int index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Page
    {
        QVariant key;
        QWidget* widget = nullptr;
    };
    class Cover;
    struct Sample
    {
        qint64 ms = 0;
        qreal x = 0;
    };
    struct Drag
    {
        bool tracking = false;
        bool dragging = false;
        QPointer<QWidget> target; // the content that took the press; null when it was this view
        QPointF pressedAt;        // global
        qint64 pressTimestamp = 0;
        qreal startOffset = 0;
        int startIndex = 0;
        QList<Sample> samples;
    };

    void positionChanged(bool animated);
    void requestSync();
    void sync();
    void moveBy(qreal pages);
    void slideTo(int index, bool animated, bool spring);
    void setOffset(qreal offset);
    void layoutPages();
    void watch(QWidget* widget);
    // The pictures of the pages on show, taken where missing; the cover over the pages follows them.
    void coverPages();
    void uncover();
    void makeCover();
    // Readies the memory of the next slide's pictures a turn later, while the view shows and once the pointer
    // came over it.
    void requestPictureMemory();

    bool press(QWidget* target, QMouseEvent* event);
    bool move(QMouseEvent* event);
    bool release(QMouseEvent* event);
    void cancelTargetPress();
    qreal releaseSpeed(qint64 now, qreal x) const;
    void turnByUser(int index);

    ui::Animator& m_animator;
    PagePosition& m_position;
    PageFactory m_factory;
    QVariantList m_keys;
    std::optional<QVariantList> m_nextKeys;
    QList<Page> m_pages;
    bool m_dragEnabled = true;
    int m_index = 0;
    qreal m_offset = 0;
    // The slide under way: from and to in pages, shifted with the row when pages are inserted in front.
    qreal m_slideFrom = 0;
    qreal m_slideTo = 0;
    Cancellable m_slide;
    bool m_slidesFromPictures = false;
    bool m_covering = false;
    bool m_picturesRequested = false; // a preparation is on its way
    bool m_picturesWanted = false;    // the pointer came over the view since it showed
    // Over the pages while a slide shows their pictures; made on first use.
    Cover* m_cover = nullptr;
    bool m_positionMovedAnimated = false;
    bool m_syncPosted = false;
    bool m_ownMove = false;
    bool m_cancelling = false;
    Drag m_drag;
    qreal m_scrollTravel = 0;
    bool m_scrollTurned = false;
};

} // namespace kairu
