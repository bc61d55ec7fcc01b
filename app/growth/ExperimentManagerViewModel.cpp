/*
 * Passes the repository of experiments and two success messages to the shared dictionary editor,
 * which does the loading, checking and saving itself.
 */
#include "app/growth/ExperimentManagerViewModel.h"

namespace kairu {

ExperimentManagerViewModel::ExperimentManagerViewModel(
    std::shared_ptr<Repository<Dictionary>> experimentRepository, QObject* parent)
    : DictionaryEditorViewModel(std::move(experimentRepository),
                                {QStringLiteral("Experiments loaded successfully"),
                                 QStringLiteral("Experiments saved successfully")},
                                parent)
{
}

} // namespace kairu
