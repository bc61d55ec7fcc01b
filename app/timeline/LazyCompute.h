#pragma once

#include "app/timeline/LazyComputeBase.h"
#include "platform/time/BackgroundPool.h"

#include <QFutureWatcher>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kairu {

// Derives one value from a list once, at construction, and publishes it with a loading flag so that a view
// can show a placeholder meanwhile. Fewer than 200 elements are derived at once on the calling thread; more
// go to a worker and the result arrives on this object's thread, `isLoading` turning false first and `data`
// following as a second change. The worker never keeps the object alive: once it is gone, its result is
// dropped. `processData` must be safe on a worker whenever the list can reach 200 elements.
template <typename Element, typename Output> class LazyCompute : public LazyComputeBase
{
public:
    using Process = std::function<Output(const QList<Element>&)>;

    LazyCompute(QList<Element> originalData, Process processData, QObject* parent = nullptr);

    // Changing either later leaves `data` as it is: the derivation runs once.
    QList<Element> originalData() const
    {
        QMutexLocker lock(&m_inputs->mutex);
        return m_inputs->originalData;
    }
    void setOriginalData(QList<Element> originalData)
    {
        QMutexLocker lock(&m_inputs->mutex);
        m_inputs->originalData = std::move(originalData);
    }
    Process processData() const
    {
        QMutexLocker lock(&m_inputs->mutex);
        return m_inputs->processData;
    }
    void setProcessData(Process processData)
    {
        QMutexLocker lock(&m_inputs->mutex);
        m_inputs->processData = std::move(processData);
    }
    // Absent until the derivation has finished.
    const std::optional<Output>& data() const { return m_data; }

private:
    // What the worker reads: shared with it weakly, and locked because the GUI thread may set it meanwhile.
    struct Inputs
    {
        QMutex mutex;
        QList<Element> originalData;
        Process processData;
    };

    void publish(std::optional<Output> result)
    {
        setIsLoading(false);
        m_data = std::move(result);
        Q_EMIT dataChanged();
    }

    std::shared_ptr<Inputs> m_inputs;
    std::optional<Output> m_data;
};

template <typename Element, typename Output>
LazyCompute<Element, Output>::LazyCompute(QList<Element> originalData, Process processData, QObject* parent)
    : LazyComputeBase(parent), m_inputs(std::make_shared<Inputs>())
{
    m_inputs->originalData = std::move(originalData);
    m_inputs->processData = std::move(processData);
    if (m_inputs->originalData.size() < backgroundThreshold) {
        publish(m_inputs->processData(m_inputs->originalData));
        return;
    }
    const std::weak_ptr<Inputs> weakInputs = m_inputs;
    auto derived = QtConcurrent::run(BackgroundPool::shared(), [weakInputs]() -> std::optional<Output> {
        Process process;
        if (const auto inputs = weakInputs.lock()) {
            QMutexLocker lock(&inputs->mutex);
            process = inputs->processData;
        } else {
            return std::nullopt;
        }
        QList<Element> list;
        if (const auto inputs = weakInputs.lock()) {
            QMutexLocker lock(&inputs->mutex);
            list = inputs->originalData;
        }
        return process(list);
    });
    // The watcher belongs to this object, so nothing is delivered once it is destroyed; it reports through an
    // event even when the work is already done, so the constructor always returns with the work pending.
    auto* watcher = new QFutureWatcher<std::optional<Output>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            publish(watcher->future().result());
    });
    watcher->setFuture(derived);
}

} // namespace kairu
