/*
 * Turns the day's groups into child widgets. New groups and resizes both go through layoutBlocks,
 * which runs a layout pass at once or, during a hold, only notes that one is due. A pass computes
 * the geometry for the current size, then matches views and pause markers to it by block key:
 * known keys are updated, new ones get a widget, vanished ones lose theirs. The lookups read what
 * the last pass left, so during a hold they still answer for the previous layout.
 */
#include "gui/calendar/NewCalendarBlocksArea.h"

#include "gui/calendar/CalendarPauseMarkers.h"
#include "gui/calendar/NewCalendarItemView.h"
#include "gui/calendar/ProjectedItemContainer.h"

#include <QSet>

namespace kairu {

NewCalendarBlocksArea::NewCalendarBlocksArea(ui::Animator& animator, CursorStack& cursors,
                                             const ViewContext* context, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_cursors(cursors), m_context(context)
{
}

NewCalendarBlocksArea::~NewCalendarBlocksArea() = default;

void NewCalendarBlocksArea::setGroups(QList<GroupedCalendarItemModel> sessionGroups,
                                      QList<GroupedCalendarItemModel> userGroups, bool showProjectedSession)
{
    m_sessionGroups = std::move(sessionGroups);
    m_userGroups = std::move(userGroups);
    m_showProjectedSession = showProjectedSession;
    layoutBlocks();
}

NewCalendarItemView* NewCalendarBlocksArea::blockView(const QString& key) const
{
    return m_views.value(key);
}

// Compares pointers only and never follows `view`. A view dropped by a pass is no longer found,
// even while its deletion is pending.
QString NewCalendarBlocksArea::keyOf(const QWidget* view) const
{
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        if (it.value() == view)
            return it.key();
    return {};
}

// Goes through the geometry because the hash of views has no order of its own.
QList<NewCalendarItemView*> NewCalendarBlocksArea::blockViews() const
{
    QList<NewCalendarItemView*> views;
    for (const auto& block : m_geometry.blocks)
        views.append(m_views.value(block.key));
    return views;
}

ProjectedItemContainer* NewCalendarBlocksArea::projected() const
{
    return m_projected;
}

CalendarPauseMarkers* NewCalendarBlocksArea::pauseMarkers(const QString& blockKey) const
{
    return m_markers.value(blockKey);
}

void NewCalendarBlocksArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBlocks();
}

// Holds nest, so each true needs its false. Hold, hold, setGroups, resize, release, release: the
// first release leaves the count at 1 and does nothing, the second brings it to 0 and runs one
// pass for both changes.
void NewCalendarBlocksArea::holdLayout(bool held)
{
    if (held) {
        ++m_layoutHolds;
        return;
    }
    if (--m_layoutHolds > 0 || !m_layoutBehind)
        return;
    m_layoutBehind = false;
    layOutNow();
}

void NewCalendarBlocksArea::layoutBlocks()
{
    if (m_layoutHolds > 0) {
        m_layoutBehind = true;
        return;
    }
    layOutNow();
}

void NewCalendarBlocksArea::layOutNow()
{
    m_geometry =
        newCalendarBlocksGeometry(m_sessionGroups, m_userGroups, width(), height(), m_showProjectedSession);
    QHash<QString, QList<NewCalendarBlocksGeometry::PauseMarker>> markers;
    for (const auto& marker : m_geometry.pauses)
        markers[marker.blockKey].append(marker);

    QSet<QString> kept;
    for (const auto& block : m_geometry.blocks) {
        kept.insert(block.key);
        NewCalendarItemView* view = m_views.value(block.key);
        if (view) {
            view->setModel(block.model);
        } else {
            view = new NewCalendarItemView(false, block.model, m_animator, m_cursors, this);
            m_views.insert(block.key, view);
            // Sent once the view is in the hash, so a listener can already ask for its key, but
            // before it is placed and shown.
            Q_EMIT blockViewAdded(view);
        }
        view->setGeometry(block.rect.toAlignedRect());
        view->show();
        // Raising in list order makes the stacking: each block goes over all earlier ones and
        // their markers, and its own markers go over it.
        view->raise();
        CalendarPauseMarkers* marks = m_markers.value(block.key);
        const auto own = markers.value(block.key);
        if (own.isEmpty()) {
            // Without pauses the markers go; for a key that has none, take gives null and the
            // delete does nothing.
            delete m_markers.take(block.key);
            continue;
        }
        if (!marks) {
            marks = new CalendarPauseMarkers(this);
            m_markers.insert(block.key, marks);
        }
        marks->setMarkers(own);
        marks->show();
        marks->raise();
    }
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        delete m_markers.take(it.key());
        // Later: the view may be the one whose press is being handled.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_views.erase(it);
    }

    if (m_geometry.projected && m_context) {
        if (!m_projected)
            m_projected = new ProjectedItemContainer(*m_context, this);
        m_projected->setGeometry(m_geometry.projected->toAlignedRect());
        m_projected->show();
        // Beneath the stored blocks: a session just finished, drawn at least compact high, reaches past now,
        // where the projected block begins, and must stay in sight.
        m_projected->lower();
    } else {
        // The pointer clears itself here, so the next pass that shows projected blocks makes a new
        // container.
        delete m_projected.data();
    }
}

} // namespace kairu
