/*
 * Loads and saves the list of placements as one JSON file. A file that opens but makes no sense is
 * renamed rather than overwritten, and loading then starts with an empty list. If even the
 * renaming fails, a flag blocks later saves so that the damaged file survives. Only unusable ids
 * are repaired in place, since a new number does the user no harm.
 */
#include "widgets/host/PlacementStore.h"

#include "platform/time/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(placementLog, "kairu.widgets.placements")
constexpr int placementsVersion = 1;
} // namespace

PlacementStore::PlacementStore(QString filePath, const Clock& clock)
    : m_filePath(std::move(filePath)), m_clock(clock)
{
}

QString PlacementStore::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kairu/widget-placements.json"));
}

QList<Placement> PlacementStore::load()
{
    QFile file(m_filePath);
    // A first run has no file yet, so this is no damage and is not logged.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(placementLog).noquote() << "cannot read" << m_filePath << file.errorString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        setAside(error.error != QJsonParseError::NoError ? error.errorString()
                                                         : QStringLiteral("not a JSON object"));
        return {};
    }
    const QJsonValue list = document.object().value(QStringLiteral("placements"));
    if (!list.isArray()) {
        setAside(QStringLiteral("no placements list"));
        return {};
    }
    QList<Placement> placements;
    QList<qsizetype> needIds; // placements whose id is missing, empty or held by one before
    QSet<QString> ids;
    for (const QJsonValue& item : list.toArray()) {
        QJsonObject object = item.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        // Of two placements with the same id the first keeps it and the later one is renumbered.
        const bool idSound = id.isString() && !id.toString().isEmpty() && !ids.contains(id.toString());
        if (!idSound)
            object.insert(QStringLiteral("id"), QStringLiteral("unset"));
        const auto placement = placementFromJson(object);
        if (!placement) {
            // One bad item makes the whole file suspect: keep it for the user rather than drop a widget.
            setAside(QStringLiteral("a placement that cannot be read"));
            return {};
        }
        if (idSound)
            ids.insert(placement->id);
        else
            needIds.append(placements.size());
        placements.append(*placement);
    }
    // The id is ours alone (it names nothing the user sees): a placement without a usable one gets a new one,
    // rather than the file its widget is in going aside.
    for (const qsizetype index : needIds) {
        placements[index].id.clear();
        placements[index].id = QString::number(nextPlacementId(placements));
        qCWarning(placementLog).noquote()
            << "a placement in" << m_filePath << "had no usable id; it is now" << placements[index].id;
    }
    return placements;
}

// False means nothing was replaced: the file on disk is as it was before the call.
bool PlacementStore::save(const QList<Placement>& placements)
{
    if (m_stuckDamaged) {
        qCWarning(placementLog).noquote() << "not writing over the damaged" << m_filePath;
        return false;
    }
    QJsonArray list;
    for (const Placement& placement : placements)
        list.append(toJson(placement));
    const QJsonObject root{{QStringLiteral("version"), placementsVersion},
                           {QStringLiteral("placements"), list}};
    // The folder may not exist before the first save, and QSaveFile does not create it.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and renames it over the target in commit(), so a crash
    // midway leaves the old list whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(placementLog).noquote() << "cannot write" << m_filePath << file.errorString();
        return false;
    }
    // Set before the first byte, so the temporary file never holds the list readable by others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Also reports an earlier failed write, which is why the result of write() is not tested.
    if (!file.commit()) {
        qCWarning(placementLog).noquote() << "cannot write" << m_filePath << file.errorString();
        return false;
    }
    return true;
}

// The UTC time to the millisecond keeps the names of damaged files apart, and QFile::rename
// refuses to replace an existing file, so an earlier copy is not lost.
void PlacementStore::setAside(const QString& reason)
{
    const QString target = m_filePath + QStringLiteral(".damaged-") +
                           m_clock.now().toUTC().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    if (QFile::rename(m_filePath, target)) {
        m_setAside = target;
        qCWarning(placementLog).noquote()
            << "placements file damaged (" + reason + "), set aside as" << target << "- starting with none";
    } else {
        // From now on save refuses to write, as it would destroy the only copy of the user's list.
        m_stuckDamaged = true;
        qCWarning(placementLog).noquote()
            << "placements file damaged (" + reason + ") and could not be set aside:" << m_filePath;
    }
}

} // namespace kairu
