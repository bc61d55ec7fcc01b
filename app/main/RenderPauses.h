#pragma once

#include "app/model/session/SessionMeta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

namespace kairu::RenderPauses {

// A pause's start and end.
using PauseTuple = std::pair<QDateTime, QDateTime>;

// The pauses as the session's pause entries, in their order.
QList<SessionMeta> convertTupleToMetaPauses(const QList<PauseTuple>& tuple);
// The pause entries as start and end pairs, in their order.
QList<PauseTuple> convertMetaPausesToTuplePauses(const QList<SessionMeta>& meta);
// The recorded pauses that lie strictly inside the session: what the reflection starts from.
QList<PauseTuple> pausesStrictlyInside(const QList<SessionMeta>& meta, const QDateTime& startDate,
                                       const QDateTime& endDate);
// Whether some pause starts before `startDate` or ends more than a second after `endDate`.
bool hasPauseOutsideBound(const QList<PauseTuple>& pauses, const QDateTime& startDate,
                          const QDateTime& endDate);

// How a pause row's two pickers are backed: red for a pause that ends before it starts, else a faint
// yellow on the side that reaches beyond the session.
enum class PickerBackground { None, FaintYellow, Red };

struct RowBackgrounds
{
    PickerBackground start = PickerBackground::None;
    PickerBackground end = PickerBackground::None;
    friend bool operator==(const RowBackgrounds&, const RowBackgrounds&) = default;
};

// Unlike `hasPauseOutsideBound`, the end side gets no one-second allowance: the colour shows any overrun.
RowBackgrounds rowBackgrounds(const PauseTuple& pause, const QDateTime& startDate, const QDateTime& endDate);

// "Duration: 1h 5min" under a pause row; a negative length is worded as convertSecondToHHMM words it.
QString lengthLine(const PauseTuple& pause);

// The title of the warning the forms show while `hasPauseOutsideBound` holds.
QString warningTitle();

// The list without the pause at `index`, the later ones moved up in order; an index outside the list leaves
// it as it is.
QList<PauseTuple> removingPause(QList<PauseTuple> pauses, qsizetype index);

} // namespace kairu::RenderPauses
