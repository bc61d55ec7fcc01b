#include "server/HttpHead.h"

namespace kairu::server {
namespace {

bool isTokenCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

bool hasControlCharacter(QByteArrayView text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7f; });
}

} // namespace

std::optional<QByteArray> HttpHead::field(QByteArrayView lowerCaseName) const
{
    for (const auto& [name, value] : fields)
        if (name == lowerCaseName)
            return value;
    return std::nullopt;
}

qsizetype HttpHead::count(QByteArrayView lowerCaseName) const
{
    return std::count_if(fields.begin(), fields.end(),
                         [&](const auto& f) { return f.first == lowerCaseName; });
}

qsizetype headLength(QByteArrayView bytes)
{
    // Blank lines before a request are tolerated, as HTTP servers do between requests.
    qsizetype start = 0;
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n'))
        ++start;
    const QByteArrayView rest = bytes.sliced(start);
    const qsizetype crlf = rest.indexOf("\r\n\r\n");
    const qsizetype lf = rest.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return -1;
    if (lf < 0 || (crlf >= 0 && crlf < lf))
        return start + crlf + 4;
    return start + lf + 2;
}

std::optional<HttpHead> parseHttpHead(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    for (qsizetype from = 0; from < head.size();) {
        qsizetype end = head.indexOf('\n', from);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() || !lines.isEmpty())
            lines.append(line);
        from = end + 1;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return std::nullopt;

    const QList<QByteArray> parts = lines.first().toByteArray().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty() || hasControlCharacter(parts[1]) ||
        !(parts[2] == "HTTP/1.1" || parts[2] == "HTTP/1.0"))
        return std::nullopt;
    HttpHead parsed{parts[0], parts[1], parts[2], {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon)) || hasControlCharacter(line.sliced(colon + 1)))
            return std::nullopt; // also folded lines, which HTTP/1.1 no longer allows
        parsed.fields.append(
            {line.first(colon).toByteArray().toLower(), line.sliced(colon + 1).trimmed().toByteArray()});
    }
    return parsed;
}

} // namespace kairu::server
