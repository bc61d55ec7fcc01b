#pragma once

#include "app/analytics/AnalyticsPeriodBounds.h"
#include "app/analytics/PeriodSums.h"
#include "app/analytics/PeriodSumsUpdate.h"
#include "app/analytics/types/SessionStatisticSummary.h"
#include "platform/objectstore/ObjectChanges.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace kairu {

class AnalyticsMenu;
class Clock;
class Context;
class ProjectService;
class StoreWorker;

// What a period's view model reads from and listens to; all of it outlives the model.
struct AnalyticsPeriodServices
{
    StoreWorker& worker;
    Context& context; // the GUI thread's; it hears of the saves of either context
    const Clock& clock;
    AnalyticsMenu& menu;
    ProjectService& categories;
};

// The summary of a shown period beside the one before it, kept current without the GUI thread reading the
// store or summarising: the store's worker reads the period's sums and sessions, keeps them and summarises
// them; the GUI thread holds the summary alone. A save of sessions on either context brings them up to date,
// at most one read in flight and one waiting, so a burst of saves costs two reads: from the rows the saves
// named when they are few and the kept state is known to be whole, otherwise by reading the period again. A
// change of the filters or of the categories summarises the kept sums again without reading. A failed read
// is reported (`loadError`) and never shows as an empty period; a later one keeps the last good figures. GUI
// thread only.
class AnalyticsPeriodViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)

public:
    ~AnalyticsPeriodViewModel() override;

    const QDateTime& firstDate() const { return m_bounds.firstDate; }
    const QDateTime& lastDate() const { return m_bounds.lastDate; }
    const QDateTime& prevFirstDate() const { return m_bounds.prevFirstDate; }
    const AnalyticsPeriodBounds& bounds() const { return m_bounds; }

    // Empty until the first figures; `filteredSt` filled once the period's sessions follow.
    const SessionStatisticSummary& summary() const { return m_summary; }
    bool isLoaded() const { return m_isLoaded; }
    // The description of the last read's failure; empty after a good one.
    const QString& loadError() const { return m_loadError; }
    // Reads of the store asked for so far, whole or of the changed rows.
    int readCount() const { return m_readCount; }
    // Of those, the reads of the whole period.
    int wholeReadCount() const { return m_wholeReadCount; }

    // Beyond this many changed rows waiting, the period is read again whole.
    static constexpr qsizetype maxUpdatedRows = 1000;

    // Stops everything: no read, no summary and no signal from now on.
    void reset();

Q_SIGNALS:
    void summaryChanged();
    void isLoadedChanged();
    void loadErrorChanged();

protected:
    // Starts the first read at once.
    AnalyticsPeriodViewModel(const AnalyticsPeriodServices& services, const AnalyticsPeriodBounds& bounds,
                             QObject* parent);

private:
    struct Kept;
    struct Outcome;
    enum class Step { figures, sessions, update, summary };
    enum class Work { none, read, update };

    void rowsDidChange(const ObjectChanges& changes);
    void readNext();
    void read();
    void update(const QHash<QString, ObjectChangeKind>& rows);
    void finishWork();
    void summarise();
    void whenDone(const QFuture<Outcome>& future, Step step);
    void deliver(const Outcome& outcome, Step step);
    void setLoadError(const QString& error);

    AnalyticsPeriodServices m_services;
    AnalyticsPeriodBounds m_bounds;
    // The sums, sessions, filter and categories the worker summarises; touched only in its jobs.
    std::shared_ptr<Kept> m_kept;
    SessionStatisticSummary m_summary;
    bool m_isLoaded = false;
    QString m_loadError;
    Work m_working = Work::none;
    // The changes heard of since the work in flight began: the rows they named, or unknown ones.
    bool m_readWaiting = false;
    bool m_waitingWhole = false;
    QHash<QString, ObjectChangeKind> m_waitingRows;
    bool m_readFailed = false; // a step of the read in flight failed
    // The worker's kept state is that of the store but for the rows waiting: a whole read done that no change
    // overlapped, and every update since done.
    bool m_keptWhole = false;
    bool m_changedDuringUpdate = false;
    // What the next update reads again in any case: what the last one read while a change came, which it may
    // have seen without this model knowing where the row was.
    PeriodSumsUpdate::Reread m_reread;
    bool m_stopped = false;
    int m_readCount = 0;
    int m_wholeReadCount = 0;
    quint64 m_lastVersion = 0; // of the kept state behind the summary shown
    QFuture<PeriodSums::SessionsResult> m_sessions;
};

} // namespace kairu
