/*
 * Parses the text of a desktop file into a DesktopEntry, or gives the reason it is refused.
 * parse() checks size and encoding, then goes line by line, collecting the keys of the main group
 * in one hash and those of the current other group in a second. Once every line has passed, it
 * picks out the values it needs, with execProgram() cutting the program out of Exec. localeKeys()
 * runs separately beforehand: its list is what parse() expects as the locales for the name.
 */
#include "platform/desktopapps/DesktopEntryParser.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace kairu {

namespace {

bool isKeyChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

bool isLocaleChar(QChar c)
{
    return isKeyChar(c) || c == u'_' || c == u'@' || c == u'.';
}

bool isGroupChar(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'[' && c != u']';
}

// The escapes of a string value; any other backslash stays, as lists use "\;".
QString unescape(QStringView value)
{
    // The text "a\sb" becomes "a b", while "a\;b" keeps its backslash. A backslash at the very end
    // has nothing to escape and is copied as it is.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

// A missing key counts as false. The spelling is exact, so "True" or "1" is an error. Callers must
// tell the two levels apart: testing the result itself asks whether reading worked, and
// dereferencing it gives the value.
tl::expected<bool, QString> readBool(const QHash<QString, QString>& values, const QString& key)
{
    const auto it = values.constFind(key);
    if (it == values.cend())
        return false;
    if (*it == u"true")
        return true;
    if (*it == u"false")
        return false;
    return tl::make_unexpected(key + QStringLiteral(" is neither true nor false"));
}

} // namespace

QStringList DesktopEntryParser::localeKeys(const QString& posixLocale)
{
    // "de_AT.UTF-8@euro": the encoding is never part of a key.
    QString locale = posixLocale;
    QString modifier;
    // The modifier stands last, so it is cut off before the encoding: "de_AT.UTF-8@euro" leaves
    // "de_AT.UTF-8" and "euro", and the next step leaves "de_AT".
    if (const qsizetype at = locale.indexOf(u'@'); at >= 0) {
        modifier = locale.mid(at + 1);
        locale.truncate(at);
    }
    if (const qsizetype dot = locale.indexOf(u'.'); dot >= 0)
        locale.truncate(dot);
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        return {};
    QString lang = locale;
    QString country;
    if (const qsizetype underscore = locale.indexOf(u'_'); underscore >= 0) {
        lang = locale.left(underscore);
        country = locale.mid(underscore + 1);
    }
    // Most specific first, since parse() takes the first match: "de_AT.UTF-8@euro" gives
    // "de_AT@euro", "de_AT", "de@euro" and "de"; plain "de" gives just "de".
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        keys << lang + u'_' + country;
    if (!modifier.isEmpty())
        keys << lang + u'@' + modifier;
    keys << lang;
    return keys;
}

QString DesktopEntryParser::execProgram(const QString& exec)
{
    qsizetype i = 0;
    while (i < exec.size() && (exec[i] == u' ' || exec[i] == u'\t'))
        ++i;
    QString program;
    if (i < exec.size() && exec[i] == u'"') {
        // Within quotes, blanks belong to the program and a backslash stands for the character
        // after it: "/opt/my app/run" in quotes followed by %U gives /opt/my app/run. Without a
        // closing quote, the rest of the text is taken.
        for (++i; i < exec.size() && exec[i] != u'"'; ++i) {
            if (exec[i] == u'\\' && i + 1 < exec.size())
                ++i;
            program += exec[i];
        }
        return program;
    }
    for (; i < exec.size() && exec[i] != u' ' && exec[i] != u'\t'; ++i)
        program += exec[i];
    return program;
}

tl::expected<DesktopEntry, QString> DesktopEntryParser::parse(const QByteArray& bytes, const QString& id,
                                                             const QStringList& locales)
{
    // A caller may pass a cut-off read as long as it holds at least one byte over the limit, as
    // DesktopApplications::scan does; 65537 bytes are enough to be refused here.
    if (bytes.size() > maxSize)
        return tl::make_unexpected(QStringLiteral("larger than %1 bytes").arg(maxSize));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return tl::make_unexpected(QStringLiteral("not UTF-8"));
    if (text.contains(QChar(0)))
        return tl::make_unexpected(QStringLiteral("holds a NUL character"));

    QHash<QString, QString> entry; // keys of the [Desktop Entry] group, locale suffix included
    QSet<QString> groups;
    QString group;
    QHash<QString, QString> other; // keys of the current other group, only to find repeats
    const auto lines = QStringView(text).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString where = QStringLiteral("line %1: ").arg(n + 1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Three characters is the shortest header with a name, such as "[x]"; "[]" is refused.
            if (!line.endsWith(u']') || line.size() < 3)
                return tl::make_unexpected(where + QStringLiteral("malformed group header"));
            const QStringView name = line.mid(1, line.size() - 2);
            for (QChar c : name)
                if (!isGroupChar(c))
                    return tl::make_unexpected(where + QStringLiteral("malformed group header"));
            if (groups.isEmpty() && name != u"Desktop Entry")
                return tl::make_unexpected(where + QStringLiteral("the first group is not [Desktop Entry]"));
            if (groups.contains(name.toString()))
                return tl::make_unexpected(where + QStringLiteral("group repeated"));
            group = name.toString();
            groups.insert(group);
            // Repeats matter within one group, so the next group starts with no keys; the main
            // group's hash is kept for the end.
            other.clear();
            continue;
        }
        if (groups.isEmpty())
            return tl::make_unexpected(where + QStringLiteral("a key before any group"));
        const qsizetype eq = line.indexOf(u'=');
        // Catches both a line without "=" (-1) and one that starts with it (0). Later "=" signs
        // belong to the value.
        if (eq <= 0)
            return tl::make_unexpected(where + QStringLiteral("neither a key nor a group"));
        const QStringView key = line.left(eq).trimmed();
        qsizetype k = 0;
        while (k < key.size() && isKeyChar(key[k]))
            ++k;
        if (k == 0)
            return tl::make_unexpected(where + QStringLiteral("malformed key"));
        // What follows the key characters must be a locale in brackets. For "Name[de_AT]", k is 4
        // and the size 11, so the five characters from index 5, "de_AT", are checked.
        if (k < key.size()) {
            if (key[k] != u'[' || !key.endsWith(u']') || key.size() - k < 3)
                return tl::make_unexpected(where + QStringLiteral("malformed key"));
            for (QChar c : key.mid(k + 1, key.size() - k - 2))
                if (!isLocaleChar(c))
                    return tl::make_unexpected(where + QStringLiteral("malformed locale"));
        }
        // The hash is keyed by the whole key text, so "Name" and "Name[de]" stand side by side
        // while a second "Name[de]" is refused. Keys of other groups are checked as strictly,
        // though their values are never used.
        QHash<QString, QString>& values = group == u"Desktop Entry" ? entry : other;
        const QString keyText = key.toString();
        if (values.contains(keyText))
            return tl::make_unexpected(where + keyText + QStringLiteral(" repeated"));
        QStringView value = line.mid(eq + 1);
        // Blanks after "=" are dropped before unescaping, so a leading space written as "\s"
        // survives. Trailing blanks stay.
        while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
            value = value.mid(1);
        values.insert(keyText, unescape(value));
    }

    if (groups.isEmpty())
        return tl::make_unexpected(QStringLiteral("no [Desktop Entry] group"));
    if (entry.value(QStringLiteral("Type")) != u"Application")
        return tl::make_unexpected(QStringLiteral("not an application"));
    DesktopEntry result;
    result.id = id;
    result.name = entry.value(QStringLiteral("Name"));
    // The plain Name is required even when a translated one exists, as it is the fallback for
    // every locale.
    if (result.name.isEmpty())
        return tl::make_unexpected(QStringLiteral("no Name"));
    for (const QString& locale : locales) {
        const auto it = entry.constFind(QStringLiteral("Name[") + locale + u']');
        // An empty translation is passed over, and the next, less specific locale gets its turn.
        if (it != entry.cend() && !it->isEmpty()) {
            result.name = *it;
            break;
        }
    }
    result.icon = entry.value(QStringLiteral("Icon"));
    result.startupWMClass = entry.value(QStringLiteral("StartupWMClass"));
    result.execProgram = execProgram(entry.value(QStringLiteral("Exec")));
    const auto noDisplay = readBool(entry, QStringLiteral("NoDisplay"));
    if (!noDisplay)
        return tl::make_unexpected(noDisplay.error());
    const auto hidden = readBool(entry, QStringLiteral("Hidden"));
    if (!hidden)
        return tl::make_unexpected(hidden.error());
    result.noDisplay = *noDisplay;
    result.hidden = *hidden;
    return result;
}

} // namespace kairu
