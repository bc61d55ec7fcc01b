/*
 * Sorts hours and sessions into parts of the day and writes hour labels for the user's clock.
 * fromDate turns a local hour into a part and startHour gives the hour a part begins at, so their
 * boundaries 4, 12 and 18 must change together. Labels run from toClockDuration through
 * idxToHourFormat, which asks usesTwelveHourClock when the caller has not.
 */
#include "app/analytics/types/DayOfTime.h"

#include "app/model/date/DateFormatter.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QLocale>

namespace kairu {

namespace DayOfTimes {

const QList<DayOfTime>& validCases()
{
    static const QList<DayOfTime> cases{DayOfTime::midnight, DayOfTime::morning, DayOfTime::noon,
                                        DayOfTime::night};
    return cases;
}

const QList<DayOfTime>& allCases()
{
    static const QList<DayOfTime> cases = enumAllCases<DayOfTime>();
    return cases;
}

DayOfTime fromDate(const QDateTime& date)
{
    const int hour = date.toLocalTime().time().hour();
    if (hour < 4)
        return DayOfTime::midnight;
    if (hour < 12)
        return DayOfTime::morning;
    if (hour < 18)
        return DayOfTime::noon;
    return DayOfTime::night;
}

int startHour(DayOfTime part)
{
    switch (part) {
    case DayOfTime::morning:
        return 4;
    case DayOfTime::noon:
        return 12;
    case DayOfTime::night:
        return 18;
    case DayOfTime::midnight:
    // Unknown shares midnight's hour, so toClockDuration labels both alike.
    case DayOfTime::unknown:
        return 0;
    }
    return 0;
}

QString toIconName(DayOfTime part)
{
    switch (part) {
    case DayOfTime::midnight:
        return QStringLiteral("moon");
    case DayOfTime::morning:
        return QStringLiteral("sunrise");
    case DayOfTime::noon:
        return QStringLiteral("sun");
    case DayOfTime::night:
    case DayOfTime::unknown:
        return QStringLiteral("sunset");
    }
    return QStringLiteral("sunset");
}

QString toClockDuration(DayOfTime part)
{
    return idxToHourFormat(startHour(part));
}

} // namespace DayOfTimes

bool usesTwelveHourClock()
{
    // Asking builds the locale's whole pattern generator: the answer is kept while the locale stays.
    thread_local QString askedFor;
    // Kept per thread together with the locale name it was worked out for, so no lock is needed
    // and a changed default locale is noticed at the next call.
    thread_local bool twelveHour = false;
    const QString locale = QLocale().name();
    if (locale != askedFor) {
        // The locale's preferred hour pattern has the day-period letter only on a 12-hour clock.
        twelveHour = DateFormatter::patternFromTemplate(QStringLiteral("j")).contains(u'a');
        askedFor = locale;
    }
    return twelveHour;
}

QString idxToHourFormat(int idx)
{
    return idxToHourFormat(idx, usesTwelveHourClock());
}

QString idxToHourFormat(int idx, bool twelveHour)
{
    if (!twelveHour)
        return QStringLiteral("%1:00").arg(idx, 2, 10, QLatin1Char('0'));
    // Hours 0, 12 and 24 leave remainder 0 and are written as 12; 15 becomes 3.
    const int hour = idx % 12 == 0 ? 12 : idx % 12;
    // Hour 24 is the midnight that ends the day, so it reads "12:00 AM" like hour 0, while 12
    // reads "12:00 PM".
    const bool morning = idx < 12 || idx == 24;
    return QStringLiteral("%1:00 %2").arg(hour, 2, 10, QLatin1Char('0')).arg(morning ? u"AM" : u"PM");
}

QHash<DayOfTime, QList<SessionTaskStruct>> groupTaskByDayOfTime(const QList<SessionTaskStruct>& sessionTasks,
                                                                const QDateTime& dateReference)
{
    QHash<DayOfTime, QList<SessionTaskStruct>> groups;
    const QDate referenceDay = dateReference.toLocalTime().date();
    for (const SessionTaskStruct& task : sessionTasks) {
        const bool sameDay = task.startDate.toLocalTime().date() == referenceDay;
        // With a reference day of the 5th, a session begun at 23:00 on the 4th goes under
        // midnight, not night: its own hour counts only on the reference day.
        groups[sameDay ? DayOfTimes::fromDate(task.startDate) : DayOfTime::midnight].append(task);
    }
    return groups;
}

} // namespace kairu
