#pragma once

#include <QMutex>
#include <functional>
#include <memory>

namespace kairu {

// A process-wide shared object made on first use (once, even when first touched from several threads) and
// replaceable afterwards, as the stored repositories and domains are.
template <typename T> class Replaceable
{
public:
    explicit Replaceable(std::function<std::shared_ptr<T>()> make) : m_make(std::move(make)) {}

    std::shared_ptr<T> get()
    {
        QMutexLocker locker(&m_mutex);
        if (!m_value)
            m_value = m_make();
        return m_value;
    }
    void set(std::shared_ptr<T> value)
    {
        QMutexLocker locker(&m_mutex);
        m_value = std::move(value);
    }

private:
    QMutex m_mutex;
    std::function<std::shared_ptr<T>()> m_make;
    std::shared_ptr<T> m_value;
};

} // namespace kairu
