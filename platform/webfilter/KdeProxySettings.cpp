/*
 * Edits the proxy group of a KConfig file line by line and then tells running programs to read it
 * again. read() gives both keys, with an empty value for one that is not in the file, and write()
 * leaves out keys whose value is empty. Writing back what read() returned therefore also restores
 * the absence of a key. escaped() and unescaped() translate values between the program and the
 * file.
 */
#include "platform/webfilter/KdeProxySettings.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kairu {

namespace {

const QByteArray group = "[Proxy Settings]";

// KConfig's escapes for the few characters a value may not hold as they are.
QByteArray escaped(const QString& value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QByteArray& value)
{
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (value.at(i) != '\\' || i + 1 == value.size()) {
            out += value.at(i);
            continue;
        }
        const char c = value.at(++i);
        // Besides the escapes written above, "\s" is read as a space; before any other character
        // the backslash is dropped.
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c == 's' ? ' ' : c;
    }
    return QString::fromUtf8(out);
}

bool isGroupLine(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

// The key of a "key=value" line (a localised "key[xx]" counts as another key), empty for other lines.
QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals <= 0 ? QByteArray() : line.left(equals).trimmed();
}

} // namespace

KdeProxySettings::KdeProxySettings(QDBusConnection bus, QString configFile)
    : m_bus(std::move(bus)),
      m_file(configFile.isEmpty()
                 ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/kioslaverc"_qs
                 : std::move(configFile))
{
}

QString KdeProxySettings::unavailableReason() const
{
    const QFileInfo folder(QFileInfo(m_file).absolutePath());
    // The folder is checked, not the file: the file may not exist yet, and QSaveFile creates its
    // temporary file beside it.
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("KDE's settings folder %1 cannot be written.").arg(folder.filePath());
    return {};
}

std::optional<DesktopProxySettings::Values> KdeProxySettings::read() const
{
    // Both keys start out empty, so a missing file or key reads as "not set" and not as a failure.
    Values values{{QString::fromLatin1(typeKey), QString()}, {QString::fromLatin1(scriptKey), QString()}};
    QFile file(m_file);
    if (!file.exists())
        return values;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inGroup = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (isGroupLine(line)) {
            inGroup = line.trimmed() == group;
            continue;
        }
        const QByteArray key = keyOf(line);
        // A repeated key replaces the earlier value, so the last one in the file counts.
        if (inGroup && (key == typeKey || key == scriptKey))
            values.insert(QString::fromLatin1(key), unescaped(line.mid(line.indexOf('=') + 1).trimmed()));
    }
    return values;
}

bool KdeProxySettings::write(const Values& values)
{
    QByteArray text;
    QFile current(m_file);
    if (current.exists()) {
        // A file that exists but cannot be read stops the write; going on would replace its other
        // settings with the proxy group alone.
        if (!current.open(QIODevice::ReadOnly))
            return false;
        text = current.readAll();
        current.close();
    }
    QList<QByteArray> lines = text.split('\n');
    // The newline that ends the file yields an empty last element. It is dropped here because one
    // newline is added again on writing.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Our keys leave the group, then come back at its start with their new values.
    qsizetype groupAt = -1;
    bool inGroup = false;
    for (qsizetype i = 0; i < lines.size();) {
        if (isGroupLine(lines.at(i))) {
            inGroup = lines.at(i).trimmed() == group;
            // The first such group is remembered. Lines are removed only after it has been found,
            // so they lie below it and its index stays right.
            if (inGroup && groupAt < 0)
                groupAt = i;
            ++i;
            continue;
        }
        const QByteArray key = keyOf(lines.at(i));
        // After a removal the next line moves to index i, so i is not advanced. Keys are dropped
        // from each group of this name, which leaves no old value further down to override the new
        // one.
        if (inGroup && values.contains(QString::fromLatin1(key)))
            lines.removeAt(i);
        else
            ++i;
    }
    if (groupAt < 0) {
        // A new group is set off from the text before it by one blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(group);
        groupAt = lines.size() - 1;
    }
    qsizetype at = groupAt + 1;
    // With ProxyType set to 2, the lines "[Proxy Settings]", "ProxyType=0", "X=1" lose the second
    // above and get "ProxyType=2" at index 1, before "X=1".
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!it.value().isEmpty())
            lines.insert(at++, it.key().toUtf8() + '=' + escaped(it.value()));
    QSaveFile file(m_file);
    const QByteArray out = lines.join('\n') + '\n';
    // Until commit() succeeds the old file stays in place. The notice follows it, so that programs
    // reading at once find the new content.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return false;
    // KIO's programs read the file again on this notice.
    QDBusMessage notice = QDBusMessage::createSignal(QStringLiteral("/KIO/Scheduler"),
                                                     QStringLiteral("org.kde.KIO.Scheduler"),
                                                     QStringLiteral("reparseSlaveConfiguration"));
    notice << QString();
    m_bus.send(notice);
    return true;
}

DesktopProxySettings::Values KdeProxySettings::pointingAt(const QUrl& pac) const
{
    return {{QString::fromLatin1(typeKey), QStringLiteral("2")},
            {QString::fromLatin1(scriptKey), pac.toString(QUrl::FullyEncoded)}};
}

bool KdeProxySettings::setsNoProxy(const Values& values) const
{
    const QString type = values.value(QString::fromLatin1(typeKey));
    // A missing ProxyType counts the same as "0".
    return type.isEmpty() || type == u"0";
}

} // namespace kairu
