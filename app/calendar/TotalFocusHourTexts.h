#pragma once

#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kairu {

// The local day around a moment: its midnight and the next one, 23 or 25 hours apart on the days the clocks
// change.
struct DayWindow
{
    QDateTime start;
    QDateTime end;

    friend bool operator==(const DayWindow&, const DayWindow&) = default;
};
DayWindow dayWindowOf(const QDateTime& date);

// The one-line summary of a day under the calendar's navigator: the mood counts ("3 ↑ · 1 → · 0 ↓") as
// they are, and the focus time with its word, upper-cased in the user's language.
struct TotalFocusHourTexts
{
    QString mood;
    QString focus;

    friend bool operator==(const TotalFocusHourTexts&, const TotalFocusHourTexts&) = default;
};

// From the sessions fetched for `window` (bounds included): only their parts inside the day count, so a
// session over midnight counts here with its share and one that starts at the next midnight not at all.
TotalFocusHourTexts totalFocusHourTexts(const QList<SessionTaskStruct>& sessions, const DayWindow& window);

} // namespace kairu
