#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObservableFetchRequest.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <memory>

namespace kairu {

class AppState;
class Clock;
class Context;
class ProjectService;
class TimerTimelineItemViewModel;

// The notes of the latest past sessions below the scratchpad: at most ten noted sessions that have ended,
// newest start first, live from the store, optionally of the active category only and without breaks. The
// two filters are the app state's settings, so every panel follows them. Lives on the GUI thread, where its
// fetch runs on the main context.
class RecentNotesViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<kairu::SessionTaskStruct> tasks READ tasks NOTIFY tasksChanged)

public:
    static constexpr int fetchLimit = 10;
    using Fetch = ObservableFetchRequest<SessionTask>;

    // The row clock is the model's own from here on.
    RecentNotesViewModel(AppState& appState, ProjectService& projectService,
                         std::unique_ptr<TimerTimelineItemViewModel> timerVM, Context& context,
                         const Clock& clock, QObject* parent = nullptr);
    ~RecentNotesViewModel() override;

    TimerTimelineItemViewModel& timerVM() const { return *m_timerVM; }
    AppState& appState() const { return m_appState; }
    bool filterRecentNotesFromBreak() const;
    void setFilterRecentNotesFromBreak(bool value);
    bool filterRecentNotesByActiveCategory() const;
    void setFilterRecentNotesByActiveCategory(bool value);
    const QList<SessionTaskStruct>& tasks() const { return m_tasks; }
    const Fetch& fetchRequest() const { return *m_fetchRequest; }

    // Stops the row clock and the following of the filters; the current fetch still updates `tasks`.
    void onDisappear();
    // Its view shows again: the row clock runs and the filters are followed again, over a fetch of the
    // filters as they stand now. Does nothing while they are followed.
    void onAppear();
    // Opens the session's context menu.
    void onTimelineItemClick(const SessionTaskStruct& sesisonTask);

    // Noted sessions that have ended by the clock's now, narrowed by the two settings; every value bound.
    static std::unique_ptr<Fetch> initObservableFetchRequest(Context& context, const Clock& clock,
                                                             bool filterRecentNotesFromBreak,
                                                             bool filterRecentNotesByActiveCategory,
                                                             const QString& activeProjectId);
    static QList<Predicate> getConditionalPredicate(bool filterRecentNotesFromBreak,
                                                    bool filterRecentNotesByActiveCategory,
                                                    const QString& activeProjectId, const QDateTime& now);

Q_SIGNALS:
    void tasksChanged();
    // The row clock moved: the rows' relative texts change.
    void timerVMChanged();

private:
    void followFilters();
    void rebuildFetch();
    void subscribeToSessionTaskChange();
    void setTasks(QList<SessionTaskStruct> tasks);

    std::unique_ptr<TimerTimelineItemViewModel> m_timerVM;
    AppState& m_appState;
    ProjectService& m_projectService;
    Context& m_context;
    const Clock& m_clock;
    QList<SessionTaskStruct> m_tasks;
    std::unique_ptr<Fetch> m_fetchRequest;
    QList<QMetaObject::Connection> m_cancellables;
    QList<QMetaObject::Connection> m_fetchRequestCancellables;
};

} // namespace kairu
