#pragma once

#include "app/model/session/SessionTaskViewStruct.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace kairu {

// A change signal handed to one subscriber: it lives as long as the subscriber keeps it.
class NewDataPublisher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void newDataAvailable();
};

// The read side of stored sessions for screens, in display form (category resolved).
class SessionTaskQueryServiceable
{
public:
    virtual ~SessionTaskQueryServiceable() = default;

    virtual double getTodayTotalFocusSecond() = 0;
    virtual double getTotalFocusSecondTimeBetween(const QDateTime& startDate, const QDateTime& endDate) = 0;
    virtual std::optional<SessionTaskViewStruct> get(const QString& id) = 0;
    virtual std::optional<SessionTaskViewStruct> getLastSession() = 0;
    virtual QList<SessionTaskViewStruct> getAll(std::optional<int> limit = std::nullopt) = 0;
    virtual QList<SessionTaskViewStruct> getAllByProject(const QString& projectId) = 0;
    virtual QList<SessionTaskViewStruct> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                         const QDateTime& endDate) = 0;
    virtual std::optional<SessionTaskViewStruct> getNearestStartSessionFromDate(const QDateTime& date) = 0;
    virtual std::optional<SessionTaskViewStruct>
    getNearestEndSessionFromDate(const QDateTime& date, const std::optional<QDateTime>& stopQueryUntil) = 0;
    virtual QList<SessionTaskViewStruct> getActiveSessionWith(const QString& titleContains,
                                                              const QStringList& projectIds,
                                                              std::optional<int> limit) = 0;
    virtual QList<SessionTaskViewStruct> getActiveSessionWithAnyTitle(const QStringList& projectIds,
                                                                      std::optional<int> limit) = 0;
    // A new publisher that signals once per change of the stored objects, never on subscription.
    virtual std::unique_ptr<NewDataPublisher> newDataAvailable() = 0;
};

} // namespace kairu
