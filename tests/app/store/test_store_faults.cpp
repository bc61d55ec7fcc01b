#include "SessionStoreFixture.h"
#include "platform/objectstore/FaultLoop.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

template <class T> T waitFor(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

// A repository call that failed under a fault must say the store failed: read as "not found", a stale
// version or a duplicate id, the event log would skip the write for good.
bool worked(const tl::expected<SessionTaskStruct, SessionTaskError>& result)
{
    if (!result && result.error().isSemantic())
        QTest::qFail(qPrintable(u"a store fault read as: "_qs + result.error().localizedDescription()),
                     __FILE__, __LINE__);
    return result.has_value();
}

SessionTaskStruct session(const QString& id)
{
    return sessionTask(id, "2024-01-01T09:00:00Z", "2024-01-01T09:25:00Z", SessionTaskType::fullFocus,
                       {pause("2024-01-01T09:05:00Z", "2024-01-01T09:06:00Z")}, u"Write "_qs + id);
}

// The group store with its contexts, opened through the fault injector. Holds one session ("a", version 1)
// and one row in each event table once prepared.
struct Fixture
{
    QTemporaryDir dir;
    std::shared_ptr<FaultInjector> faults = std::make_shared<FaultInjector>();
    ManualClock clock;
    std::unique_ptr<DataController> controller;

    ~Fixture()
    {
        faults->disarm();
        controller.reset();
    }
    QString groupPath() const { return dir.filePath(u"group/Kairu.sqlite"_qs); }
    QString oldPath() const { return dir.filePath(u"app/Kairu.sqlite"_qs); }
    BaseSessionTaskCoreDataRepository repo() { return {controller->context(), clock}; }
    bool save() { return controller->saveContext().has_value(); }

    void prepareStore()
    {
        controller = std::make_unique<DataController>(
            groupPath(), oldPath(), ObjectStore::Options{std::chrono::milliseconds(5000), faults});
        Context& main = controller->context();
        QVERIFY(repo().add(session(u"a"_qs), u"1"_qs));
        QVERIFY(main.change(u"EventStore"_qs,
                            u"INSERT INTO EventStore (localEventId, payload) VALUES ('e1', '{}')"_qs, {}));
        QVERIFY(main.change(u"EventSourceDB"_qs,
                            u"INSERT INTO EventSourceDB (localEventId, rawData) VALUES ('e1', x'00ff')"_qs,
                            {}));
        QVERIFY(save());
    }

    // A store left by an earlier version in the app's own folder after a crash: its last commits are still
    // in the WAL, so a move that dropped the WAL, or removed it first, would lose them.
    void prepareOldStore()
    {
        const QString scratch = dir.filePath(u"scratch/Kairu.sqlite"_qs);
        auto store = ObjectStore::open(scratch, kairuStoreSchema());
        QVERIFY(store);
        Context context(*store);
        BaseSessionTaskCoreDataRepository old(context, clock);
        QVERIFY(old.add(session(u"a"_qs), u"1"_qs));
        QVERIFY(old.add(session(u"b"_qs), u"1"_qs));
        QVERIFY(context.save());
        QVERIFY(QDir().mkpath(dir.filePath(u"app"_qs)));
        for (const QString& suffix : {QString(), u"-wal"_qs, u"-shm"_qs})
            QVERIFY(QFile::copy(scratch + suffix, oldPath() + suffix));
    }

    QStringList groupImage() const { return storeImage(groupPath()); }
    QStringList bothImages() const
    {
        return QStringList{u"group:"_qs} + storeImage(groupPath()) + QStringList{u"old:"_qs} +
               storeImage(oldPath());
    }
};

bool addAnother(Fixture& f)
{
    return f.save() && worked(f.repo().add(session(u"z"_qs), u"1"_qs)) && f.save();
}

bool resetBase(Fixture& f)
{
    return waitFor(f.controller->resetBaseEntity()).has_value();
}

bool resetAll(Fixture& f)
{
    return waitFor(f.controller->resetAllEntity()).has_value();
}

QStringList oldPart(const QStringList& image)
{
    return image.mid(image.indexOf(u"old:"_qs));
}

QStringList groupPart(const QStringList& image)
{
    return image.mid(0, image.indexOf(u"old:"_qs));
}

const auto prepareStore = [](Fixture& f) { f.prepareStore(); };
const auto groupImage = [](Fixture& f) { return f.groupImage(); };

bool addB(Fixture& f)
{
    return worked(f.repo().add(session(u"b"_qs), u"1"_qs));
}

bool renameA(Fixture& f)
{
    return worked(f.repo().update({.id = u"a"_qs, .name = u"Renamed"_qs}, u"2"_qs));
}

bool deleteA(Fixture& f)
{
    return worked(f.repo().delete_(u"a"_qs));
}

// Changes on the main context, then its save.
WritePath<Fixture> savedChanges(const char* name, std::initializer_list<bool (*)(Fixture&)> changes)
{
    const QList<bool (*)(Fixture&)> steps(changes);
    return {name,
            prepareStore,
            [steps](Fixture& f) {
                for (const auto step : steps)
                    if (!step(f))
                        return false;
                return f.save();
            },
            groupImage,
            addAnother,
            {}};
}

const WritePath<Fixture> kPaths[] = {
    savedChanges("add", {addB}),
    savedChanges("versioned update", {renameA}),
    savedChanges("delete", {deleteA}),
    // Several changes in one transaction, a read among them, as the event log applies a batch.
    savedChanges("add and update in one save", {addB, renameA}),
    {"reset of the sessions", prepareStore, resetBase, groupImage, resetBase, {}},
    {"reset of everything", prepareStore, resetAll, groupImage, resetAll, {}},
    {"old-store move", [](Fixture& f) { f.prepareOldStore(); },
     [](Fixture& f) { return DataController::moveOldStore(f.oldPath(), f.groupPath(), f.faults.get()); },
     [](Fixture& f) { return f.bothImages(); },
     [](Fixture& f) {
         return QFile::exists(f.groupPath()) || DataController::moveOldStore(f.oldPath(), f.groupPath());
     },
     // The store moved; an old one that could not be removed stays whole (its file with its WAL) or is gone.
     [](const QStringList& now, const QStringList& before, const QStringList& after) {
         return groupPart(now) == groupPart(after) &&
                (oldPart(now) == oldPart(before) || oldPart(now) == oldPart(after));
     }},
    {"first start",
     [](Fixture&) {},
     [](Fixture& f) {
         return ObjectStore::open(f.groupPath(), kairuStoreSchema(),
                                  ObjectStore::Options{std::chrono::milliseconds(5000), f.faults})
             .has_value();
     },
     groupImage,
     [](Fixture& f) { return ObjectStore::open(f.groupPath(), kairuStoreSchema()).has_value(); },
     {}},
};

} // namespace

class TestStoreFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWritePathKeepsTheStoreWhole_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<FaultCase>("faultCase");
        for (int i = 0; i < int(std::size(kPaths)); ++i)
            addFaultCases(kPaths[i].name, i);
    }

    void everyWritePathKeepsTheStoreWhole()
    {
        QFETCH(int, path);
        QFETCH(FaultCase, faultCase);
        loopOverFaults(kPaths[path], faultCase);
    }
};

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "test_store_faults.moc"
