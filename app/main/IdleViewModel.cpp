#include "app/main/IdleViewModel.h"

#include <cmath>
#include <cstdlib>

namespace kairu {

IdleViewModel::IdleViewModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_dragSubject(scheduler, DRAG_THROTTLE, [this](const qint64& second) {
          // A value still held when the drag ended arrives too late and is dropped.
          if (m_isDragging)
              setTotalSecond(second);
      })
{
}

void IdleViewModel::setIsDragging(bool dragging)
{
    m_isDragging = dragging;
    Q_EMIT isDraggingChanged(m_isDragging);
}

void IdleViewModel::setType(BaseType type)
{
    m_type = type;
    Q_EMIT typeChanged(m_type);
}

void IdleViewModel::setTaskName(const QString& taskName)
{
    m_taskName = taskName;
    Q_EMIT taskNameChanged(m_taskName);
}

void IdleViewModel::setTotalSecond(qint64 second)
{
    m_totalSecond = second;
    Q_EMIT totalSecondChanged(m_totalSecond);
}

void IdleViewModel::setRevolution(double revolution)
{
    m_revolution = revolution;
    Q_EMIT revolutionChanged(m_revolution);
}

void IdleViewModel::setProgress(double progress)
{
    m_progress = progress;
    Q_EMIT progressChanged(m_progress);
}

void IdleViewModel::setRotateTo(const QString& quadrant)
{
    m_rotateTo = quadrant;
    Q_EMIT rotateToChanged(m_rotateTo);
}

void IdleViewModel::sendDrag(qint64 second)
{
    m_dragSubject.send(second);
}

void IdleViewModel::updateTotalSecond(qint64 second, BaseType variant)
{
    setTotalSecond(std::abs(second));
    DUMBTIMERinvalidateTimerStateInSecond(double(second), variant == BaseType::session);
    setType(variant);
}

void IdleViewModel::incrementBySecond(qint64 step)
{
    const qint64 current = m_totalSecond;
    const qint64 crossed = current + std::abs(step);
    if (m_type == BaseType::session) {
        if (current + step >= 0)
            updateTotalSecond(current + step, BaseType::session);
        else
            updateTotalSecond(crossed, BaseType::rest);
        return;
    }
    if (current - step >= 0)
        updateTotalSecond(current - step, BaseType::rest);
    else
        updateTotalSecond(crossed, BaseType::session);
}

void IdleViewModel::DUMBTIMERinvalidateTimerStateInSecond(double second, bool isSession)
{
    const double turns = second / double(SECONDS_PER_TURN);
    const double fraction = std::fmod(turns, 1.0);
    if (isSession) {
        setProgress(fraction);
        setRevolution(std::floor(turns));
    } else if (turns == 0) {
        setProgress(1);
        setRevolution(-0.0);
    } else if (fraction == 0 && turns > 0) {
        setProgress(0);
        setRevolution(-turns);
    } else {
        setProgress(1 - fraction);
        setRevolution(-std::ceil(turns));
    }
    setRotateTo(getQuadrantLabel(m_progress));
}

QString IdleViewModel::getQuadrantLabel(double progress)
{
    if (progress >= 0 && progress <= 0.25)
        return QStringLiteral("Q1");
    if (progress > 0.25 && progress <= 0.5)
        return QStringLiteral("Q2");
    if (progress > 0.5 && progress <= 0.75)
        return QStringLiteral("Q3");
    if (progress > 0.75 && progress <= 1)
        return QStringLiteral("Q4");
    return QStringLiteral("Invalid input");
}

} // namespace kairu
