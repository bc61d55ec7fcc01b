/*
 * Stacks sections vertically but keeps widgets only for those within one viewport height of the
 * visible part; the rest hold their place with an estimated or last measured height. Scrolling,
 * resizing, showing and layout requests all lead to refresh(), which builds, releases and measures
 * sections, corrects the scroll position and then calls place(). Widgets of sections not marked
 * `kept` are hidden and queued for piecemeal deletion when they leave, whereas kept ones are only
 * hidden and can be handed in again.
 */
#include "gui/design/LLazyVStack.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kairu {

LLazyVStack::LLazyVStack(QWidget* parent) : QWidget(parent)
{
    // The height is fixed because it is the sum of the section heights, set by setSections() and
    // refresh().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

LLazyVStack::~LLazyVStack() = default;

void LLazyVStack::setSections(QList<Section> sections)
{
    // Kept widgets in reach before and after stay on screen: only those the new sections leave out are
    // hidden.
    QList<QPointer<QWidget>> shown;
    for (State& state : m_sections) {
        // Taking kept widgets out of the old state, rather than releasing them, avoids a hide and
        // show when the new sections return the same ones.
        if (state.section.kept)
            shown << std::exchange(state.header, nullptr) << std::exchange(state.body, nullptr);
        else
            release(state);
    }
    m_sections.clear();
    for (Section& section : sections) {
        const qreal estimate = section.estimatedHeight;
        m_sections.append(State{std::move(section), estimate});
    }
    setFixedHeight(int(std::ceil(totalHeight())));
    refresh();
    // Must follow refresh(), which fills in the widgets now in use. If refresh() returned early
    // because the stack is hidden, nothing is placed and all the kept widgets are hidden.
    hideUnplaced(shown);
}

void LLazyVStack::hideUnplaced(const QList<QPointer<QWidget>>& shown)
{
    for (const QPointer<QWidget>& widget : shown) {
        if (!widget)
            continue;
        const bool placed =
            std::any_of(m_sections.cbegin(), m_sections.cend(), [&widget](const State& state) {
                return state.header == widget || state.body == widget;
            });
        if (!placed)
            widget->hide();
    }
}

QStringList LLazyVStack::builtKeys() const
{
    QStringList keys;
    for (const State& state : m_sections)
        if (state.body)
            keys.append(state.section.key);
    return keys;
}

// Null for an unknown key, for a section without a header and for one that is not built at
// present.
QWidget* LLazyVStack::headerOf(const QString& key) const
{
    for (const State& state : m_sections)
        if (state.section.key == key)
            return state.header;
    return nullptr;
}

QWidget* LLazyVStack::bodyOf(const QString& key) const
{
    for (const State& state : m_sections)
        if (state.section.key == key)
            return state.body;
    return nullptr;
}

// An index past the end gives the full height, which totalHeight() relies on.
qreal LLazyVStack::sectionTop(qsizetype index) const
{
    qreal y = 0;
    for (qsizetype i = 0; i < index && i < m_sections.size(); ++i)
        y += m_sections[i].height;
    return y;
}

qreal LLazyVStack::totalHeight() const
{
    return sectionTop(m_sections.size());
}

QSize LLazyVStack::sizeHint() const
{
    return QSize(width() > 0 ? width() : 200, int(std::ceil(totalHeight())));
}

// Released sections keep their last height, so the stack does not jump; refresh() builds again
// only those near the visible part.
void LLazyVStack::rebuild()
{
    for (State& state : m_sections)
        release(state);
    refresh();
}

void LLazyVStack::rebuildSection(const QString& key)
{
    for (State& state : m_sections) {
        // A section that is not built needs nothing, as its widgets are made afresh when it comes
        // near.
        if (state.section.key == key && state.body) {
            release(state);
            refresh();
            return;
        }
    }
}

bool LLazyVStack::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        attachToScrollArea();
        refresh();
        break;
    case QEvent::Resize:
        // refresh() changes the height itself, so only a new width has to be passed on to the
        // built widgets.
        if (static_cast<QResizeEvent*>(event)->oldSize().width() != width()) {
            for (State& state : m_sections) {
                if (!state.section.kept)
                    continue; // their owner rebuilds them for the new width
                if (state.body)
                    state.body->setFixedWidth(width());
                if (state.header)
                    state.header->setFixedWidth(width());
            }
        }
        if (!m_refreshing)
            refresh();
        break;
    case QEvent::LayoutRequest: // a built body's size changed
        if (!m_refreshing)
            refresh();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

QScrollArea* LLazyVStack::scrollArea() const
{
    return qobject_cast<QScrollArea*>(m_scrollArea.data());
}

void LLazyVStack::attachToScrollArea()
{
    // Walks up to the nearest enclosing scroll area; a stack moved to another parent may find a
    // different one or none.
    QScrollArea* area = nullptr;
    for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QScrollArea*>(w);
    if (area == m_scrollArea.data())
        return;
    // Without this the former area would go on triggering refreshes after the stack has moved.
    if (QScrollArea* old = scrollArea()) {
        old->verticalScrollBar()->disconnect(this);
        old->viewport()->removeEventFilter(this);
    }
    m_scrollArea = area;
    if (!area)
        return;
    // Followed through its scroll bar and its size, whoever moves them.
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(); });
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { refresh(); });
    area->viewport()->installEventFilter(this);
}

bool LLazyVStack::eventFilter(QObject* watched, QEvent* event)
{
    QScrollArea* area = scrollArea();
    if (area && watched == area->viewport() && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

QRectF LLazyVStack::visibleRect() const
{
    QScrollArea* area = scrollArea();
    if (!area)
        return QRectF(visibleRegion().boundingRect());
    QWidget* viewport = area->viewport();
    // The viewport's corner in the stack's own coordinates: with 300 pixels scrolled off above,
    // top() is 300, directly comparable to the section tops.
    const QPoint topLeft = mapFrom(viewport, QPoint(0, 0));
    return QRectF(topLeft, QSizeF(viewport->size()));
}

void LLazyVStack::build(State& state)
{
    const auto adopt = [this](QWidget* widget) {
        // A kept widget may be ours already: a new parent would hide it.
        if (widget->parentWidget() != this)
            widget->setParent(this);
        return widget;
    };
    state.body = adopt(state.section.body());
    if (state.section.header)
        state.header = adopt(state.section.header());
    // The width comes before measuring, since the height of wrapped text depends on it.
    state.body->setFixedWidth(width());
    if (state.header)
        state.header->setFixedWidth(width());
    state.height = measure(state);
    state.measured = true;
    state.body->show();
    if (state.header)
        state.header->show();
}

qreal LLazyVStack::measure(const State& state)
{
    return state.body->sizeHint().height() + (state.header ? state.header->sizeHint().height() : 0);
}

void LLazyVStack::release(State& state)
{
    for (QPointer<QWidget>* widget : {&state.header, &state.body}) {
        if (state.section.kept && *widget)
            (*widget)->hide();
        else
            retire(*widget);
        *widget = nullptr;
    }
}

void LLazyVStack::retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    // Parents come before their children here, and deletion takes the list from its end.
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    // Descendants are listed one by one so that deleteRetired() can spread a large tree over
    // several runs instead of deleting it in one go with its top widget.
    m_retired.reserve(m_retired.size() + inside.size() + 1);
    m_retired.append(widget);
    for (QWidget* child : inside)
        m_retired.append(child);
    if (!m_deletionQueued) {
        m_deletionQueued = true;
        m_work.add(this, TurnWork::Kind::cleaning, [this] { return deleteRetired(); });
    }
}

// Deletes at least one widget per run, even with no time left, so the queue always shrinks. The
// result says whether any remain; the flag holds the same answer, so retire() queues a new job
// only once this one is done.
bool LLazyVStack::deleteRetired()
{
    bool first = true;
    while (!m_retired.isEmpty() && (first || m_work.hasTime())) {
        delete m_retired.takeLast().data();
        first = false;
    }
    m_deletionQueued = !m_retired.isEmpty();
    return m_deletionQueued;
}

void LLazyVStack::refresh()
{
    // Nothing is built before the stack is on screen: until then nothing is near.
    if (m_refreshing || m_sections.isEmpty() || !isVisible())
        return;
    // Setting the height and the scroll bar below can lead straight back here. The flag turns
    // those calls away, and the call at the end makes the missed pass; it repeats until no height
    // above the anchor changes.
    m_refreshing = true;
    // What a scroll builds and releases now is taken from the next turn's work.
    QElapsedTimer spent;
    spent.start();
    const QRectF visible = visibleRect();
    const qreal reach = visible.height();
    const qreal top = visible.top() - reach;
    const qreal bottom = visible.bottom() + reach;
    // The topmost visible section stays where it is on screen when heights above it change.
    qsizetype anchor = -1;
    qreal y = 0;
    for (qsizetype i = 0; i < m_sections.size() && anchor < 0; ++i) {
        // The first section reaching below the visible top is the anchor; one that ends exactly
        // there counts as above it.
        if (y + m_sections[i].height > visible.top())
            anchor = i;
        y += m_sections[i].height;
    }
    qreal shift = 0;
    y = 0;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        State& state = m_sections[i];
        // With a viewport 600 high scrolled to 1000, the range is 400 to 2200: a section from 0 to
        // 300 is released, one from 2100 to 2900 is built.
        const bool near = y + state.height >= top && y <= bottom;
        if (near && !state.body) {
            // If a section above the anchor was estimated at 100 and measures 140, everything
            // below moves down 40, so `shift` gains 40 and the scroll bar follows by as much.
            const qreal before = state.height;
            build(state);
            if (anchor >= 0 && i < anchor)
                shift += state.height - before;
        } else if (!near && state.body) {
            release(state);
        } else if (state.body) {
            // A body that fills in over several turns is measured again as it grows.
            const qreal measured = measure(state);
            if (measured != state.height) {
                if (anchor >= 0 && i < anchor)
                    shift += measured - state.height;
                state.height = measured;
            }
        }
        y += state.height;
    }
    // Set before the scroll bar moves, because a bar limits its value to its range and the range
    // depends on this height.
    setFixedHeight(int(std::ceil(totalHeight())));
    if (shift != 0 && scrollArea()) {
        QScrollBar* bar = scrollArea()->verticalScrollBar();
        bar->setValue(bar->value() + int(std::round(shift)));
    }
    // Comes last, since pinned headers depend on the final scroll position.
    place();
    m_work.spend(spent.nsecsElapsed());
    m_refreshing = false;
    // The scroll moved what is near: build what came near meanwhile.
    if (shift != 0)
        refresh();
}

void LLazyVStack::place()
{
    const QRectF visible = visibleRect();
    qreal y = 0;
    for (State& state : m_sections) {
        if (state.body) {
            const qreal headerHeight = state.header ? state.header->sizeHint().height() : 0;
            state.body->setGeometry(0, int(y + headerHeight), width(), int(state.height - headerHeight));
            if (state.header) {
                // Pinned: at the top of the visible part while the section scrolls under it.
                const qreal pinned = std::clamp(visible.top(), y, y + state.height - headerHeight);
                state.header->setGeometry(0, int(pinned), width(), int(headerHeight));
                state.header->raise();
            }
        }
        y += state.height;
    }
}

} // namespace kairu
