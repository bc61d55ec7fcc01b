/*
 * Reports time zone changes from two independent sources: timedated's property signal and a watch
 * on the folder of the local-time link. Either one emits timeZoneChanged by itself, so one change
 * can be announced twice.
 */
#include "platform/workspace/TimeZoneWatcher.h"

#include <QDateTime>
#include <QFileInfo>

namespace kairu {

namespace {
const QString timedateService = QStringLiteral("org.freedesktop.timedate1");
const QString timedatePath = QStringLiteral("/org/freedesktop/timedate1");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString timezoneProperty = QStringLiteral("Timezone");
} // namespace

TimeZoneWatcher::TimeZoneWatcher(QDBusConnection systemBus, QString localTimeLink, QObject* parent)
    : QObject(parent), m_bus(std::move(systemBus)), m_localTimeLink(std::move(localTimeLink))
{
}

void TimeZoneWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_bus.isConnected())
        m_bus.connect(timedateService, timedatePath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                      this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // The link is replaced, not written: its folder sees the change.
    m_identity = localTimeIdentity();
    // The folder also reports changes to unrelated entries; checkLocalTimeLink() filters those by
    // comparing with the identity stored just before.
    m_folderWatcher.addPath(QFileInfo(m_localTimeLink).absolutePath());
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &TimeZoneWatcher::checkLocalTimeLink);
}

void TimeZoneWatcher::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                          const QStringList& invalidated)
{
    // A service may send the new value or just name the property as invalidated; both count, and
    // the value itself is not used.
    if (interface == timedateService &&
        (changed.contains(timezoneProperty) || invalidated.contains(timezoneProperty)))
        Q_EMIT timeZoneChanged();
}

// The prefixes keep a link and a plain file from comparing equal. A missing file gives an empty
// string, so removal and return both count as changes.
QString TimeZoneWatcher::localTimeIdentity() const
{
    const QFileInfo link(m_localTimeLink);
    if (link.isSymLink())
        return u"link "_qs + link.symLinkTarget();
    if (!link.exists())
        return QString();
    return u"file "_qs + QString::number(link.size()) + u' ' +
           QString::number(link.lastModified().toMSecsSinceEpoch());
}

void TimeZoneWatcher::checkLocalTimeLink()
{
    const QString identity = localTimeIdentity();
    if (identity == m_identity)
        return;
    m_identity = identity;
    Q_EMIT timeZoneChanged();
}

} // namespace kairu
