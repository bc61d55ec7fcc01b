/*
 * Converts the sync channel's status to and from one line of text. rawValue() writes the case
 * name, plus a space and a moment for the two dated cases; fromRawValue() first compares the
 * undated names whole, then recognises the dated ones by prefix and passes the rest through
 * dateAfter() to statusDateFromText(). A text that fails on that path becomes disconnected. The
 * moment is written in whole seconds, so a status read back can differ from the one written.
 */
#include "app/sync/WebsocketManagerStatus.h"

#include "app/model/date/DateFormatter.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace kairu {

namespace {

const QString attemptPrefix = QStringLiteral("attemptToConnect");
const QString connectedPrefix = QStringLiteral("connected");

// The text form of the shared ISO-8601 formatter: "2024-05-01T10:00:00+0200".
std::optional<QDateTime> statusDateFromText(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})([+-])(\d{2})(\d{2})$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int i) { return match.capturedView(i).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // Seconds east of UTC, with the sign covering hours and minutes alike: "+0200" gives 7200 and
    // "-0330" gives -12600.
    const int offset = (match.capturedView(7) == u'-' ? -1 : 1) * (number(8) * 3600 + number(9) * 60);
    // The pattern checks only digit counts, so 2024-02-30 or 25:00:00 gets this far and is refused
    // here.
    if (!date.isValid() || !time.isValid() || number(9) > 59)
        return std::nullopt;
    return QDateTime(date, time, QTimeZone(offset));
}

std::optional<QDateTime> dateAfter(QString text, const QString& prefix)
{
    // A text with no space after the prefix keeps the prefix, so the date pattern refuses it.
    return statusDateFromText(text.remove(prefix + u' '));
}

} // namespace

WebsocketManagerStatus WebsocketManagerStatus::fromRawValue(const QString& text)
{
    if (text == QLatin1String("disconnected"))
        return disconnected();
    if (text == QLatin1String("connecting"))
        return connecting();
    if (text == QLatin1String("notAuthorized"))
        return notAuthorized();
    if (text == QLatin1String("initializing"))
        return initializing();
    if (text.startsWith(attemptPrefix)) {
        const auto date = dateAfter(text, attemptPrefix);
        return date ? attemptToConnect(*date) : disconnected();
    }
    if (text.startsWith(connectedPrefix)) {
        const auto date = dateAfter(text, connectedPrefix);
        return date ? connected(*date) : disconnected();
    }
    return disconnected();
}

QString WebsocketManagerStatus::rawValue() const
{
    switch (m_kind) {
    case Kind::attemptToConnect:
        return attemptPrefix + u' ' + DateFormatter::toISO8601String().string(m_date);
    case Kind::connected:
        return connectedPrefix + u' ' + DateFormatter::toISO8601String().string(m_date);
    case Kind::initializing:
        return QStringLiteral("initializing");
    case Kind::disconnected:
        return QStringLiteral("disconnected");
    case Kind::connecting:
        return QStringLiteral("connecting");
    case Kind::notAuthorized:
        return QStringLiteral("notAuthorized");
    }
    return {};
}

} // namespace kairu
