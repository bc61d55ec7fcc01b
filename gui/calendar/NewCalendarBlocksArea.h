#pragma once

#include "gui/calendar/NewCalendarBlocksGeometry.h"
#include "gui/calendar/NewCalendarItemView.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace kairu {

class CalendarPauseMarkers;
class CursorStack;
class ProjectedItemContainer;
class ViewContext;

namespace ui {
class Animator;
}

// The day calendar's blocks area: a clear backdrop that takes the presses no block takes, the events' and
// the sessions' columns with their blocks and pause markers, and the projected blocks across the session
// column, beneath its blocks. Block views are kept by key from one layout to the next, so a block keeps its
// hover while it stays on the day; they are stacked back to front as the geometry lists them.
class NewCalendarBlocksArea : public QWidget
{
    Q_OBJECT

public:
    // The animator and cursors outlive the area; without a context no projected blocks are drawn.
    NewCalendarBlocksArea(ui::Animator& animator, CursorStack& cursors, const ViewContext* context,
                          QWidget* parent = nullptr);
    ~NewCalendarBlocksArea() override;

    // The day's groups, laid out at the area's size now and after every resize.
    void setGroups(QList<GroupedCalendarItemModel> sessionGroups, QList<GroupedCalendarItemModel> userGroups,
                   bool showProjectedSession);
    const NewCalendarBlocksGeometry& blocksGeometry() const { return m_geometry; }
    // Held while the area is both resized and given new groups: it lays out once, when let go.
    void holdLayout(bool held);

    // The view of the block under `key`; none when the day has no such block.
    NewCalendarItemView* blockView(const QString& key) const;
    // The key of a block view of this area; empty for any other widget.
    QString keyOf(const QWidget* view) const;
    // Back to front.
    QList<NewCalendarItemView*> blockViews() const;
    CalendarPauseMarkers* pauseMarkers(const QString& blockKey) const;
    ProjectedItemContainer* projected() const;

Q_SIGNALS:
    // A block came on the day; its view lives until the block leaves it.
    void blockViewAdded(kairu::NewCalendarItemView* view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutBlocks();
    void layOutNow();

    ui::Animator& m_animator;
    CursorStack& m_cursors;
    const ViewContext* m_context;
    QList<GroupedCalendarItemModel> m_sessionGroups;
    QList<GroupedCalendarItemModel> m_userGroups;
    bool m_showProjectedSession = false;
    NewCalendarBlocksGeometry m_geometry;
    QHash<QString, NewCalendarItemView*> m_views;
    QHash<QString, CalendarPauseMarkers*> m_markers;
    QPointer<ProjectedItemContainer> m_projected;
    int m_layoutHolds = 0;
    bool m_layoutBehind = false;
};

} // namespace kairu
