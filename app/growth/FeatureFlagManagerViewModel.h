/*
 * Gives the shared dictionary editor names that speak of feature flags. The methods only forward
 * to the base class, so this type adds no state and its changes are announced by the base's
 * signals.
 */
#pragma once

#include "app/growth/DictionaryEditorViewModel.h"

namespace kairu {

// The developer's editor of the feature flags.
class FeatureFlagManagerViewModel final : public DictionaryEditorViewModel
{
    Q_OBJECT

public:
    explicit FeatureFlagManagerViewModel(std::shared_ptr<Repository<Dictionary>> featureFlagRepository,
                                         QObject* parent = nullptr);

    const std::shared_ptr<Repository<Dictionary>>& featureFlagRepository() const { return repository(); }
    const QString& featureFlagString() const { return text(); }
    void setFeatureFlagString(const QString& text) { setText(text); }
    void loadFeatureFlags() { load(); }
    void saveFeatureFlags() { save(); }
};

} // namespace kairu
