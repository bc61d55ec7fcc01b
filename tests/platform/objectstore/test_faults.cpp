/*
 * Runs a schema migration while chosen storage operations are made to fail, and checks the fault
 * injector by itself. The migration is described as a set of callbacks over a fixture: one builds
 * the old store, one opens it with the newer schema under faults, and the others read its image
 * and open it again. The fixture shares one injector and one temporary folder between them, and
 * loopOverFaults drives the callbacks for each fault case.
 */
#include "FaultLoop.h"
#include "StoreFixture.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Version 1 holds items; version 2 adds a column filled from the old rows and a second table.
Schema schemaUpTo(int version)
{
    Schema schema{{
        {QStringLiteral("CREATE TABLE Item (id TEXT, name TEXT, at INTEGER)")},
        {QStringLiteral("ALTER TABLE Item ADD COLUMN label TEXT"),
         QStringLiteral("UPDATE Item SET label = upper(name)"),
         QStringLiteral("CREATE TABLE Tag (label TEXT)")},
    }};
    // Version n is the first n steps: 1 leaves only the Item table, 2 keeps the whole list.
    schema.steps = schema.steps.mid(0, version);
    return schema;
}

struct MigrationFixture
{
    QTemporaryDir dir;
    std::shared_ptr<FaultInjector> faults = std::make_shared<FaultInjector>();
    QString path() const { return dir.filePath(QStringLiteral("Items.sqlite")); }
};

// A store of the first version with two items, opened by a program that knows the second.
const WritePath<MigrationFixture> kMigration{
    "two-step migration",
    [](MigrationFixture& f) {
        auto store = ObjectStore::open(f.path(), schemaUpTo(1));
        QVERIFY(store);
        Context context(*store);
        QVERIFY(insertItem(context, QStringLiteral("a"), QStringLiteral("first")));
        QVERIFY(insertItem(context, QStringLiteral("b"), QStringLiteral("second")));
        QVERIFY(context.save());
    },
    [](MigrationFixture& f) {
        // Only this open is given the injector, so building the old store and the later reopening
        // run without injected failures.
        return ObjectStore::open(f.path(), schemaUpTo(2), {std::chrono::milliseconds(5000), f.faults})
            .has_value();
    },
    [](MigrationFixture& f) { return storeImage(f.path()); },
    [](MigrationFixture& f) { return ObjectStore::open(f.path(), schemaUpTo(2)).has_value(); },
    {},
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void injectorCountsAndFailsTheChosenOperation()
    {
        FaultInjector faults;
        const FaultInjector::Fault full{{StoreError::Kind::failed, QStringLiteral("full"), 13}, false};
        // Armed for the second operation: calls one and three pass, call two returns the fault,
        // which gives a count of 3 with 1 injected.
        faults.failAt(2, full);
        QVERIFY(!faults.next());
        QCOMPARE(faults.next()->error, full.error);
        QVERIFY(!faults.next());
        QCOMPARE(faults.count(), 3);
        QCOMPARE(faults.injected(), 1);
        // In this mode the fault repeats, so two calls in a row must return it until disarm(),
        // which also clears the injected count.
        faults.failAt(1, full, FaultInjector::Mode::fromThenOn);
        QVERIFY(faults.next() && faults.next());
        faults.disarm();
        QVERIFY(!faults.next());
        QCOMPARE(faults.injected(), 0);
    }

    void migrationKeepsTheStoreWhole_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<FaultCase>("faultCase");
        addFaultCases(kMigration.name, 0);
    }

    void migrationKeepsTheStoreWhole()
    {
        QFETCH(FaultCase, faultCase);
        loopOverFaults(kMigration, faultCase);
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "test_faults.moc"
