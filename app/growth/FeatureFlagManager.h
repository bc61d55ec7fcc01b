#pragma once

#include "app/growth/types/FeatureFlagManagable.h"
#include "platform/defaults/Repository.h"

#include <QMap>
#include <QString>
#include <memory>

namespace kairu {

class UserDefaults;

// The feature flags, a map of texts stored under "featureFlag" in the standard domain. Nothing in the app
// writes them but the developer's editor; with none stored every feature is off.
class FeatureFlagManager final : public FeatureFlagManagable
{
public:
    using Flags = QMap<QString, QString>;
    inline static const QString storageKey = QStringLiteral("featureFlag");
    inline static const QString SHOW_INTENTION_LIST = QStringLiteral("intention_list");

    explicit FeatureFlagManager(std::shared_ptr<Repository<Flags>> repository);

    // The repository of the flags over `defaults`, the empty map when nothing readable is stored.
    static std::shared_ptr<Repository<Flags>> featureFlagRepository(std::shared_ptr<UserDefaults> defaults);
    // The one repository of the flags over the standard domain, made on first use; tests replace it.
    static std::shared_ptr<Repository<Flags>> featureFlagRepository();
    static void setFeatureFlagRepository(std::shared_ptr<Repository<Flags>> repository);

    // "intention_list" is "true" in any letter case. Read from the store on each call, so an editor's save
    // counts at the next redraw.
    bool isTodoEnabled() const override;

private:
    std::shared_ptr<Repository<Flags>> m_repository;
};

} // namespace kairu
