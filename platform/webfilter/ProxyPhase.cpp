/*
 * Runs one blocking phase by recording, changing and putting back the desktop's proxy values.
 * `apply` reads the user's values, writes the restore file, starts the proxy, writes a PAC file
 * holding its port, and last points the desktop at that file; `end` puts the values back first and
 * then stops the proxy. `restore` does the comparing and writing for both `end`, which passes the
 * members, and `restoreLeftOver`, which passes what it parsed from the restore file. While that
 * file exists and no phase holds `m_pac`, a new phase is refused.
 */
#include "platform/webfilter/ProxyPhase.h"

#include "platform/webfilter/PacScript.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <atomic>

namespace kairu {

Q_LOGGING_CATEGORY(lcProxyPhase, "kairu.webfilter")

namespace {

QJsonObject toJson(const DesktopProxySettings::Values& values)
{
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Reverses `toJson`; a value that is not a JSON string comes back as an empty string.
DesktopProxySettings::Values fromJson(const QJsonObject& object)
{
    DesktopProxySettings::Values values;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

// Written in full or not at all, readable by the user alone.
bool writePrivately(const QString& path, const QByteArray& content)
{
    // The permissions are narrowed before the content goes in, so it is at no time readable by
    // others. An early return leaves `commit` uncalled, and `QSaveFile` then drops its temporary
    // file and keeps the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(content) != content.size() || !file.commit())
        return false;
    return true;
}

} // namespace

ProxyPhase::ProxyPhase(std::unique_ptr<DesktopProxySettings> settings, QString folder)
    : m_settings(std::move(settings)), m_folder(std::move(folder))
{
}

// The body runs before the members are destroyed, so `end` can still use `m_settings` and
// `m_proxy`.
ProxyPhase::~ProxyPhase()
{
    end();
}

QString ProxyPhase::restoreFile() const
{
    return m_folder + QStringLiteral("/website-blocking.json");
}

QString ProxyPhase::newPacPath() const
{
    // The counter separates names made within the same millisecond, such as two ending in `-1.pac`
    // and `-2.pac`. The prefix and suffix must stay in step with the check in `removeOurPac`.
    static std::atomic<int> made = 0;
    return m_folder +
           QStringLiteral("/website-blocking-%1-%2.pac").arg(QDateTime::currentMSecsSinceEpoch()).arg(++made);
}

QString ProxyPhase::unavailableReason() const
{
    if (QString reason = m_settings->unavailableReason(); !reason.isEmpty())
        return reason;
    // During a phase the setting names Kairu's own PAC file, so the checks below, meant for the
    // user's values, apply only outside one.
    if (isActive())
        return {};
    if (restorePending())
        return QStringLiteral(
            "The desktop's proxy settings of an earlier blocking phase could not be put back "
            "yet; Kairu tries again when a phase ends and at the next start.");
    const auto values = m_settings->read();
    if (!values)
        return QStringLiteral("The desktop's proxy settings cannot be read.");
    if (!m_settings->setsNoProxy(*values))
        return QStringLiteral("A proxy is already set in the desktop's settings; Kairu leaves it alone.");
    return {};
}

// A non-empty `m_pac` means the restore file belongs to the phase this object is starting or
// running, not to an earlier one.
bool ProxyPhase::restorePending() const
{
    return QFileInfo::exists(restoreFile()) && !isActive() && m_pac.isEmpty();
}

bool ProxyPhase::writeRestoreFile()
{
    // `restoreLeftOver` reads these same keys in a later run. "desktop" lets `restore` turn down
    // values saved from another desktop, and "pac" names the file to remove afterwards.
    const QJsonObject object{{QStringLiteral("desktop"), m_settings->name()},
                             {QStringLiteral("saved"), toJson(m_saved)},
                             {QStringLiteral("ours"), toJson(m_ours)},
                             {QStringLiteral("oursBefore"), toJson(m_oursBefore)},
                             {QStringLiteral("pac"), m_pac}};
    return writePrivately(restoreFile(), QJsonDocument(object).toJson());
}

QString ProxyPhase::apply(const HostRules& rules, const QByteArray& refusalPage)
{
    // The PAC file depends on the rules and the port alone, so with equal rules just the refusal
    // page is handed on and the desktop's setting is left as it is.
    if (isActive() && rules == m_rules) {
        m_proxy.setRules(rules, refusalPage);
        return {};
    }
    if (!isActive()) {
        // The record of a phase whose values are not back yet is never written over: it is the only copy.
        if (restorePending())
            restoreLeftOver();
        if (QString reason = unavailableReason(); !reason.isEmpty())
            return reason;
        if (!QDir().mkpath(m_folder))
            return QStringLiteral("The folder %1 cannot be made.").arg(m_folder);
        // Read again: the program that answered a moment ago may fail now.
        const auto values = m_settings->read();
        if (!values)
            return QStringLiteral("The desktop's proxy settings cannot be read.");
        // Saved only when no phase runs: on a change of rules the desktop holds Kairu's values,
        // and saving those would lose the user's.
        m_saved = *values;
    }
    // The old PAC file is kept until the setting names the new one, since browsers may read it
    // until then. It is empty for the first rules of a phase.
    const QString previousPac = m_pac;
    // Killed between the two writes, the next start still knows the address the setting may hold.
    m_oursBefore = m_ours;
    m_pac = newPacPath();
    m_ours = m_settings->pointingAt(QUrl::fromLocalFile(m_pac));
    // The user's values are safe on disk before anything of theirs changes.
    if (!writeRestoreFile()) {
        m_pac = previousPac;
        return QStringLiteral("The file %1 cannot be written.").arg(restoreFile());
    }
    // The proxy starts before the PAC file is written because the script needs its port; 0 means
    // it did not start.
    const quint16 port = m_proxy.start(rules, refusalPage);
    if (port == 0 || !writePrivately(m_pac, makePacScript(rules, port).toUtf8())) {
        // The restore file is already on disk here, so `end` is needed to clear it. In a new phase
        // the setting is still untouched, `restore` finds nothing to put back, and the files go at
        // once.
        end();
        return QStringLiteral("Kairu's proxy cannot start.");
    }
    m_rules = rules;
    if (!m_settings->write(m_ours)) {
        end();
        return QStringLiteral("The desktop's proxy settings cannot be written.");
    }
    if (!previousPac.isEmpty())
        QFile::remove(previousPac);
    qCInfo(lcProxyPhase) << "blocking through the proxy on port" << port;
    return {};
}

bool ProxyPhase::restore(const QString& settingsName, const DesktopProxySettings::Values& saved,
                         const DesktopProxySettings::Values& ours,
                         const DesktopProxySettings::Values& oursBefore)
{
    // Another desktop's values wait for a run on that desktop.
    if (settingsName != m_settings->name())
        return false;
    const auto current = m_settings->read();
    if (!current)
        return false;
    DesktopProxySettings::Values back;
    // A key goes back only while it holds a value Kairu set. With A saved and B ours, a current B
    // is returned to A, while a C the user chose meanwhile stays. The `contains` test keeps a key
    // missing from `oursBefore` from matching through the default that `value` returns. Keys that
    // already hold the saved value are skipped, which lets a repeated attempt succeed without
    // writing.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        if ((current->value(it.key()) == ours.value(it.key()) ||
             (oursBefore.contains(it.key()) && current->value(it.key()) == oursBefore.value(it.key()))) &&
            current->value(it.key()) != it.value())
            back.insert(it.key(), it.value());
    if (back.isEmpty())
        return true;
    if (!m_settings->write(back))
        return false;
    // A program may answer success and keep the old value: only what reads back counts.
    const auto after = m_settings->read();
    if (!after)
        return false;
    for (auto it = back.cbegin(); it != back.cend(); ++it)
        if (after->value(it.key()) != it.value())
            return false;
    return true;
}

void ProxyPhase::removeOurPac(const QString& pac) const
{
    // Only a PAC file of ours, in our folder, is removed.
    const QFileInfo pacInfo(pac);
    if (pacInfo.fileName().startsWith(u"website-blocking-") && pacInfo.fileName().endsWith(u".pac") &&
        pacInfo.absolutePath() == QFileInfo(m_folder).absoluteFilePath())
        QFile::remove(pac);
}

// Callable at any time: with no phase it turns into a retry of a left-over restore file, or does
// nothing.
void ProxyPhase::end()
{
    if (m_pac.isEmpty() && !isActive()) {
        if (restorePending())
            restoreLeftOver();
        return;
    }
    // The values go back before the proxy stops, so that the desktop is not left pointing at a
    // proxy that has gone.
    const bool back = restore(m_settings->name(), m_saved, m_ours, m_oursBefore);
    m_proxy.stop();
    if (back) {
        removeOurPac(m_pac);
        QFile::remove(restoreFile());
    } else {
        // The setting may still name the PAC file: it stays, and says DIRECT once the proxy is gone.
        qCWarning(lcProxyPhase) << "the desktop's proxy settings could not be put back; kept" << restoreFile()
                                << "to try again";
    }
    // Cleared even after a failed restore: the file now holds the only copy, and the empty `m_pac`
    // makes `restorePending` true, so the next `apply` or `end` tries again from it.
    m_pac.clear();
    m_saved.clear();
    m_ours.clear();
    m_oursBefore.clear();
    m_rules = {};
}

bool ProxyPhase::restoreLeftOver()
{
    QFile file(restoreFile());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcProxyPhase) << "cannot read" << restoreFile();
        return false;
    }
    QJsonParseError error{};
    // At most 65,536 bytes are read; a longer record is cut off, fails to parse and is handled as
    // unreadable.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024), &error);
    file.close();
    const QJsonObject object = document.object();
    if (error.error != QJsonParseError::NoError || !object.value(QStringLiteral("saved")).isObject()) {
        // Nothing in it can be put back; set aside for the user rather than left to stop every phase.
        const QString aside = restoreFile() + QStringLiteral(".unreadable");
        if (!QFileInfo::exists(aside) && QFile::rename(restoreFile(), aside))
            qCWarning(lcProxyPhase) << "an unreadable restore file was set aside as" << aside;
        // After the rename nothing exists under the old name and the result is true. An earlier
        // `.unreadable` file is not replaced; the record then stays and the result is false.
        return !file.exists();
    }
    if (!restore(object.value(QStringLiteral("desktop")).toString(),
                 fromJson(object.value(QStringLiteral("saved")).toObject()),
                 fromJson(object.value(QStringLiteral("ours")).toObject()),
                 fromJson(object.value(QStringLiteral("oursBefore")).toObject()))) {
        qCWarning(lcProxyPhase) << "the proxy settings of an earlier run could not be put back yet";
        return false;
    }
    // The PAC file and the record go only after `restore` has succeeded, since a failed attempt
    // needs both again.
    removeOurPac(object.value(QStringLiteral("pac")).toString());
    QFile::remove(restoreFile());
    qCInfo(lcProxyPhase) << "the proxy settings of an earlier run were put back";
    return true;
}

} // namespace kairu
