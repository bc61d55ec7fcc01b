#pragma once

#include "platform/objectstore/Context.h"
#include "platform/objectstore/FetchRequest.h"

#include <QDebug>
#include <QList>
#include <QObject>
#include <QSqlQuery>

namespace kairu {

// The signal side of ObservableFetchRequest (a class template cannot declare signals itself).
class FetchObserver : public QObject
{
    Q_OBJECT

public:
    FetchObserver(Context& context, QString entityName, QObject* parent);

Q_SIGNALS:
    void fetchedResultsChanged();

protected:
    virtual void refetch() = 0;
    Context& m_context;
    QString m_entityName;
};

// Keeps the result of one fetch up to date: after every save to the store that touches the entity (in
// this context or, through its queue, in another) it fetches again and publishes the new list when it
// differs. `T` gives `static QStringList fetchColumns()`, `static T fromRow(const QSqlQuery&)` and
// `operator==`. Lives on the context's thread.
template <class T> class ObservableFetchRequest final : public FetchObserver
{
public:
    ObservableFetchRequest(Context& context, const QString& entityName, QList<SortDescriptor> sortDescriptors,
                           std::optional<Predicate> predicate = std::nullopt,
                           std::optional<int> fetchLimit = std::nullopt, QObject* parent = nullptr)
        : FetchObserver(context, entityName, parent), m_request{entityName, std::move(predicate),
                                                                std::move(sortDescriptors), fetchLimit}
    {
        if (auto results = fetch())
            m_fetchedResults = std::move(*results);
    }

    const QList<T>& fetchedResults() const { return m_fetchedResults; }
    const FetchRequest& request() const { return m_request; }

private:
    std::optional<QList<T>> fetch()
    {
        QList<T> results;
        auto done = m_context.fetch(m_request, T::fetchColumns(),
                                    [&](const QSqlQuery& row) { results.append(T::fromRow(row)); });
        if (!done) {
            qWarning().noquote() << "Failed to fetch data: " + done.error().localizedDescription();
            return std::nullopt;
        }
        return results;
    }

    void refetch() override
    {
        auto results = fetch();
        if (!results || *results == m_fetchedResults)
            return;
        m_fetchedResults = std::move(*results);
        Q_EMIT fetchedResultsChanged();
    }

    FetchRequest m_request;
    QList<T> m_fetchedResults;
};

} // namespace kairu
