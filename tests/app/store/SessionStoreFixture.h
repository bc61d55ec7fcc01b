/*
 * Builds sessions and pauses from ISO date texts and opens an empty store in a temporary folder,
 * so that a test can state its data in a few short lines.
 */
#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/store/StoreSchema.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/time/Clock.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kairu::test {

inline QDateTime at(const char* iso)
{
    // A text ending in Z gives a UTC time. One that cannot be read gives an invalid QDateTime and
    // no error, so a typing mistake shows up later, in the comparisons.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

inline SessionTaskStruct sessionTask(const QString& id, const char* start, const char* end,
                                     SessionTaskType type = SessionTaskType::fullFocus,
                                     QList<SessionMeta> meta = {}, const QString& name = {},
                                     const QString& projectId = {})
{
    SessionTaskStruct task;
    task.id = id;
    task.name = name;
    task.startDate = at(start);
    task.endDate = at(end);
    task.type = type;
    task.projectId = projectId;
    task.meta = std::move(meta);
    return task;
}

inline SessionMeta pause(const char* start, const char* end)
{
    return SessionMeta{SessionMetaType::PAUSE, at(start), at(end)};
}

// A fresh store file per test with one context on the calling thread.
struct SessionStoreFixture
{
    // The order of the members matters: the context is destroyed first, then this hold on the
    // store, and the folder with the file last.
    QTemporaryDir dir;
    std::shared_ptr<ObjectStore> store;
    std::unique_ptr<Context> context;

    SessionStoreFixture()
    {
        auto opened = ObjectStore::open(dir.filePath(QStringLiteral("Kairu.sqlite")), kairuStoreSchema());
        // QVERIFY would merely leave the constructor and let the test go on with a null store and
        // context, so the process is stopped here.
        if (!opened)
            qFatal("cannot open the test store: %s", qPrintable(opened.error().localizedDescription()));
        store = *opened;
        context = std::make_unique<Context>(store);
    }
};

} // namespace kairu::test
