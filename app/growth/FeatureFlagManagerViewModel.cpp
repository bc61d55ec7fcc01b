/*
 * Passes the flag repository and two success messages, which also ask for a restart, to the shared
 * dictionary editor that does the actual work.
 */
#include "app/growth/FeatureFlagManagerViewModel.h"

namespace kairu {

FeatureFlagManagerViewModel::FeatureFlagManagerViewModel(
    std::shared_ptr<Repository<Dictionary>> featureFlagRepository, QObject* parent)
    : DictionaryEditorViewModel(
          std::move(featureFlagRepository),
          {QStringLiteral("Feature flags loaded successfully. Restart the app to refresh the features."),
           QStringLiteral("Feature flags saved successfully. Restart the app to refresh the features.")},
          parent)
{
}

} // namespace kairu
