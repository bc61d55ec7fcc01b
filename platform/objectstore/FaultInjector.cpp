/*
 * Counts operations under a mutex and hands back the armed fault when the count reaches the chosen
 * one; injectedFault() turns that fault into an error, ending the open transaction first where the
 * fault asks for it.
 */
#include "platform/objectstore/FaultInjector.h"

#include <sqlite3.h>

namespace kairu {

void FaultInjector::failAt(int n, Fault fault, Mode mode)
{
    QMutexLocker lock(&m_mutex);
    m_count = 0;
    m_injected = 0;
    m_failAt = n;
    m_mode = mode;
    m_fault = std::move(fault);
}

void FaultInjector::disarm()
{
    failAt(0, {});
}

int FaultInjector::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_count;
}

int FaultInjector::injected() const
{
    QMutexLocker lock(&m_mutex);
    return m_injected;
}

std::optional<FaultInjector::Fault> FaultInjector::next()
{
    QMutexLocker lock(&m_mutex);
    ++m_count;
    // After failAt(3, ...) calls 1 and 2 pass and call 3 fails; call 4 fails only with fromThenOn.
    const bool fails =
        m_failAt > 0 && (m_count == m_failAt || (m_mode == Mode::fromThenOn && m_count > m_failAt));
    if (!fails)
        return std::nullopt;
    ++m_injected;
    return m_fault;
}

std::optional<StoreError> injectedFault(FaultInjector* faults, void* connection)
{
    if (!faults)
        return std::nullopt;
    auto fault = faults->next();
    if (!fault)
        return std::nullopt;
    auto* db = static_cast<sqlite3*>(connection);
    // Autocommit is 0 only inside a transaction, so no ROLLBACK is sent without one.
    if (fault->rollsBack && db && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fault->error;
}

} // namespace kairu
