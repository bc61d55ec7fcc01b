#pragma once

#include "EventSamples.h"
#include "app/settings/AppStateFixture.h"

#include "app/account/AccountSettingManager.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/types/ToastManagable.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectListDiskStorage.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/PostResponse.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/objectstore/FaultInjector.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace kairu::test {

// Notes every call; the app's own calendar is `calendar` (none until a test gives one).
class RecordingCalendarManager final : public NullCalendarManager
{
public:
    std::optional<UserCalendar> getIcloudCalendar() override
    {
        calls << QStringLiteral("calendar");
        return calendar;
    }
    void addCalendarEventWithSessionTask(const SessionTaskViewStruct& task, const UserCalendar& cal) override
    {
        calls << QStringLiteral("add %1 to %2").arg(task.name, cal.title);
    }
    void deleteCalendarEventWithSessionTask(const SessionTaskViewStruct& task) override
    {
        calls << QStringLiteral("delete %1").arg(task.name);
    }

    std::optional<UserCalendar> calendar;
    QStringList calls;
};

template <class T> T await(const QFuture<T>& future)
{
    [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20'000); }();
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// The event log's repository over a store in a temporary folder (main context on this thread, background
// context on the store's worker), with the real category, profile and account-setting holders, an app
// state, and a calendar and widget centre that note what they are asked. The store can be made to fail
// through `faults`. The store, defaults and sync position live in `folder` when one is given (to open them
// again as a restarted app), else in a temporary folder. The categories are kept in memory, or in the
// category file of `folder`/categories as the app keeps them (`categoriesOnDisk`, which keeps the account
// setting in the defaults too). The device's actor id is `actorId`.
struct CommitFixture
{
    static QDateTime start() { return QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC); }

    explicit CommitFixture(const QString& folder = {}, bool categoriesOnDisk = false,
                           const QString& actorId = QStringLiteral("ME"))
        : root(folder.isEmpty() ? dir.path() : folder), categoriesOnDisk(categoriesOnDisk), actorId(actorId)
    {
        appState.setSyncSessionEventOnUserCalendar(false);
    }

    QTemporaryDir dir;
    QDir root;
    bool categoriesOnDisk = false;
    QString actorId;
    RecordingToastManager toasts;
    std::shared_ptr<FaultInjector> faults = std::make_shared<FaultInjector>();
    AppStateFixture appStateFixture{start()};
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(root.filePath(QStringLiteral("defaults.json")));
    std::unique_ptr<DataController> dataController =
        std::make_unique<DataController>(root.filePath(QStringLiteral("group/Kairu.sqlite")),
                                         root.filePath(QStringLiteral("app/Kairu.sqlite")),
                                         ObjectStore::Options{std::chrono::milliseconds(5000), faults});
    EventController eventController{
        syncMetadataRepository(defaults), std::make_shared<InMemoryRepository<QString>>(actorId, QString()),
        appStateFixture.clock,
        EventSourceDBStorage::lastLocalEventId(dataController->context()).value_or(QString())};
    MainActorSessionTaskCoreDataRepository sessions{dataController->context(), appStateFixture.clock};
    BackgroundSessionTaskCoreDataRepository backgroundSessions{dataController->backgroundContext(),
                                                               appStateFixture.clock};
    std::unique_ptr<ProjectService> projectService =
        categoriesOnDisk
            ? std::make_unique<ProjectService>(
                  std::make_shared<ProjectRepository>(
                      std::make_shared<ProjectListDiskStorage>(root.filePath(QStringLiteral("categories")))),
                  std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{}, QList<Project>{}),
                  std::make_shared<InMemoryRepository<QString>>(QString(), QString()),
                  appStateFixture.scheduler, defaults, nullptr, nullptr, &toasts)
            : generateMockProjectService(appStateFixture.scheduler, defaults, DEFAULT_PROJECT());
    std::shared_ptr<SettingModelContainer> settingModelContainer =
        std::make_shared<SettingModelContainer>(defaults);
    std::shared_ptr<InMemoryRepository<AccountSetting>> accountSettingStore =
        std::make_shared<InMemoryRepository<AccountSetting>>(AccountSetting{}, AccountSetting{});
    AccountSettingManager accountSettingManager{
        categoriesOnDisk ? accountSettingRepository(defaults)
                         : std::shared_ptr<Repository<AccountSetting>>(accountSettingStore)};
    RecordingCalendarManager calendar;
    AppState& appState = appStateFixture.make(settingModelContainer);
    std::shared_ptr<RecordingWidgetTimelineReloader> widgets =
        std::make_shared<RecordingWidgetTimelineReloader>();
    std::shared_ptr<DataControllerPublisher> publisher = [] {
        auto fresh = std::make_shared<DataControllerPublisher>();
        DataControllerPublisher::setShared(fresh);
        return fresh;
    }();
    EventControllerRepository repository{
        eventController,        *dataController,       sessions, backgroundSessions, *projectService,
        *settingModelContainer, accountSettingManager, calendar, appState,           widgets};

    ~CommitFixture() { faults->disarm(); }

    // Every stored session as "id name (category)", by id.
    QStringList storedSessions()
    {
        QStringList out;
        for (const SessionTaskStruct& task : sessions.getAll(std::nullopt))
            out << QStringLiteral("%1 %2 (%3)").arg(task.id, task.name, task.projectId);
        out.sort();
        return out;
    }
    QStringList categoryIds() const
    {
        QStringList ids;
        for (const Project& project : projectService->projects())
            ids << project.id;
        return ids;
    }
    // The category as the list holds it now (the service's own lookups follow 50 ms later).
    std::optional<Project> categoryById(const QString& id) const
    {
        for (const Project& project : projectService->projects())
            if (project.id == id)
                return project;
        return std::nullopt;
    }
    QStringList profileNames() const
    {
        QStringList names;
        for (const Profile& profile : settingModelContainer->profiles())
            names << profile.name;
        return names;
    }
    // Everything the stores hold, as text: sessions in full, categories, profiles with their settings, and
    // the account setting. `categoriesById` and `profilesById` leave out those lists' order, which follows
    // arrival.
    QStringList snapshot(bool categoriesById = false, bool profilesById = false)
    {
        QStringList out;
        for (const SessionTaskStruct& task : sessions.getAll(std::nullopt))
            out << QStringLiteral("session ") + QString::fromUtf8(toData(task));
        out.sort();
        QList<Project> projects = projectService->projects();
        if (categoriesById)
            std::sort(projects.begin(), projects.end(),
                      [](const Project& a, const Project& b) { return a.id < b.id; });
        out << QStringLiteral("categories ") + QString::fromUtf8(toData(projects));
        QList<Profile> profiles = settingModelContainer->profiles();
        if (profilesById)
            std::sort(profiles.begin(), profiles.end(),
                      [](const Profile& a, const Profile& b) { return a.id < b.id; });
        out << QStringLiteral("profiles ") + QString::fromUtf8(toData(profiles));
        out << QStringLiteral("account ") + QString::fromUtf8(toData(accountSettingManager.accountSetting()));
        return out;
    }
    // The log's records, oldest first.
    QList<EventSource> log()
    {
        auto rows = EventSourceDBStorage::get(QString(), dataController->context());
        return rows ? toEventSources(*rows) : QList<EventSource>{};
    }
    int logSize() { return int(log().size()); }

    // Lets queued work (calendar mirroring, continuations) run.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A finished focus session of 25 minutes starting `minute` minutes after nine.
    static SessionTaskStruct session(const QString& name, int minute = 0, const QString& projectId = {})
    {
        const QDateTime from = start().addSecs(minute * 60);
        return SessionTaskStruct{QStringLiteral("payload-id"), name,      QString(), from, from.addSecs(1500),
                                 SessionTaskType::fullFocus,   projectId, {}};
    }
    static Project category(const QString& id, const QString& title = QStringLiteral("Work"))
    {
        return Project{id, title, 1.0, ProjectStatus::active, ColorHash::two};
    }
    static Profile profile(const QString& id, const QString& name)
    {
        Profile made;
        made.id = id;
        made.name = name;
        return made;
    }

    // Every category as "id title", in list order.
    QStringList categories() const
    {
        QStringList out;
        for (const Project& project : projectService->projects())
            out << project.id + u' ' + project.title;
        return out;
    }
    // Applies `events` as a batch and waits for it.
    void commit(const QList<EventSource>& events, bool skipCalendarCreation = false)
    {
        await(repository.commitEvents(events, skipCalendarCreation));
    }
};

// `event` as the server sends it.
inline EventSourceDBDTO received(const EventSource& event)
{
    const auto json = eventSourceToJson(event);
    return decoder().decodeValue<EventSourceDBDTO>(QJsonValue(json.value_or(QJsonObject()))).value();
}

inline PostResponse reply(QList<EventSourceDBDTO> events, const QString& token = QStringLiteral("T1"),
                          const QString& clientLastSyncId = {})
{
    return PostResponse{token, std::move(events), std::nullopt, clientLastSyncId};
}

// The id another device made `n` seconds after nine: ids sort by `n`.
inline QString remoteId(int n)
{
    return EventController::convertHLCToStringId(
        HLC{hlcTimeStamp(CommitFixture::start().addSecs(n)), 0, QStringLiteral("OTHER")});
}

// An event of another device with the id `remoteId(n)`.
inline EventSource remote(int n, EventObject payload)
{
    return EventSource(remoteId(n), remoteId(n), std::move(payload));
}

inline EventSourceDBDTO received(int n, EventObject payload)
{
    return received(remote(n, std::move(payload)));
}

inline EventObject addSession(const QString& name, const QString& projectId = {}, int minute = 0)
{
    return EventObject::Session(SessionType::AddSession{CommitFixture::session(name, minute, projectId)});
}

inline EventObject editSession(const QString& id, const QString& name)
{
    SessionTaskStructOptional edit;
    edit.id = id;
    edit.name = name;
    return EventObject::Session(SessionType::EditSession{edit});
}

inline EventObject deleteSession(const QString& id)
{
    return EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{id}});
}

inline EventObject addCategory(const QString& id, const QString& title = QStringLiteral("Work"))
{
    return EventObject::Project(ProjectType::AddProject{CommitFixture::category(id, title)});
}

inline EventObject deleteCategory(const QString& id)
{
    return EventObject::Project(ProjectType::DeleteProject{DeleteSessionPayload{id}});
}

inline EventObject editCategory(ChangeDictionary change)
{
    return EventObject::Project(ProjectType::EditProject{std::move(change)});
}

inline EventObject addProfiles(QList<Profile> profiles)
{
    return EventObject::Profile(ProfileType::AddProfile{std::move(profiles)});
}

inline EventObject editProfiles(QList<ChangeDictionary> changes)
{
    return EventObject::Profile(ProfileType::EditProfile{std::move(changes)});
}

inline EventObject editSetting(ChangeDictionary change)
{
    return EventObject::AccountSetting(SettingType::EditSetting{std::move(change)});
}

} // namespace kairu::test
