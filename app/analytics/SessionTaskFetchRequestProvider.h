#pragma once

#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <memory>

namespace kairu {

class Clock;
class Context;
class FetchObserver;
struct SessionTask;
template <class T> class ObservableFetchRequest;

// A live fetch of the stored session records that overlap a window (start within it, end within it, or
// spanning it, bounds included), sorted by start and equal starts by id, handed over as values, one for each
// row. `sessionsChanged` follows, once, every save of either context that changes the list. Meant for a few
// days; longer periods are summed on the store's worker (PeriodSums). Lives on the context's thread.
class SessionTaskFetchRequestProvider : public QObject
{
    Q_OBJECT

public:
    // The context and the clock outlive the provider.
    SessionTaskFetchRequestProvider(Context& context, const Clock& clock, const QDateTime& startDate,
                                    const QDateTime& endDate, QObject* parent = nullptr);
    ~SessionTaskFetchRequestProvider() override;

    const QDateTime& startDate() const { return m_startDate; }
    const QDateTime& endDate() const { return m_endDate; }
    QList<SessionTaskStruct> sessions() const;

Q_SIGNALS:
    void sessionsChanged();

private:
    const Clock& m_clock;
    QDateTime m_startDate;
    QDateTime m_endDate;
    std::unique_ptr<ObservableFetchRequest<SessionTask>> m_fetch;
};

} // namespace kairu
