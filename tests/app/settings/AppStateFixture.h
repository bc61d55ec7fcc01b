/*
 * Runs a real AppState in tests with fakes in place of its windows, dock, undo, paginator and
 * notifications, and with time that moves when a test says so. The fixture owns the clock, the
 * scheduler and the fakes, and make() builds the app state over them. Most fakes write to one
 * shared log, so the order of calls across them can be checked. Settings go to the standard
 * defaults domain, which outlives a fixture, so tests call clearDefaults() first and may store
 * values before make() to imitate an earlier launch.
 */
#pragma once

#include "app/automation/types/UserActivityPaginator.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/DockPresence.h"
#include "app/shell/types/MainActorResettable.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/WindowManagable.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace kairu::test {

// Fakes of the app state's collaborators that note what was asked of them, in one shared log.
struct CallLog
{
    // Entries stand in call order, whichever fake added them.
    QStringList calls;
    // Matches whole entries, so a pagination call has to be given with its menu, as "pagination:"
    // plus the raw value.
    int count(const QString& call) const { return int(calls.count(call)); }
};

class FakeWindowManager final : public WindowManagable
{
public:
    explicit FakeWindowManager(CallLog& log) : m_log(log) {}
    void setWindowLevelToFloat() override { m_log.calls << QStringLiteral("float"); }
    void setWindowLevelToNormal() override { m_log.calls << QStringLiteral("normal"); }
    void activateWindow() override { m_log.calls << QStringLiteral("activate"); }
    void miniaturizeWindow() override { m_log.calls << QStringLiteral("miniaturize"); }
    void toggleWindowVisibility() override { m_log.calls << QStringLiteral("toggleVisibility"); }
    // Titles go to a list of their own, so that they do not mix with the fixed words in the log.
    void setWindowTitle(const QString& title) override { titles << title; }

    QStringList titles;

private:
    CallLog& m_log;
};

// Stands in for the session window without any geometry: the frame and style calls do nothing, and
// saving the standard frame is the one call that is logged.
class FakeSessionWindowManager final : public SessionWindowManagable
{
public:
    explicit FakeSessionWindowManager(CallLog& log) : m_log(log) {}
    void setStandardWindowFrame() override {}
    void setMinimizedWindowFrame() override {}
    void setMinimizedWindowStyle() override {}
    void setStandardWindowStyle() override {}
    void setWindowFrameToSetting() override {}
    void setWindowFrameFromSetting() override {}
    void saveStandardWindowFrame() override { m_log.calls << QStringLiteral("saveStandardWindowFrame"); }
    void saveMinimizedWindowFrame() override {}
    // Kept in a field so that a later read returns what was saved. Tests may also set or read the
    // field directly.
    void saveSessionWindowState(SessionWindowState value) override { state = value; }
    SessionWindowState getSessionWindowState() override { return state; }

    SessionWindowState state = SessionWindowState::standard;

private:
    CallLog& m_log;
};

class FakeDock final : public DockPresence
{
public:
    explicit FakeDock(CallLog& log) : m_log(log) {}
    bool isDockRunning() const override { return running; }
    void activateDock() override { m_log.calls << QStringLiteral("activateDock"); }
    // Any policy other than regular is logged as "accessory".
    void setActivationPolicy(ActivationPolicy policy) override
    {
        m_log.calls << (policy == ActivationPolicy::regular ? QStringLiteral("regular")
                                                            : QStringLiteral("accessory"));
    }

    // Tests may clear this to act out a dock that is not running.
    bool running = true;

private:
    CallLog& m_log;
};

class FakeUndo final : public MainActorResettable
{
public:
    explicit FakeUndo(CallLog& log) : m_log(log) {}
    void reset() override { m_log.calls << QStringLiteral("undoReset"); }

private:
    CallLog& m_log;
};

class FakePaginator final : public UserActivityPaginator
{
public:
    // The base class gets a null pointer; the override below replaces setPagination with a log
    // entry, so no pagination is done through it.
    explicit FakePaginator(CallLog& log) : UserActivityPaginator(nullptr), m_log(log) {}
    void setPagination(const MainMenuSelector& menu) override
    {
        m_log.calls << QStringLiteral("pagination:") + menu.rawValue();
    }

private:
    CallLog& m_log;
};

// An app state over the standard domain with recording collaborators, on virtual time.
struct AppStateFixture
{
    // The default start is 2023-11-14 22:13:20 UTC, a fixed moment, so results do not depend on
    // the day the tests run.
    explicit AppStateFixture(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
        : clock(std::move(start)), scheduler(clock)
    {
    }

    // Fills `folder` with the sounds the app ships (the four defaults and one more) and points the app at it.
    static bool installShippedSounds(const QTemporaryDir& folder)
    {
        // The files are created empty: their names are there, but nothing in them can be played.
        for (const char* name :
             {"Clock Ticking.wav", "Kitchen Timer.wav", "Ocean Waves.mp3", "Gong.mp3", "Rain.mp3"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            // Gives up at the first file that cannot be made, before the app is pointed at a
            // half-filled folder.
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
        // A static setting shared by the whole process, so it outlasts this call and the folder
        // has to live as long as it is used.
        BackgroundNoiseAudioManager::setWhiteNoiseDirectory(folder.path());
        return true;
    }

    // Empties the standard domain, so every test starts from a first launch.
    static void clearDefaults()
    {
        const auto domain = Defaults::standard();
        // The loop walks this copy, so removing keys from the domain does not disturb the
        // iteration.
        const QVariantMap all = domain->dictionaryRepresentation();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            domain->removeObject(it.key());
    }

    // A new app state, as at a new launch; the old one, if any, is gone first.
    AppState& make(std::shared_ptr<SettingModelContainer> container = nullptr)
    {
        // Assigning alone would build the new state before destroying the old, and both would be
        // alive at once. References from an earlier make() end here, while the fakes, the log and
        // the clock carry on.
        appState.reset();
        appState = std::make_unique<AppState>(std::move(container), undo, paginator, windowManager,
                                              sessionWindowManager, notification, clock, scheduler, dock);
        return *appState;
    }

    // Declared first because the fakes keep references to it: members are built in this order and
    // destroyed in reverse. For the same reason the clock precedes the scheduler, and the app
    // state comes last so that it goes first.
    CallLog log;
    ManualClock clock;
    ManualScheduler scheduler;
    std::shared_ptr<FakeWindowManager> windowManager = std::make_shared<FakeWindowManager>(log);
    std::shared_ptr<FakeSessionWindowManager> sessionWindowManager =
        std::make_shared<FakeSessionWindowManager>(log);
    std::shared_ptr<FakeDock> dock = std::make_shared<FakeDock>(log);
    std::shared_ptr<FakeUndo> undo = std::make_shared<FakeUndo>(log);
    std::shared_ptr<FakePaginator> paginator = std::make_shared<FakePaginator>(log);
    // Keeps its own list of calls, apart from the shared log.
    std::shared_ptr<RecordingAppNotification> notification = std::make_shared<RecordingAppNotification>();
    // Null until make() is called.
    std::unique_ptr<AppState> appState;
};

// A temporary folder of the shipped sounds that the app is pointed at while it lives.
struct ShippedSoundsFolder
{
    ShippedSoundsFolder() : installed(AppStateFixture::installShippedSounds(folder)) {}
    QUrl url(const char* name) const { return QUrl::fromLocalFile(folder.filePath(QString::fromUtf8(name))); }

    // Must stay ahead of `installed`, whose initialiser fills this folder.
    QTemporaryDir folder;
    // False when a sound file could not be created; tests can check it before relying on the
    // folder.
    bool installed;
};

} // namespace kairu::test
