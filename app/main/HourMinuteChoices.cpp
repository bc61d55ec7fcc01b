#include "app/main/HourMinuteChoices.h"

namespace kairu {

namespace {

QList<qint64> countingFromZero(qint64 count)
{
    QList<qint64> list;
    list.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        list.append(i);
    return list;
}

} // namespace

const QList<qint64>& pickerHours()
{
    static const QList<qint64> hours = countingFromZero(24);
    return hours;
}

const QList<qint64>& pickerMinute()
{
    static const QList<qint64> minutes = countingFromZero(60);
    return minutes;
}

int pickerPosition(const QList<qint64>& choices, qint64 value)
{
    return int(choices.indexOf(value));
}

QString pickerChoiceText(qint64 value)
{
    return QString::asprintf("%lld", static_cast<long long>(value));
}

} // namespace kairu
