/*
 * Converts field names between camel case and snake case with two free functions that share no
 * state. Each first looks for something to convert and returns its input as it is when there is
 * nothing.
 */
#include "platform/codable/KeyCase.h"

#include <QStringList>

namespace kairu::json {

QString toSnakeCase(QStringView name)
{
    bool hasUpper = false;
    for (QChar c : name)
        hasUpper = hasUpper || c.isUpper();
    if (!hasUpper)
        return name.toString();

    QString out;
    out.reserve(name.size() + 4);
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name[i];
        if (i > 0 && c.isUpper()) {
            const QChar prev = name[i - 1];
            const bool afterLower = prev.isLower();
            // "parseURLString" splits before the S, whose next letter is lower-case, and gives
            // "parse_url_string".
            const bool endOfCapitalRun = prev.isUpper() && i + 1 < n && name[i + 1].isLower();
            if (afterLower || endOfCapitalRun)
                out += u'_';
        }
        out += c.toLower();
    }
    return out;
}

QString fromSnakeCase(QStringView key)
{
    qsizetype start = 0;
    qsizetype end = key.size();
    while (start < end && key[start] == u'_')
        ++start;
    while (end > start && key[end - 1] == u'_')
        --end;
    // Outer underscores are kept and only inner ones join words: "_start_session_" gives
    // "_startSession_", and "_id" is returned unchanged.
    const QStringView inner = key.mid(start, end - start);
    if (!inner.contains(u'_'))
        return key.toString();

    QString out = key.left(start).toString();
    bool first = true;
    for (QStringView part : inner.split(u'_', Qt::SkipEmptyParts)) {
        if (first) {
            out += part.toString().toLower();
            first = false;
        } else {
            out += part.left(1).toString().toUpper();
            out += part.mid(1).toString().toLower();
        }
    }
    out += key.mid(end);
    return out;
}

} // namespace kairu::json
