#pragma once

#include <QList>
#include <QString>

namespace kairu {

// The choices of the hour-minute picker's columns, made once: hours 0 to 23, minutes (and seconds) 0 to 59.
// A choice is tagged by its position, which equals its value.
const QList<qint64>& pickerHours();
const QList<qint64>& pickerMinute();

// The position that shows `value`, or -1 when the list has no such entry (a day or more, a negative part).
int pickerPosition(const QList<qint64>& choices, qint64 value);
// The choice's text: the plain decimal number, unpadded.
QString pickerChoiceText(qint64 value);

} // namespace kairu
