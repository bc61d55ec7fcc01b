#include "app/main/RenderPauses.h"

#include <algorithm>

namespace kairu::RenderPauses {

QList<SessionMeta> convertTupleToMetaPauses(const QList<PauseTuple>& tuple)
{
    QList<SessionMeta> meta;
    meta.reserve(tuple.size());
    for (const auto& [start, end] : tuple)
        meta.append(SessionMeta{SessionMetaType::PAUSE, start, end});
    return meta;
}

QList<PauseTuple> convertMetaPausesToTuplePauses(const QList<SessionMeta>& meta)
{
    QList<PauseTuple> tuples;
    for (const SessionMeta& pause : pauses(meta))
        tuples.append({pause.startDate, pause.endDate});
    return tuples;
}

QList<PauseTuple> pausesStrictlyInside(const QList<SessionMeta>& meta, const QDateTime& startDate,
                                       const QDateTime& endDate)
{
    QList<PauseTuple> inside;
    for (const PauseTuple& pause : convertMetaPausesToTuplePauses(meta)) {
        if (pause.first > startDate && pause.second < endDate)
            inside.append(pause);
    }
    return inside;
}

bool hasPauseOutsideBound(const QList<PauseTuple>& pauses, const QDateTime& startDate,
                          const QDateTime& endDate)
{
    // A pause may end up to a second after the session.
    return std::any_of(pauses.cbegin(), pauses.cend(), [&](const PauseTuple& pause) {
        return pause.first < startDate || pause.second.addSecs(-1) > endDate;
    });
}

} // namespace kairu::RenderPauses
