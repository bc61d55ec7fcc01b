/*
 * Finished results stay listed until the next watch clears them, so counting skips them instead of
 * trusting the list's size.
 */
#include "platform/time/ReplyWatchers.h"

#include <QtGlobal>
#include <algorithm>

namespace kairu {

qsizetype ReplyWatchers::pending() const
{
    return std::count_if(m_pending.cbegin(), m_pending.cend(),
                         [](const QFutureInterfaceBase& result) { return !result.isFinished(); });
}

void ReplyWatchers::forgetFinished()
{
    m_pending.removeIf([](const QFutureInterfaceBase& result) { return result.isFinished(); });
}

void ReplyWatchers::refuse()
{
    qCritical("A second callback for a result still awaited was refused; the first one stays");
}

} // namespace kairu
