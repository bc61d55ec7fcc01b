/*
 * Makes event ids from the clock's UTC second, a counter and the stored actor id. The constructor
 * loads the actor id, or creates and saves one when the stored text is empty, so ids can be made
 * straight after it.
 */
#include "app/sync/StandInEventController.h"

#include "platform/time/Clock.h"

#include <QUuid>

namespace kairu {

StandInEventController::StandInEventController(std::shared_ptr<Repository<QString>> actorIdRepository,
                                               const Clock& clock)
    : m_actorIdRepository(std::move(actorIdRepository)), m_clock(clock)
{
    m_actorId = m_actorIdRepository->get();
    if (m_actorId.isEmpty())
        m_actorId = makeActorId();
}

QString StandInEventController::makeActorId()
{
    const QString actorId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    m_actorIdRepository->save(actorId);
    return actorId;
}

QString StandInEventController::generateId()
{
    const QString stamp = m_clock.now().toUTC().toString(QStringLiteral("yyyyMMddHHmmss"));
    QMutexLocker locker(&m_mutex);
    // Counted within each second and zero-padded, so text order is the order of making.
    if (stamp != m_stamp) {
        m_stamp = stamp;
        m_counter = 0;
    }
    // The counter is used, then raised: 0 gives "0000", 35 gives "000z" and 36 gives "0010".
    return stamp + u'.' + QStringLiteral("%1").arg(m_counter++, 4, 36, QLatin1Char('0')) + u'@' + m_actorId;
}

QString StandInEventController::actorId() const
{
    QMutexLocker locker(&m_mutex);
    return m_actorId;
}

void StandInEventController::reset()
{
    QMutexLocker locker(&m_mutex);
    // makeActorId takes no lock itself; QMutex is not recursive, so locking there would deadlock
    // here.
    m_actorId = makeActorId();
}

} // namespace kairu
