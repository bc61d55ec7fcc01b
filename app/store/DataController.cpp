#include "app/store/DataController.h"

#include "app/store/AppGroup.h"
#include "app/store/StoreSchema.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kairu {
namespace {

const QString kStoreFileName = QStringLiteral("Kairu.sqlite");

DataController::UsageEventSink& loadFailureReporter()
{
    static DataController::UsageEventSink sink;
    return sink;
}

std::shared_ptr<ObjectStore> openOrStop(const QString& path, const ObjectStore::Options& options)
{
    auto store = ObjectStore::open(path, kairuStoreSchema(), options);
    if (!store) {
        const QString description = store.error().localizedDescription();
        if (const auto& report = loadFailureReporter())
            report(QStringLiteral("DataController crash"), {{QStringLiteral("error"), description}});
        // Running on without the store would lose sessions; the file stays as it is for the user to recover.
        qFatal("Unresolved error %s, {sqliteCode = %d}", qPrintable(description), store.error().sqliteCode);
    }
    return *store;
}

// Once per damage: the check that found it says so (`newlyFound`), and a later start knows it already.
void reportDamage(const StoreIntegrity& found)
{
    if (!found.isDamage() || !found.newlyFound)
        return;
    const QString description = StoreError{StoreError::Kind::damaged, found.detail, 0}.localizedDescription();
    const QString copy = found.keptAside.isEmpty() ? QStringLiteral("no copy could be made")
                                                   : QStringLiteral("a copy is kept at ") + found.keptAside;
    if (found.state == StoreIntegrity::State::recovered) {
        qCritical().noquote() << description + u"; " + copy + u"; rebuilt with the" << found.recoveredRows
                              << "records that could still be read";
    } else {
        qCritical().noquote() << description + u"; " + copy +
                                     u"; changes are not saved until it is rebuilt at the next start";
    }
    if (const auto& report = loadFailureReporter())
        report(QStringLiteral("DataController damaged"), {{QStringLiteral("error"), description}});
}

} // namespace

void DataController::setLoadFailureReporter(UsageEventSink sink)
{
    loadFailureReporter() = std::move(sink);
}

bool DataController::moveOldStore(const QString& oldPath, const QString& newPath, FaultInjector* faults)
{
    auto copied = ObjectStore::copyStoreFile(oldPath, newPath, faults);
    if (!copied) {
        qWarning().noquote() << "Moving the store failed; the old store stays in use:"
                             << copied.error().localizedDescription();
        return false;
    }
    if (!ObjectStore::removeStoreFiles(oldPath, faults))
        qWarning().noquote() << "The old store could not be removed from" << oldPath;
    return true;
}

DataController::DataController(const QString& storePath, const QString& oldStorePath,
                               ObjectStore::Options options)
{
    QString path = storePath;
    if (QFileInfo::exists(oldStorePath) && !QFileInfo::exists(storePath)) {
        if (QFileInfo(oldStorePath).size() == 0) {
            // No run of ours leaves an empty store; what stands there is left alone and a new store made.
            qWarning().noquote() << "The empty file" << oldStorePath
                                 << "is not a store and is left there; a new store is made";
        } else if (!moveOldStore(oldStorePath, storePath, options.faults.get())) {
            path = oldStorePath;
        }
    }
    m_store = openOrStop(path, options);
    if (path == storePath)
        if (const int removed = ObjectStore::removeUnfinishedCopies(storePath); removed > 0)
            qInfo().noquote() << "Removed" << removed << "unfinished copies of the store beside" << storePath;
    m_context = std::make_unique<Context>(m_store);
    m_worker = std::make_unique<StoreWorker>(m_store);

    const StoreIntegrity atOpen = m_store->integrity();
    if (atOpen.state != StoreIntegrity::State::unchecked) {
        reportDamage(atOpen);
        m_integrity = QtFuture::makeReadyFuture(atOpen);
        return;
    }
    // The worker's first job: nothing it runs later starts before the check is done.
    Context* main = m_context.get();
    m_integrity = m_worker->run([store = m_store, main] {
        const StoreIntegrity found = store->checkIntegrity();
        if (found.isDamage())
            main->perform([found] { reportDamage(found); });
        return found;
    });
}

DataController::~DataController() = default;

namespace {
bool& sharedMade()
{
    static bool made = false;
    return made;
}

std::unique_ptr<DataController>& sharedInstance()
{
    // Made inside the static's initialiser, so that it goes before the SQL driver's statics that making it
    // brings up.
    static std::unique_ptr<DataController> instance = [] {
        sharedMade() = true;
        return std::make_unique<DataController>(DataController::appGroupURL(), DataController::oldStoreURL());
    }();
    return instance;
}
} // namespace

DataController& DataController::shared()
{
    const auto& instance = sharedInstance();
    if (!instance)
        qFatal("The store was used after the program closed it");
    return *instance;
}

void DataController::closeShared()
{
    if (sharedMade())
        sharedInstance().reset();
}

QString DataController::appGroupURL()
{
    static const QString url = QDir(AppGroup::groupURL()).filePath(kStoreFileName);
    return url;
}

QString DataController::oldStoreURL()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kStoreFileName);
}

const QList<int>& DataController::emptyDayArray()
{
    static const QList<int> hours(24, 0);
    return hours;
}

const QString& DataController::initialRowHighlightString()
{
    static const QString text = QStringList(24, QStringLiteral("0")).join(u'|');
    return text;
}

void DataController::synchronize()
{
    Context* main = m_context.get();
    m_worker->run([&background = m_worker->context(), main] {
        if (auto saved = background.save(); !saved) {
            qWarning().noquote() << saved.error().localizedDescription();
            return;
        }
        // Handed to the GUI thread without waiting for it: the worker never blocks on another queue.
        main->perform([main] {
            if (auto saved = main->save(); !saved)
                qWarning().noquote() << saved.error().localizedDescription();
        });
    });
}

tl::expected<void, StoreError> DataController::saveContext()
{
    if (!m_context->hasChanges())
        return {};
    return m_context->save();
}

QFuture<tl::expected<void, StoreError>> DataController::resetBaseEntity()
{
    // The edits' field versions go too: the log is replayed over the empty stores.
    return resetEntities({QStringLiteral("SessionTask"), QStringLiteral("EventFieldVersion")});
}

QFuture<tl::expected<void, StoreError>> DataController::resetAllEntity()
{
    return resetEntities({QStringLiteral("SessionTask"), QStringLiteral("EventStore"),
                          QStringLiteral("EventSourceDB"), QStringLiteral("EventSourceDBPending"),
                          QStringLiteral("EventFieldVersion")});
}

QFuture<tl::expected<void, StoreError>> DataController::resetEntities(QStringList entityNames)
{
    return m_worker->run([&background = m_worker->context(),
                          entityNames]() -> tl::expected<void, StoreError> {
        for (const QString& entity : entityNames) {
            // The names are ours; table names cannot be bound.
            auto deleted = background.change(entity, QStringLiteral("DELETE FROM \"%1\"").arg(entity), {});
            if (!deleted) {
                // All or nothing: a reset that stops half-way would leave sessions without their events.
                background.rollback();
                return tl::unexpected(deleted.error());
            }
        }
        auto saved = background.save();
        if (!saved)
            background.rollback();
        return saved;
    });
}

} // namespace kairu
