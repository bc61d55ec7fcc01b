#pragma once

#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"
#include "platform/defaults/UserDefaults.h"

#include <memory>

namespace kairu {

// The category list kept as JSON data under one key of a defaults domain (the app-group copy that the
// extensions read). Reading skips a category that does not decode instead of giving up the whole list.
// Before a save replaces a value that does not read completely, that value is copied to the first free key
// "<key>.bak", "<key>.bak.1", …, so what could not be read is never lost.
class ProjectListSuiteRepository final : public Repository<QList<Project>>
{
public:
    ProjectListSuiteRepository(QString key, std::shared_ptr<UserDefaults> userDefaults,
                               QList<Project> defaultValue = {});

    // The stored list; the default when the key is absent, holds no data, the data is no JSON list, or no
    // category in it decodes.
    QList<Project> get() const override;
    SaveResult save(const QList<Project>& value) override;
    QList<Project> defaultValue() const override { return m_defaultValue; }

    const QString& key() const { return m_key; }
    const std::shared_ptr<UserDefaults>& userDefaults() const { return m_userDefaults; }

private:
    QString m_key;
    std::shared_ptr<UserDefaults> m_userDefaults;
    QList<Project> m_defaultValue;
};

} // namespace kairu
