#pragma once

#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreSql.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace kairu::test {

// What a store file holds, read through a read-only connection of its own (which never checkpoints, so
// reading changes nothing): "no store" when there is no file or one without tables at version 0 (a first
// open that stopped early); else the integrity check's answer, the schema version and every row of every
// table, sorted.
inline QStringList storeImage(const QString& path)
{
    const QStringList noStore{QStringLiteral("no store")};
    if (!QFileInfo::exists(path))
        return noStore;
    QStringList lines;
    const QString name = uniqueConnectionName(QStringLiteral("kairu-test-image"));
    {
        auto opened = storesql::openPlain(name, path, true);
        if (!opened)
            return {QStringLiteral("cannot open")};
        QSqlDatabase& db = *opened;
        QSqlQuery query(db);
        const auto all = [&](const QString& sql) {
            QStringList rows;
            if (!query.exec(sql))
                return QStringList{QStringLiteral("cannot read: ") + sql};
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i) {
                    const QVariant value = query.value(i);
                    values << (value.typeId() == QMetaType::QByteArray
                                   ? QString::fromLatin1(value.toByteArray().toHex())
                                   : value.toString());
                }
                rows << values.join(u'|');
            }
            query.finish();
            return rows;
        };
        lines << QStringLiteral("integrity: ") + all(QStringLiteral("PRAGMA integrity_check")).join(u' ');
        lines << QStringLiteral("version: ") + all(QStringLiteral("PRAGMA user_version")).join(u' ');
        const QStringList tables = all(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                      "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        for (const QString& table : tables) {
            QStringList rows = all(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
            rows.sort();
            lines << table + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (lines.size() == 2 && lines[0] == QLatin1StringView("integrity: ok") &&
        lines[1] == QLatin1StringView("version: 0"))
        return noStore;
    return lines;
}

// The ways a disk refuses work: one full-disk answer that leaves the transaction open, one I/O error after
// which SQLite has given up the transaction, and disks that fail everything from the chosen step on, with
// and without the transaction given up (then even the rollback fails).
struct FaultCase
{
    FaultInjector::Fault fault;
    FaultInjector::Mode mode;
};

inline void addFaultCases(const char* path, int pathIndex)
{
    const StoreError full{StoreError::Kind::failed, QStringLiteral("injected: disk full"), SQLITE_FULL};
    const StoreError io{StoreError::Kind::failed, QStringLiteral("injected: I/O error"), SQLITE_IOERR};
    QTest::addRow("%s, disk full once", path)
        << pathIndex << FaultCase{{full, false}, FaultInjector::Mode::once};
    QTest::addRow("%s, I/O error losing the transaction", path)
        << pathIndex << FaultCase{{io, true}, FaultInjector::Mode::once};
    QTest::addRow("%s, disk full from then on", path)
        << pathIndex << FaultCase{{full, false}, FaultInjector::Mode::fromThenOn};
    QTest::addRow("%s, disk gone", path)
        << pathIndex << FaultCase{{io, true}, FaultInjector::Mode::fromThenOn};
}

// One write path: `prepare` builds the state before it on a fresh fixture; `run` does it and says whether it
// reported success; `image` reads what is stored; `recover` checks that, once the faults stop, the same
// fixture takes the write again. `successDespiteFault`, when set, accepts a success although a fault was
// injected (a clean-up step whose failure is only logged), given the images now, before and after.
template <class Fixture> struct WritePath
{
    const char* name;
    std::function<void(Fixture&)> prepare;
    std::function<bool(Fixture&)> run;
    std::function<QStringList(Fixture&)> image;
    std::function<bool(Fixture&)> recover;
    std::function<bool(const QStringList& now, const QStringList& before, const QStringList& after)>
        successDespiteFault;
};

// Fails the first, second, … operation of the path in turn, each time on a fresh fixture, and checks: the
// failure reaches the caller, the file passes the integrity check, the rows are those from before or those
// from after (never a mix), and the path works again afterwards.
template <class Fixture> void loopOverFaults(const WritePath<Fixture>& path, const FaultCase& faultCase)
{
    QStringList before;
    QStringList after;
    int operations = 0;
    {
        Fixture f;
        path.prepare(f);
        before = path.image(f);
        f.faults->disarm();
        QVERIFY(path.run(f));
        operations = f.faults->count();
        after = path.image(f);
    }
    QVERIFY2(before != after, qPrintable(before.join(u'\n')));
    QVERIFY(operations > 0);
    for (int n = 1; n <= operations; ++n) {
        Fixture f;
        path.prepare(f);
        QCOMPARE(path.image(f), before);
        f.faults->failAt(n, faultCase.fault, faultCase.mode);
        const bool succeeded = path.run(f);
        QCOMPARE(f.faults->injected() > 0, true);
        f.faults->disarm();
        const QStringList now = path.image(f);
        const QString context =
            QStringLiteral("fault at operation %1 of %2:\n%3\n-- before:\n%4\n-- after:\n%5")
                .arg(n)
                .arg(operations)
                .arg(now.join(u'\n'), before.join(u'\n'), after.join(u'\n'));
        for (const QString& line : now)
            if (line.startsWith(QLatin1StringView("integrity: ")))
                QVERIFY2(line == QLatin1StringView("integrity: ok"), qPrintable(context));
        if (succeeded)
            QVERIFY2(path.successDespiteFault && path.successDespiteFault(now, before, after),
                     qPrintable(QStringLiteral("success reported, ") + context));
        else
            QVERIFY2(now == before || now == after, qPrintable(context));
        QVERIFY2(path.recover(f), qPrintable(QStringLiteral("no recovery, ") + context));
    }
}

} // namespace kairu::test

Q_DECLARE_METATYPE(kairu::test::FaultCase)
