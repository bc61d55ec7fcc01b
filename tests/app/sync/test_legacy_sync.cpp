/*
 * Exercises the two halves of a legacy upload separately: picking the device's own rows out of
 * EventStore, and turning entries into a JSON body. The selection test is table-driven and runs
 * against a real store on disk, while the body test builds its entries in memory and needs no
 * store.
 */
#include "app/store/DataController.h"
#include "app/sync/LegacySync.h"
#include "platform/objectstore/Context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

class TestLegacySync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Own entries after the position only (received ones have another origin id), in id order; an empty
    // position takes every own entry.
    void ownEntriesAfterThePosition_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("expected");
        // L2 is never inserted, so a position need not match a stored row. L3, L5 and L7 sort
        // after it; L4 and L6 do too, but their origins X1 and X2 rule them out.
        QTest::newRow("after a position") << u"L2"_qs << QStringList{u"L3"_qs, u"L5"_qs, u"L7"_qs};
        QTest::newRow("no position") << QString() << QStringList{u"L1"_qs, u"L3"_qs, u"L5"_qs, u"L7"_qs};
        QTest::newRow("nothing after it") << u"L9"_qs << QStringList();
    }
    void ownEntriesAfterThePosition()
    {
        QFETCH(QString, after);
        QFETCH(QStringList, expected);
        // Declared before the store, so it is destroyed after it and the directory outlives the
        // open files. Each data row gets a fresh one.
        QTemporaryDir dir;
        DataController store{dir.filePath(u"group/Kairu.sqlite"_qs), dir.filePath(u"app/Kairu.sqlite"_qs)};
        Context& context = store.context();
        // Own entries L1 L3 L5 L7, received ones L4 L6, inserted out of order.
        for (const auto& [local, origin] : QList<std::pair<QString, QString>>{{u"L7"_qs, u"L7"_qs},
                                                                              {u"L1"_qs, u"L1"_qs},
                                                                              {u"L4"_qs, u"X1"_qs},
                                                                              {u"L5"_qs, u"L5"_qs},
                                                                              {u"L6"_qs, u"X2"_qs},
                                                                              {u"L3"_qs, u"L3"_qs}}) {
            QVERIFY(context.change(u"EventStore"_qs,
                                   u"INSERT INTO EventStore (localEventId, originEventId, objectId, type, "
                                   "payload) VALUES (?, ?, 'SESSION', 'ADD_SESSION', '{}')"_qs,
                                   {local, origin}));
        }
        QVERIFY(context.save());
        const auto entries = fetchOwnLegacyEntries(context, after);
        // Tells a failed fetch from an empty result, which the L9 row expects, and returns before
        // the dereference below.
        QVERIFY(entries);
        QStringList ids;
        for (const EventStoreEntry& entry : *entries)
            ids.append(entry.localEventId.value_or(QString()));
        QCOMPARE(ids, expected);
    }

    // Every entry has its five members; a missing attribute is null, the payload stays text.
    void uploadBody()
    {
        const QByteArray body = legacyUploadBody(
            {EventStoreEntry{u"L1"_qs, u"L1"_qs, u"SESSION"_qs, u"ADD_SESSION"_qs, u"{\"id\":\"S1\"}"_qs},
             EventStoreEntry{u"L2"_qs, u"L2"_qs, std::nullopt, u"DELETE_SESSION"_qs, std::nullopt}});
        const QJsonArray array = QJsonDocument::fromJson(body).array();
        // Unparsable JSON would give an empty array and stop here, before the indexing.
        QCOMPARE(array.size(), 2);
        const QJsonObject first = array[0].toObject();
        QCOMPARE(first.value(u"local_event_id"), QJsonValue(u"L1"_qs));
        QCOMPARE(first.value(u"payload"), QJsonValue(u"{\"id\":\"S1\"}"_qs));
        const QJsonObject second = array[1].toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever order they
        // were written in.
        QCOMPARE(second.keys(), (QStringList{u"local_event_id"_qs, u"object_id"_qs, u"origin_event_id"_qs,
                                             u"payload"_qs, u"type"_qs}));
        // An absent key would read as undefined, for which isNull() is false, so the member must
        // be present with an explicit null.
        QVERIFY(second.value(u"payload").isNull());
        QVERIFY(second.value(u"object_id").isNull());
        QCOMPARE(legacyUploadBody({}), QByteArray("[]"));
    }
};

QTEST_GUILESS_MAIN(TestLegacySync)
#include "test_legacy_sync.moc"
