/*
 * Moves the line counter forward: `appear()` schedules the first step, each finished line brings
 * the next, and the last one schedules `onNext`.
 */
#include "app/growth/CreatingProfileModel.h"

namespace kairu {

std::shared_ptr<CreatingProfileModel> CreatingProfileModel::create(Scheduler& scheduler, int curr,
                                                                   std::function<void()> onNext)
{
    std::shared_ptr<CreatingProfileModel> model(new CreatingProfileModel(scheduler, curr, std::move(onNext)));
    // Set before the model is handed out, because the waits lock `m_self` and use the result
    // unchecked.
    model->m_self = model;
    return model;
}

CreatingProfileModel::CreatingProfileModel(Scheduler& scheduler, int curr, std::function<void()> onNext)
    : m_scheduler(scheduler), m_curr(curr), m_onNext(std::move(onNext))
{
}

void CreatingProfileModel::inc()
{
    ++m_curr;
    Q_EMIT currChanged(m_curr);
}

void CreatingProfileModel::appear()
{
    // The wait keeps the model alive until it has acted.
    m_waits.push_back(m_scheduler.after(firstLineDelay, [self = m_self.lock()] { self->inc(); }));
}

void CreatingProfileModel::lineFinished(int line)
{
    if (line < lineCount) {
        if (line == m_curr)
            inc();
        return;
    }
    if (m_finishing)
        return;
    m_finishing = true;
    m_waits.push_back(m_scheduler.after(nextDelay, [self = m_self.lock()] {
        if (self->m_onNext)
            self->m_onNext();
    }));
}

} // namespace kairu
