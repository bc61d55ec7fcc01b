#pragma once

#include <QByteArray>
#include <QString>

namespace kairu::test {

// A whole iCalendar file around `body` (VEVENTs and VTIMEZONEs as lines joined by "\n"), with CRLF line ends.
QByteArray icsFile(const QString& body);
// The same as Kairu makes it (its PRODID): a file Kairu may remove when it clears a calendar of its own.
QByteArray kairuIcsFile(const QString& body);
// One VEVENT with `uid` and the given property lines.
QString vevent(const QString& uid, const QString& lines);
// Writes `data` to `path` through a temporary file and a rename, as sync programs do; makes missing folders.
void writeReplacing(const QString& path, const QByteArray& data);

} // namespace kairu::test
