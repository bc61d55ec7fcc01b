#include "app/timeline/LinkDetector.h"

namespace kairu {

namespace {

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Letters and digits of any script in the BMP; surrogates (emoji among them) are not.
bool isWordChar(QChar c)
{
    return isAsciiAlnum(c) || (c.unicode() >= 0x80 && !c.isSurrogate() && c.isLetterOrNumber());
}

// What may stand inside a link once its start is known: everything up to a blank, a control character,
// a quote, an angle bracket or a character that is neither ASCII nor a letter or digit.
bool isLinkBodyChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u > 0x20 && u != 0x7F && u != u'<' && u != u'>' && u != u'"' && u != u'`';
    return isWordChar(c);
}

bool isHostChar(QChar c)
{
    return isWordChar(c) || c == u'-';
}

bool isEmailLocalChar(QChar c)
{
    return isAsciiAlnum(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

bool startsWithAt(QStringView text, qsizetype at, QLatin1StringView prefix)
{
    return text.size() - at >= prefix.size() &&
           text.sliced(at, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The end of a host of dot-separated labels starting at `from`, and whether it is a real domain: two labels
// at least, the last one two letters or more. Stops before a dot that no label follows.
struct Host
{
    qsizetype end = 0;
    bool valid = false;
};

Host scanHost(QStringView text, qsizetype from)
{
    qsizetype i = from;
    int labels = 0;
    qsizetype lastLabelStart = from;
    while (i < text.size() && isHostChar(text[i])) {
        lastLabelStart = i;
        while (i < text.size() && isHostChar(text[i]))
            ++i;
        ++labels;
        if (i + 1 < text.size() && text[i] == u'.' && isHostChar(text[i + 1]))
            ++i;
        else
            break;
    }
    bool tldLetters = i - lastLabelStart >= 2;
    for (qsizetype k = lastLabelStart; tldLetters && k < i; ++k)
        tldLetters = text[k].unicode() >= 0x80 ? text[k].isLetter() : isAsciiLetter(text[k]);
    return {i, labels >= 2 && tldLetters};
}

// The end of the run of link characters from `from`, less trailing punctuation and closing brackets that
// nothing inside the link opened.
qsizetype linkBodyEnd(QStringView text, qsizetype from)
{
    qsizetype end = from;
    int round = 0, square = 0, curly = 0;
    while (end < text.size() && isLinkBodyChar(text[end])) {
        switch (text[end].unicode()) {
        case u'(':
            ++round;
            break;
        case u')':
            --round;
            break;
        case u'[':
            ++square;
            break;
        case u']':
            --square;
            break;
        case u'{':
            ++curly;
            break;
        case u'}':
            --curly;
            break;
        default:
            break;
        }
        ++end;
    }
    while (end > from) {
        const char16_t last = text[end - 1].unicode();
        if (last == u'.' || last == u',' || last == u';' || last == u':' || last == u'!' || last == u'?' ||
            last == u'\'') {
            --end;
        } else if (last == u')' && round < 0) {
            ++round;
            --end;
        } else if (last == u']' && square < 0) {
            ++square;
            --end;
        } else if (last == u'}' && curly < 0) {
            ++curly;
            --end;
        } else {
            break;
        }
    }
    return end;
}

} // namespace

QList<LinkMatch> detectLinks(QStringView text)
{
    static constexpr QLatin1StringView http("http://");
    static constexpr QLatin1StringView https("https://");
    static constexpr QLatin1StringView mailto("mailto:");
    static constexpr QLatin1StringView www("www.");

    QList<LinkMatch> links;
    const qsizetype size = text.size();
    // Where the run of e-mail local-part characters before the cursor starts.
    qsizetype localStart = 0;
    qsizetype i = 0;
    const auto addLink = [&](qsizetype start, qsizetype end, QString url) {
        links.append({start, end - start, std::move(url)});
        i = end;
        localStart = end;
    };
    while (i < size) {
        const QChar c = text[i];
        const bool atWordStart = i == 0 || (!isWordChar(text[i - 1]) && text[i - 1] != u'.' &&
                                            text[i - 1] != u'@' && text[i - 1] != u'-');
        if (atWordStart && (c == u'h' || c == u'H')) {
            const qsizetype scheme = startsWithAt(text, i, https)  ? https.size()
                                     : startsWithAt(text, i, http) ? http.size()
                                                                   : 0;
            if (scheme > 0 && i + scheme < size &&
                (isWordChar(text[i + scheme]) || text[i + scheme] == u'[')) {
                const qsizetype end = linkBodyEnd(text, i + scheme);
                if (end > i + scheme) {
                    addLink(i, end, text.sliced(i, end - i).toString());
                    continue;
                }
            }
        }
        if (atWordStart && (c == u'w' || c == u'W') && startsWithAt(text, i, www)) {
            const Host host = scanHost(text, i + www.size());
            // The host decides; a path after it runs on with the link. A "www." inside a host never starts a
            // scan of its own (a dot or a letter stands before it), so every host is scanned once.
            if (host.valid) {
                const qsizetype end = linkBodyEnd(text, i);
                addLink(i, end, QStringLiteral("http://") + text.sliced(i, end - i));
                continue;
            }
        }
        if (atWordStart && (c == u'm' || c == u'M') && startsWithAt(text, i, mailto)) {
            const qsizetype local = i + mailto.size();
            qsizetype at = local;
            while (at < size && isEmailLocalChar(text[at]))
                ++at;
            if (at > local && at < size && text[at] == u'@') {
                const Host host = scanHost(text, at + 1);
                if (host.valid) {
                    qsizetype end = host.end;
                    if (end < size && text[end] == u'?')
                        end = std::max(end, linkBodyEnd(text, end));
                    addLink(i, end, text.sliced(i, end - i).toString());
                    continue;
                }
            }
        }
        if (c == u'@') {
            qsizetype local = localStart;
            while (local < i && text[local] == u'.')
                ++local;
            const Host host = local < i ? scanHost(text, i + 1) : Host{};
            if (host.valid) {
                addLink(local, host.end, QStringLiteral("mailto:") + text.sliced(local, host.end - local));
                continue;
            }
        }
        ++i;
        if (!isEmailLocalChar(c))
            localStart = i;
    }
    return links;
}

} // namespace kairu
