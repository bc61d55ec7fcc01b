/*
 * Builds projects in one line and supplies in-memory versions of the repository, widget and
 * shortcut interfaces that count their calls. A test hands these to the code it checks and then
 * reads the counters to see how often it saved or sent an update.
 */
#pragma once

#include "app/automation/types/AppShortcutsUpdatable.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"
#include "platform/defaults/UserDefaults.h"

#include <QTemporaryDir>
#include <memory>

namespace kairu::test {

inline Project project(const QString& id, const QString& title, std::optional<double> order = std::nullopt,
                       ProjectStatus status = ProjectStatus::active)
{
    return Project{id, title, order, status, ColorHash::two};
}

inline QStringList ids(const QList<Project>& projects)
{
    QStringList out;
    for (const Project& p : projects)
        out << p.id;
    return out;
}

// Counts saves and can be told to fail them.
template <typename T> class CountingRepository final : public Repository<T>
{
public:
    explicit CountingRepository(T value) : value(std::move(value)) {}
    T get() const override { return value; }
    SaveResult save(const T& newValue) override
    {
        // Counted before the failure check, so a refused save counts too: after one, saves is 1
        // and value is still the old one.
        ++saves;
        if (failSaves)
            return tl::unexpected(StorageError{QStringLiteral("disk full")});
        value = newValue;
        return {};
    }
    T defaultValue() const override { return T{}; }

    // Open to the test, which can read or set it without adding to the count.
    T value;
    int saves = 0;
    bool failSaves = false;
};

struct CountingWidgetReloader final : WidgetTimelineReloadable
{
    void reloadAllTimelines() override { ++reloads; }
    int reloads = 0;
};

struct CountingShortcutsUpdater final : AppShortcutsUpdatable
{
    void updateAppShortcutParameters() override { ++updates; }
    int updates = 0;
};

// A defaults domain in its own temporary folder.
struct TemporaryDefaults
{
    // Must stay above domain. Members are built in this order, and the path of the domain comes
    // from this folder; they are destroyed in reverse, so the folder goes last.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> domain =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("d.json")));
};

} // namespace kairu::test
