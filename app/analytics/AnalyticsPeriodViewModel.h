#pragma once

#include "app/analytics/AnalyticsPeriodBounds.h"
#include "app/analytics/PeriodSums.h"
#include "app/analytics/types/SessionStatisticSummary.h"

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
// them; the GUI thread holds the summary alone. A save of sessions on either context reads again, at most one
// read in flight and one waiting, so a burst of saves costs two reads. A change of the filters or of the
// categories summarises the kept sums again without reading. A failed read is reported (`loadError`) and
// never shows as an empty period; a later one keeps the last good figures. GUI thread only.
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
    // Reads of the store asked for so far.
    int readCount() const { return m_readCount; }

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
    enum class Step { figures, sessions, summary };

    void read();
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
    bool m_reading = false;
    bool m_readWaiting = false;
    bool m_readFailed = false; // a step of the read in flight failed
    bool m_stopped = false;
    int m_readCount = 0;
    quint64 m_lastVersion = 0; // of the kept state behind the summary shown
    QFuture<PeriodSums::SessionsResult> m_sessions;
};

} // namespace kairu
