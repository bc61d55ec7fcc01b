/*
 * Keeps the desktop's proxy mode and PAC address by running a command-line program once per key.
 * Reading, writing and the key check in unavailableReason() all go through run(), which blocks the
 * caller until the program ends or the timeout passes and turns a failure into nullopt. Values
 * cross that border as GVariant text, wrapped by quoted() and taken apart by unquoted().
 * pointingAt() just builds values; nothing changes on the desktop until write() gets them.
 */
#include "platform/webfilter/GnomeProxySettings.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace kairu {

Q_LOGGING_CATEGORY(lcGnomeProxy, "kairu.webfilter.gnome")

namespace {

const QString modeKey = QStringLiteral("mode");
const QString urlKey = QStringLiteral("autoconfig-url");

} // namespace

GnomeProxySettings::GnomeProxySettings(QString program, std::chrono::milliseconds timeout)
    : m_program(std::move(program)), m_timeout(timeout)
{
}

std::optional<QString> GnomeProxySettings::run(const QStringList& arguments) const
{
    QProcess process;
    process.start(m_program, arguments, QIODevice::ReadOnly);
    // The wait also returns false when the program could not be started, so a missing program, a
    // timeout, a crash and a non-zero exit code share one failure path.
    if (!process.waitForFinished(int(m_timeout.count())) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // After a timeout the program is still running: it is killed and waited for, so that it
        // has ended before `process` is destroyed.
        process.kill();
        process.waitForFinished();
        qCWarning(lcGnomeProxy).noquote()
            << m_program << arguments.value(0)
            << "failed:" << QString::fromUtf8(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString GnomeProxySettings::unavailableReason() const
{
    if (QStandardPaths::findExecutable(m_program).isEmpty())
        return QStringLiteral("The gsettings program is not installed.");
    const auto keys = run({QStringLiteral("list-keys"), QString::fromLatin1(schema)});
    // Lines are compared whole, so a key that merely contains "mode" in its name does not count.
    if (!keys || !keys->split(u'\n').contains(modeKey) || !keys->split(u'\n').contains(urlKey))
        return QStringLiteral("The desktop's proxy settings are not installed (gsettings-desktop-schemas).");
    return {};
}

std::optional<DesktopProxySettings::Values> GnomeProxySettings::read() const
{
    Values values;
    for (const QString& key : {modeKey, urlKey}) {
        const auto text = run({QStringLiteral("get"), QString::fromLatin1(schema), key});
        const auto value = text ? unquoted(*text) : std::nullopt;
        // One unreadable key voids the whole result, so a caller never gets half of the settings.
        if (!value)
            return std::nullopt;
        values.insert(key, *value);
    }
    return values;
}

bool GnomeProxySettings::write(const Values& values)
{
    // The address first: a browser that sees the mode change finds the file already named.
    bool written = true;
    for (const QString& key : {urlKey, modeKey}) {
        if (!values.contains(key))
            continue;
        // run() stands left of && so that the second key is still written after the first one
        // failed. Its result is tested as an optional: empty output counts as success.
        written = run({QStringLiteral("set"), QString::fromLatin1(schema), key, quoted(values.value(key))}) &&
                  written;
    }
    return written;
}

DesktopProxySettings::Values GnomeProxySettings::pointingAt(const QUrl& pac) const
{
    return {{modeKey, QStringLiteral("auto")}, {urlKey, pac.toString(QUrl::FullyEncoded)}};
}

bool GnomeProxySettings::setsNoProxy(const Values& values) const
{
    return values.value(modeKey) == u"none";
}

QString GnomeProxySettings::quoted(const QString& value)
{
    QString escaped = value;
    // Backslashes are doubled before apostrophes are escaped; the other way round, the backslashes
    // just added would be doubled too. The value it's becomes 'it\'s'.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

std::optional<QString> GnomeProxySettings::unquoted(const QString& text)
{
    if (text.size() < 2 || text.front() != text.back() || (text.front() != u'\'' && text.front() != u'"'))
        return std::nullopt;
    QString value;
    const QStringView inner = QStringView(text).mid(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        QChar c = inner.at(i);
        if (c == u'\\') {
            // A backslash as the last inner character means the closing quote was itself escaped,
            // so the text is no complete string.
            if (++i == inner.size())
                return std::nullopt;
            c = inner.at(i);
        } else if (c == text.front()) {
            return std::nullopt;
        }
        value += c;
    }
    return value;
}

} // namespace kairu
