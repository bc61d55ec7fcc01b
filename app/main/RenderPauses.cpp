/*
 * Converts pauses between the session's meta entries and plain start and end pairs, and judges
 * those pairs against the session's bounds. The functions keep no state and return new values.
 * Three bounds rules coexist: the preload is strict at both ends, the submission check allows a
 * second at the end, and the row colours allow nothing.
 */
#include "app/main/RenderPauses.h"

#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"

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
        // A pause that touches either bound is left out: with a session from 9:00, one starting at
        // exactly 9:00 is not taken.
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
        // For a session ending at 10:00:00, a pause ending at 10:00:01 still passes, since one
        // second less is not later than the end; 10:00:01.001 counts as outside.
        return pause.first < startDate || pause.second.addSecs(-1) > endDate;
    });
}

RowBackgrounds rowBackgrounds(const PauseTuple& pause, const QDateTime& startDate, const QDateTime& endDate)
{
    // Checked first, so a reversed pause is red whatever the session's bounds. A pause of zero
    // length is not reversed.
    if (pause.first > pause.second)
        return {PickerBackground::Red, PickerBackground::Red};
    return {pause.first < startDate ? PickerBackground::FaintYellow : PickerBackground::None,
            pause.second > endDate ? PickerBackground::FaintYellow : PickerBackground::None};
}

QString lengthLine(const PauseTuple& pause)
{
    // Subtracted as doubles so that dates at the ends of the calendar cannot overflow.
    const double seconds =
        (double(pause.second.toMSecsSinceEpoch()) - double(pause.first.toMSecsSinceEpoch())) / 1000.0;
    return localized(QStringLiteral("%1: %2"), localizedString(QStringLiteral("$duration")),
                     convertSecondToHHMM(seconds, false, false, true));
}

QString warningTitle()
{
    return localizedString(
        QStringLiteral("One of the pauses have duration outside Session start and end date. Please fix it!"));
}

QList<PauseTuple> removingPause(QList<PauseTuple> pauses, qsizetype index)
{
    // removeAt needs an index within the list. The list was taken by value, so the caller's own
    // stays unchanged.
    if (index >= 0 && index < pauses.size())
        pauses.removeAt(index);
    return pauses;
}

} // namespace kairu::RenderPauses
