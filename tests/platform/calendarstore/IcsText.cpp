/*
 * Builds iCalendar text for the calendar store tests and puts it on disk. An event from vevent
 * goes as the body into icsFile, whose bytes a test then writes, for instance through
 * writeReplacing.
 */
#include "IcsText.h"

#include "platform/calendarstore/IcsReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace kairu::test {

QByteArray icsFile(const QString& body)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n") + body +
                   QStringLiteral("\nEND:VCALENDAR\n");
    // Line ends are converted once, here, so bodies must use a bare "\n"; a "\r\n" in one would
    // gain a second "\r".
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8();
}

QByteArray kairuIcsFile(const QString& body)
{
    // Finds the exact PRODID line icsFile writes; change it there alone and nothing is replaced.
    return icsFile(body).replace(QByteArray("PRODID:-//test//EN"),
                                 QByteArray("PRODID:").append(kairuProductId));
}

QString vevent(const QString& uid, const QString& lines)
{
    // Both values go in at once, so a "%2" inside uid stays text.
    return QStringLiteral("BEGIN:VEVENT\nUID:%1\nDTSTAMP:20250101T000000Z\n%2\nEND:VEVENT").arg(uid, lines);
}

void writeReplacing(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(temporary));
    file.write(data);
    // Closing flushes the data, so the final name never shows a half-written file.
    file.close();
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

} // namespace kairu::test
