#include "app/main/IdleViewModel.h"

namespace kairu {

void IdleViewModel::setTaskName(const QString& taskName)
{
    m_taskName = taskName;
    Q_EMIT taskNameChanged(m_taskName);
}

void IdleViewModel::updateTotalSecond(qint64 totalSecond, BaseType variant)
{
    m_variant = variant;
    m_totalSecond = totalSecond;
    Q_EMIT totalSecondChanged(m_totalSecond);
}

void IdleViewModel::incrementBySecond(qint64 seconds)
{
    m_totalSecond += seconds;
    Q_EMIT totalSecondChanged(m_totalSecond);
}

} // namespace kairu
