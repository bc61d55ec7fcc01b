#include "platform/objectstore/ObjectChanges.h"

#include <QTest>

using namespace kairu;

namespace {

// "+a" names row a as inserted, "~a" as changed, "?" changes the entity without naming a row.
ObjectChanges recorded(const QStringList& steps)
{
    ObjectChanges changes;
    for (const QString& step : steps) {
        if (step == u"?")
            changes.record(u"Item"_qs, std::nullopt);
        else
            changes.record(u"Item"_qs, ObjectChange{step.startsWith(u'+') ? ObjectChangeKind::inserted
                                                                          : ObjectChangeKind::changed,
                                                    step.mid(1)});
    }
    return changes;
}

} // namespace

class TestObjectChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Recorded in one run or merged from two, a row keeps the kind of its first change; a change naming no
    // row, or an empty id, leaves the rows unknown from then on.
    void rowsKeepTheirFirstKind_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QString>("expected"); // "+a ~b" sorted, or "?" for unknown
        QTest::newRow("one insert") << QStringList{u"+a"_qs} << QStringList() << u"+a"_qs;
        QTest::newRow("inserted, then changed") << QStringList{u"+a"_qs} << QStringList{u"~a"_qs} << u"+a"_qs;
        QTest::newRow("changed, then inserted again")
            << QStringList{u"~a"_qs} << QStringList{u"+a"_qs} << u"~a"_qs;
        QTest::newRow("two rows") << QStringList{u"+a"_qs, u"~b"_qs} << QStringList{u"~a"_qs} << u"+a ~b"_qs;
        QTest::newRow("unnamed first") << QStringList{u"?"_qs} << QStringList{u"+a"_qs} << u"?"_qs;
        QTest::newRow("unnamed later") << QStringList{u"+a"_qs} << QStringList{u"?"_qs} << u"?"_qs;
        QTest::newRow("empty id") << QStringList{u"+a"_qs, u"~"_qs} << QStringList() << u"?"_qs;
    }
    void rowsKeepTheirFirstKind()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, later);
        QFETCH(QString, expected);
        ObjectChanges merged = recorded(first);
        merged.merge(recorded(later));
        const ObjectChanges inOneRun = recorded(first + later);
        QVERIFY(merged == inOneRun);
        QVERIFY(merged.contains(u"Item"_qs));
        const QHash<QString, ObjectChangeKind>* rows = merged.rows(u"Item"_qs);
        QStringList found;
        if (!rows)
            found << u"?"_qs;
        else
            for (auto it = rows->cbegin(); it != rows->cend(); ++it)
                found << (*it == ObjectChangeKind::inserted ? u"+"_qs : u"~"_qs) + it.key();
        found.sort();
        QCOMPARE(found.join(u' '), expected);
    }

    // Beyond the named limit an entity's rows are unknown; other entities keep theirs.
    void tooManyRowsAreUnknown()
    {
        ObjectChanges changes;
        changes.record(u"Tag"_qs, ObjectChange{ObjectChangeKind::inserted, u"t"_qs});
        for (qsizetype i = 0; i < ObjectChanges::maxNamedRows; ++i)
            changes.record(u"Item"_qs, ObjectChange{ObjectChangeKind::inserted, QString::number(i)});
        QVERIFY(changes.rows(u"Item"_qs));
        QCOMPARE(changes.rows(u"Item"_qs)->size(), ObjectChanges::maxNamedRows);
        changes.record(u"Item"_qs, ObjectChange{ObjectChangeKind::inserted, u"one more"_qs});
        QVERIFY(changes.contains(u"Item"_qs));
        QVERIFY(!changes.rows(u"Item"_qs));
        QVERIFY(changes.rows(u"Tag"_qs));
        QVERIFY(!changes.rows(u"Unchanged"_qs));
        QVERIFY(!changes.contains(u"Unchanged"_qs));
    }
};

QTEST_GUILESS_MAIN(TestObjectChanges)

#include "test_objectchanges.moc"
