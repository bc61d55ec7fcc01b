// Two devices of one account and the stand-in server, in rounds of random changes (sessions added, edited
// and deleted; categories added, edited and deleted with their sessions; profiles added, edited and deleted;
// the account setting; timer status) under seeded faults (lost HTTP replies, repeated and late replies,
// sockets that die without a word, server and client restarts): after each round both catch up over their
// channels alone, stay connected with nothing waiting, and must hold the same data as each other, as a
// third device that syncs from nothing, and as a model that applies every change once.
//
// KAIRU_SYNC_SEED replays a failed run (its seed is printed); KAIRU_SYNC_ROUNDS sets the number of rounds.

#include "ConnectedDevice.h"
#include "app/account/types/StoredAccount.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/engine/SettingModelContainerOverflowSettings.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/AddSessionFormModel.h"
#include "app/main/RenderPauses.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/EventControllerAndSessionMediator.h"
#include "app/sync/EventLogQueries.h"
#include "app/sync/KairuSync.h"
#include "app/sync/PostSyncMetadata.h"
#include "app/sync/WebsocketManager.h"
#include "engine/FakeSessionMachine.h"
#include "platform/network/QtWebsocketTransport.h"
#include "platform/secrets/SecretStore.h"
#include "server/ServerTestSupport.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <array>
#include <map>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

// Thirty rounds: enough for each fault to meet each kind of change several times, within two minutes on two
// cores.
constexpr int defaultRounds = 30;
// Virtual time the devices have to catch up once the network is back: a reconnection and a few exchanges,
// and a link that died silently is found by its missing pong; well under the 30-second ping.
constexpr int catchUpMs = 20'000;

// Every change applied once, by the rules of the event log: a field holds the value of the change with
// the highest event id, a deleted record stays deleted, and a deleted category takes along the sessions filed
// there before its deletion (those filed later stay, under the default category).
struct Model
{
    struct Field
    {
        QString value;
        QString eventId;
        void set(const QString& v, const QString& id)
        {
            if (eventId.isEmpty() || eventId < id) {
                value = v;
                eventId = id;
            }
        }
    };
    bool sessionLives(const QString& id) const
    {
        if (deletedSessions.contains(id))
            return false;
        const auto filed = sessionCategory.find(id);
        if (filed == sessionCategory.end())
            return true;
        // A session is filed by its add, whose id it carries.
        const auto deletion = deletedCategories.find(filed->second);
        return deletion == deletedCategories.end() || id > deletion->second;
    }

    std::map<QString, Field> sessions; // id -> name
    std::map<QString, QString> sessionCategory;
    QSet<QString> deletedSessions;
    std::map<QString, Field> categories;          // id -> title
    std::map<QString, QString> deletedCategories; // id -> the latest deletion's event id
    std::map<QString, Field> profiles;            // id -> name
    QSet<QString> deletedProfiles;
    Field profession;
    QStringList events; // every change's event id
};

int pick(QRandomGenerator& random, qsizetype count)
{
    return int(random.bounded(int(count)));
}

// The id of the newest change made on `device`. Not its clock's last stamp: a reply being applied on the
// store's worker meanwhile moves that on without making an event.
QString lastEventId(Device& device)
{
    QString found;
    const auto selected = device.commit.dataController->context().select(
        u"SELECT localEventId FROM EventSourceDB WHERE localEventId LIKE ? ORDER BY localEventId DESC LIMIT 1"_qs,
        {QVariant(u"%@"_qs + device.commit.actorId)},
        [&found](const QSqlQuery& row) { found = row.value(0).toString(); });
    return selected ? found : QString();
}

// The categories and profiles the rounds made, of those `device` holds: only those are edited and deleted
// (the default ones are the app's).
template <class T> QList<T> madeByRounds(QList<T> held, QStringView prefix)
{
    held.removeIf([prefix](const T& record) { return !record.id.startsWith(prefix); });
    return held;
}

// One random change on `device`, noted in the model.
bool change(Device& device, Model& model, QRandomGenerator& random, int serial)
{
    CommitFixture& c = device.commit;
    const QString tag = QStringLiteral("%1-%2").arg(c.actorId).arg(serial);
    const QString text = QStringLiteral("v%1").arg(random.bounded(1000));
    QList<SessionTaskStruct> visible = c.sessions.getAll(std::nullopt);
    const QList<Project> categories = madeByRounds(c.projectService->projects(), u"c-");
    const QList<Profile> profiles = madeByRounds(c.settingModelContainer->profiles(), u"p-");
    switch (random.bounded(11)) {
    case 0:
    case 1: {
        SessionTaskStruct task = CommitFixture::session(text, int(random.bounded(600)));
        if (!categories.isEmpty() && random.bounded(2) == 0)
            task.projectId = categories.at(pick(random, categories.size())).id;
        if (!c.repository.addSession(task))
            return false;
        // A new session takes its event's id.
        const QString id = lastEventId(device);
        model.sessions[id].set(text, id);
        model.sessionCategory[id] = task.projectId;
        break;
    }
    case 2: {
        if (visible.isEmpty())
            return true;
        SessionTaskStructOptional edit;
        edit.id = visible.at(pick(random, visible.size())).id;
        edit.name = text;
        if (!c.repository.handleEvent(EventObject::Session(SessionType::EditSession{edit})))
            return false;
        model.sessions[edit.id].set(text, lastEventId(device));
        break;
    }
    case 3: {
        if (visible.isEmpty())
            return true;
        const QString id = visible.at(pick(random, visible.size())).id;
        if (!c.repository.deleteSession(id))
            return false;
        model.deletedSessions.insert(id);
        break;
    }
    case 4: {
        const Project added = CommitFixture::category(u"c-"_qs + tag, text);
        if (!c.repository.addProject(added))
            return false;
        model.categories[added.id].set(text, lastEventId(device));
        break;
    }
    case 5: {
        if (categories.isEmpty())
            return true;
        const Project original = categories.at(pick(random, categories.size()));
        if (original.title == text)
            return true; // an edit that changes nothing is no event
        if (!c.repository.updateProject(OptionalProject{original.id, text}, original))
            return false;
        model.categories[original.id].set(text, lastEventId(device));
        break;
    }
    case 6: {
        // The timer: its status events go to the server, which hands every device the newest; they leave
        // the log once acknowledged, so the model does not count them.
        SessionStatusPayload status = sampleStatusPayload();
        status.name = text;
        status.actorId = c.actorId;
        const SessionStatusType timer = random.bounded(2) == 0 ? SessionStatusType::StartSession(status)
                                                               : SessionStatusType::PauseSession(status);
        return bool(c.repository.handleEvent(EventObject::SessionStatus(timer)));
    }
    case 7: {
        if (categories.isEmpty())
            return true;
        const QString id = categories.at(pick(random, categories.size())).id;
        if (!c.repository.deleteProject(id))
            return false;
        QString& deletion = model.deletedCategories[id];
        deletion = std::max(deletion, lastEventId(device));
        break;
    }
    case 8: {
        if (profiles.isEmpty())
            return true;
        const Profile original = profiles.at(pick(random, profiles.size()));
        if (original.name == text)
            return true;
        Profile edited = original;
        edited.name = text;
        c.repository.updateProfile(edited, original);
        model.profiles[original.id].set(text, lastEventId(device));
        break;
    }
    case 9: {
        if (profiles.isEmpty() || random.bounded(2) == 0)
            return true;
        const QString id = profiles.at(pick(random, profiles.size())).id;
        if (!c.repository.deleteProfile(id))
            return false;
        model.deletedProfiles.insert(id);
        break;
    }
    default: {
        if (random.bounded(2) == 0) {
            const Profile added = CommitFixture::profile(u"p-"_qs + tag, text);
            if (!c.repository.addProfile(added))
                return false;
            model.profiles[added.id].set(text, lastEventId(device));
        } else {
            if (!c.repository.updateAccountSettingByProperty(&AccountSettingOptional::profession,
                                                             std::optional<QString>(text)))
                return false;
            model.profession.set(text, lastEventId(device));
        }
        break;
    }
    }
    model.events.append(lastEventId(device));
    return true;
}

// The events of `device`'s log that name `id`, as "type origin-id" (what a failure message shows).
QString eventsNaming(Device& device, const QString& id)
{
    QStringList found;
    for (const EventSource& event : device.commit.log()) {
        const auto json = eventSourceToJson(event);
        if (json && QString::fromUtf8(compact(*json)).contains(id))
            found << json->value(u"type").toString() + u' ' + event.originEventId;
    }
    return found.join(u", ");
}

// The timer status the server last handed `device`'s session machine, as JSON; empty when none came.
QByteArray lastStatus(const Device& device)
{
    for (auto event = device.machine.events.crbegin(); event != device.machine.events.crend(); ++event)
        if (const auto* override = event->overrideStateParams())
            return toData(override->status);
    return {};
}

// Where `device` differs from the model, as readable lines; none when it matches.
QStringList differences(Device& device, const Model& model)
{
    QStringList out;
    QMap<QString, QString> names;
    for (const SessionTaskStruct& task : device.commit.sessions.getAll(std::nullopt))
        names.insert(task.id, task.name);
    qsizetype live = 0;
    for (const auto& [id, name] : model.sessions) {
        const bool lives = model.sessionLives(id);
        live += lives ? 1 : 0;
        if (lives != names.contains(id))
            out << QStringLiteral("session %1 %2 (logged: %3)")
                       .arg(id, lives ? u"missing"_qs : u"not deleted"_qs, eventsNaming(device, id));
        else if (lives && names.value(id) != name.value)
            out << QStringLiteral("session %1 named %2, not %3").arg(id, names.value(id), name.value);
    }
    if (names.size() != live)
        out << QStringLiteral("%1 sessions stored, not %2").arg(names.size()).arg(live);
    QMap<QString, QString> titles;
    for (const Project& project : device.commit.projectService->projects()) {
        if (titles.contains(project.id))
            out << QStringLiteral("category %1 twice").arg(project.id);
        titles.insert(project.id, project.title);
    }
    for (const auto& [id, title] : model.categories) {
        if (model.deletedCategories.count(id) > 0) {
            if (titles.contains(id))
                out << QStringLiteral("category %1 not deleted (logged: %2)")
                           .arg(id, eventsNaming(device, id));
        } else if (titles.value(id) != title.value) {
            out << QStringLiteral("category %1 titled %2, not %3").arg(id, titles.value(id), title.value);
        }
    }
    QMap<QString, QStringList> profiles;
    for (const Profile& profile : device.commit.settingModelContainer->profiles())
        profiles[profile.id] << profile.name;
    for (const auto& [id, name] : model.profiles) {
        const QStringList held = profiles.value(id);
        if (model.deletedProfiles.contains(id)) {
            if (!held.isEmpty())
                out << QStringLiteral("profile %1 not deleted (logged: %2)")
                           .arg(id, eventsNaming(device, id));
        } else if (held != QStringList{name.value}) {
            out << QStringLiteral("profile %1 held as [%2], not %3").arg(id, held.join(u", "), name.value);
        }
    }
    const QString profession = device.commit.accountSettingManager.accountSetting().profession;
    if (profession != model.profession.value)
        out << QStringLiteral("profession %1, not %2").arg(profession, model.profession.value);
    // Nothing lost, nothing twice: each change is in the log once.
    QHash<QString, int> logged;
    for (const EventSource& event : device.commit.log())
        ++logged[event.originEventId];
    for (const QString& id : model.events)
        if (logged.value(id) != 1)
            out << QStringLiteral("event %1 logged %2 times").arg(id).arg(logged.value(id));
    return out;
}

// Whether `device`'s log holds every change the rounds made (cheap enough to ask on every step of a wait).
bool holdsEvery(Device& device, const Model& model)
{
    QSet<QString> logged;
    const auto selected = device.commit.dataController->context().select(
        u"SELECT originEventId FROM EventSourceDB"_qs, {},
        [&logged](const QSqlQuery& row) { logged.insert(row.value(0).toString()); });
    return selected && std::all_of(model.events.cbegin(), model.events.cend(),
                                   [&logged](const QString& id) { return logged.contains(id); });
}

// Connected, heard from over the channel since `heard` (its count of connections and replies), and nothing of
// its own waits to be sent. A socket the server closed, or one that died without a word, still reads as
// connected until the device finds out: only a newer connection or reply shows the channel works.
bool upToDate(const Device& device, int heard)
{
    return device.connected() && device.timesConnected() > heard &&
           device.reachable.state().kind() == Reachable::State::Kind::UpToDate;
}

quint32 seedToUse()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("KAIRU_SYNC_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
}

int roundsToRun()
{
    bool given = false;
    const int rounds = qEnvironmentVariableIntValue("KAIRU_SYNC_ROUNDS", &given);
    return given && rounds > 0 ? rounds : defaultRounds;
}

} // namespace

class TestSyncConvergence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setAccountSecretStore(SecretStore::inMemory()); }

    // The pauses left in the session form of one device reach the other through the server as they were
    // stored, like any other edit of the session.
    void aPauseEditReachesTheOtherDevice_data()
    {
        QTest::addColumn<int>("removed");     // pauses removed from the front
        QTest::addColumn<qint64>("laterEnd"); // seconds added to the end of the first pause left
        QTest::newRow("one removed") << 1 << qint64(0);
        QTest::newRow("all removed") << 2 << qint64(0);
        QTest::newRow("an end changed") << 0 << qint64(300);
    }
    void aPauseEditReachesTheOtherDevice()
    {
        QFETCH(int, removed);
        QFETCH(qint64, laterEnd);
        const Faults none;
        srv::Fixture server({u"ann@example.com"_qs, u"ann@example.com"_qs});
        QVERIFY(server.ready());
        QTemporaryDir folder;
        std::array<std::unique_ptr<Device>, 2> devices;
        for (int i = 0; i < 2; ++i)
            devices[i] =
                std::make_unique<Device>(folder.filePath(QString::number(i)), u"DEVICE-"_qs + QChar(u'A' + i),
                                         server.harness.httpPort(), server.harness.websocketPort(),
                                         server.devices[i].accessToken, none);
        Device& a = *devices[0];
        Device& b = *devices[1];
        SessionTaskStruct task = CommitFixture::session(u"Write"_qs);
        task.meta = {
            SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(300), task.startDate.addSecs(360)},
            SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(600), task.startDate.addSecs(720)}};
        QVERIFY(a.commit.repository.addSession(task));
        QVERIFY(a.syncOnce());
        QVERIFY(b.syncOnce());
        const QList<SessionTaskStruct> arrived = b.commit.sessions.getAll(std::nullopt);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().meta, task.meta);
        const QString id = arrived.first().id;

        // The form of device A, over its own log and store.
        SessionTaskQueryService query{a.commit.sessions, *a.commit.projectService,
                                      a.commit.dataController->context()};
        SessionTaskCommandService commands{a.commit.repository, a.commit.eventController};
        RecordingInstrumentation instr;
        AddSessionFormModel form({query, commands, a.commit.eventController, *a.commit.projectService,
                                  a.commit.appState, a.machine, a.commit.appStateFixture.clock, a.scheduler,
                                  instr, a.commit.toasts},
                                 id, AddSessionFormType::edit, std::nullopt, std::nullopt,
                                 a.commit.projectService->activeProject());
        form.handleOnAppear();
        form.pauses.remove(0, removed);
        if (!form.pauses.isEmpty())
            form.pauses.first().second = form.pauses.first().second.addSecs(laterEnd);
        const QList<SessionMeta> left = RenderPauses::convertTupleToMetaPauses(form.pauses);
        QCOMPARE(form.handleSubmit(), SessionFormOutcome::close);
        QCOMPARE(a.commit.sessions.get(id)->meta, left);

        QVERIFY(a.syncOnce());
        QVERIFY(b.syncOnce());
        QCOMPARE(b.commit.sessions.get(id)->meta, left);
        QCOMPARE(b.commit.snapshot(true, true), a.commit.snapshot(true, true));
        for (auto& device : devices)
            QCOMPARE(device->unsent(), 0);
    }

    // The timer status goes last in a request even when it is older than the changes sent with it, so the
    // reply's position is the status's id: the changes sent with it must not be left waiting.
    void changesSentWithAnOlderStatusDoNotWait()
    {
        const Faults none;
        srv::Fixture server({u"ann@example.com"_qs});
        QVERIFY(server.ready());
        QTemporaryDir folder;
        Device a(folder.filePath(u"A"_qs), u"DEVICE-A"_qs, server.harness.httpPort(),
                 server.harness.websocketPort(), server.devices[0].accessToken, none);
        SessionStatusPayload status = sampleStatusPayload();
        status.actorId = a.commit.actorId;
        QVERIFY(a.commit.repository.handleEvent(
            EventObject::SessionStatus(SessionStatusType::StartSession(status))));
        QVERIFY(a.commit.repository.addSession(CommitFixture::session(u"Write"_qs)));
        QCOMPARE(a.unsent(), 2);
        QVERIFY(a.syncOnce());
        QCOMPARE(a.unsent(), 0);
    }

    void twoDevicesConverge()
    {
        const quint32 seed = seedToUse();
        const auto seedNote = qScopeGuard([seed] {
            if (QTest::currentTestFailed())
                qWarning("Replay with KAIRU_SYNC_SEED=%u", seed);
        });
        QRandomGenerator random(seed);
        Faults faults{&random};
        srv::Fixture server({u"ann@example.com"_qs, u"ann@example.com"_qs, u"ann@example.com"_qs});
        QVERIFY(server.ready());
        const quint16 port = server.harness.httpPort();
        const quint16 websocketPort = server.harness.websocketPort();
        QTemporaryDir folder;
        const std::array<QString, 2> actors{u"DEVICE-A"_qs, u"DEVICE-B"_qs};
        std::array<std::unique_ptr<Device>, 2> devices;
        const auto startDevice = [&](int i) {
            devices[i].reset();
            devices[i] = std::make_unique<Device>(folder.filePath(actors[i]), actors[i], port, websocketPort,
                                                  server.devices[i].accessToken, faults);
        };
        startDevice(0);
        startDevice(1);
        Model model;
        int serial = 0;

        for (int round = 0; round < roundsToRun(); ++round) {
            faults.on = true;
            const int changes = 4 + int(random.bounded(8));
            for (int i = 0; i < changes; ++i) {
                const int which = int(random.bounded(2));
                QVERIFY2(change(*devices[which], model, random, ++serial),
                         qPrintable(QStringLiteral("a change on %1 failed").arg(actors[which])));
                // The sync status asks the channel after every change of its own; some also sync by HTTP.
                if (faults.chance(50))
                    devices[which]->syncOnce(); // may fail: faults are on
                if (faults.chance(10))
                    devices[which]->dropSocket();
                for (auto& device : devices)
                    device->advance(faults.chance(30) ? 1200 : 250);
                // A repeated or late reply, as the channel may hand one over.
                auto& delivered = devices[which]->faulty.delivered;
                if (!delivered.isEmpty() && faults.chance(25))
                    await(devices[which]->mediator.handleRemoteDataSuccess(
                        delivered.at(pick(random, delivered.size()))));
            }
            if (faults.chance(25)) {
                // The server closes the devices' sockets as it stops; both take that in before the network is
                // back, so a reply still on its way over a closed socket is not taken for news of the new
                // server.
                std::vector<QPointer<WebsocketTransport>> open;
                for (const auto& device : devices)
                    open.emplace_back(device->channel.socketTask());
                QVERIFY(server.harness.restart());
                QVERIFY(settle(
                    [&open] {
                        return std::none_of(open.cbegin(), open.cend(),
                                            [](const auto& socket) { return socket && socket->isRunning(); });
                    },
                    {devices[0].get(), devices[1].get()}, 60'000, 0));
            }
            if (faults.chance(25))
                startDevice(int(random.bounded(2)));

            // The faults stop and the network is back for both. From here on only the channels carry
            // changes: within seconds both hold every change, stay connected and show nothing waiting,
            // also a device whose socket died without a word (no ask to sync can reach it).
            faults.on = false;
            const std::array<int, 2> heard{devices[0]->timesConnected(), devices[1]->timesConnected()};
            for (auto& device : devices)
                device->network->reachable();
            const QDateTime giveUp = devices[0]->commit.appStateFixture.clock.now().addMSecs(catchUpMs);
            // Caught up: nothing of either waits, both were handed the same timer status, and the data
            // matches. The data is compared last, once the cheap signs agree (a reply may still be being
            // applied, a restarted device may not have had its first reply yet).
            const auto caughtUp = [&devices, &model, &heard] {
                const auto quiet = [&model, &heard, &devices](int i) {
                    return upToDate(*devices[i], heard[i]) && holdsEvery(*devices[i], model) &&
                           devices[i]->unsent() == 0;
                };
                const auto matches = [&model](const auto& device) {
                    return differences(*device, model).isEmpty();
                };
                return quiet(0) && quiet(1) && lastStatus(*devices[0]) == lastStatus(*devices[1]) &&
                       std::all_of(devices.begin(), devices.end(), matches);
            };
            // Small steps of virtual time: the real sockets get their turn well within the pong's 10 s. The
            // verdict is the one the wait ended on: asking again runs the event loop, and news that came
            // since would not be what the wait saw.
            bool caught = false;
            settle(
                [&] {
                    caught = caughtUp();
                    return caught || devices[0]->commit.appStateFixture.clock.now() > giveUp;
                },
                {devices[0].get(), devices[1].get()}, 120'000, 50);
            const auto describe = [&model](Device& device) {
                return QStringLiteral("%1 at %2, %3 unsent, shown %4 [%5] {%6}")
                    .arg(device.channel.status().rawValue(),
                         device.commit.appStateFixture.clock.now().toString(Qt::ISODate))
                    .arg(device.unsent())
                    .arg(device.reachable.state().debugText(), differences(device, model).join(u"; "),
                         device.statusTrail());
            };
            QVERIFY2(caught,
                     qPrintable(
                         QStringLiteral("round %1: not caught up over the channels; A %2; B %3; statuses %4")
                             .arg(round)
                             .arg(describe(*devices[0]), describe(*devices[1]),
                                  lastStatus(*devices[0]) == lastStatus(*devices[1]) ? u"alike"_qs
                                                                                     : u"differ"_qs)));
            for (auto& device : devices) {
                QCOMPARE(device->unsent(), 0);
                QCOMPARE(device->reachable.itemsToSync(), 0);
            }
            for (int i = 0; i < 2; ++i) {
                const QStringList wrong = differences(*devices[i], model);
                QVERIFY2(
                    wrong.isEmpty(),
                    qPrintable(
                        QStringLiteral("round %1, %2: %3").arg(round).arg(actors[i], wrong.join(u"; "))));
            }
            QCOMPARE(devices[0]->commit.snapshot(true, true), devices[1]->commit.snapshot(true, true));
            QCOMPARE(lastStatus(*devices[0]), lastStatus(*devices[1]));
        }

        // A third device of the account, from nothing, ends with the same data.
        Device third(folder.filePath(u"DEVICE-C"_qs), u"DEVICE-C"_qs, port, websocketPort,
                     server.devices[2].accessToken, faults);
        QVERIFY(third.syncOnce());
        const QStringList wrong = differences(third, model);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; ")));
        QCOMPARE(third.commit.snapshot(true, true), devices[0]->commit.snapshot(true, true));
        QCOMPARE(lastStatus(third), lastStatus(*devices[0]));
    }
};

QTEST_GUILESS_MAIN(TestSyncConvergence)
#include "test_sync_convergence.moc"
