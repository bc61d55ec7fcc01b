/*
 * Sets up a Reachable over a real store in files and a channel on fake sockets. A test may first
 * log events, then calls make() and moves time with advance(); the channel and the Reachable share
 * one clock and scheduler, so both see the same time. What make() returns works on the fixture's
 * own members, so the fixture must outlive it.
 */
#pragma once

#include "WebsocketFakes.h"

#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/Reachable.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kairu::test {

// The sync status over a real event log and a channel on fake sockets.
struct StatusFixture
{
    // A second fixture given the same folder opens the same defaults and store files; without a
    // folder they lie in the temporary directory.
    explicit StatusFixture(bool monitorStarts = true, const QString& folder = {})
        : root(folder.isEmpty() ? dir.path() : folder)
    {
        monitor->startable = monitorStarts;
    }

    std::unique_ptr<Reachable> make()
    {
        return std::make_unique<Reachable>(Reachable::Collaborators{eventController, channel.channel,
                                                                    *dataController, monitor, defaults,
                                                                    channel.clock, channel.scheduler});
    }
    // Events in the log made on this device, after the sync position unless `acknowledged`.
    void logOwnEvents(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString id = eventController.generateId();
            // A failed QVERIFY returns from this helper only, so `logged` then holds just the ids
            // inserted before it.
            QVERIFY(EventSourceDBStorage::insert(EventSourceDBStruct{id, u"PROJECT"_qs, id, "{}"},
                                                 dataController->context()));
            logged << id;
        }
        QVERIFY(dataController->context().save());
    }
    // Counts the current socket only, so a new socket starts again from zero.
    int sentRequests() const { return channel.socket() ? int(channel.socket()->sent.size()) : 0; }
    QStringList logged; // the ids of `logOwnEvents`, oldest first
    void advance(qint64 ms)
    {
        channel.advance(ms);
        QCoreApplication::processEvents();
    }

    // Declaration order matters: `root` takes its path from `dir`, and the defaults and the store
    // take theirs from `root`.
    QTemporaryDir dir;
    QDir root;
    ChannelFixture channel;
    std::shared_ptr<FakeNetworkMonitor> monitor = std::make_shared<FakeNetworkMonitor>();
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(root.filePath(QStringLiteral("defaults.json")));
    std::unique_ptr<DataController> dataController =
        std::make_unique<DataController>(root.filePath(QStringLiteral("group/Kairu.sqlite")),
                                         root.filePath(QStringLiteral("app/Kairu.sqlite")));
    EventController eventController{
        syncMetadataRepository(defaults),
        std::make_shared<InMemoryRepository<QString>>(QStringLiteral("ME"), QString()), channel.clock};
};

} // namespace kairu::test
