/*
 * Gives the shared dictionary editor names that speak of experiments. The methods only forward to
 * the base class, which holds the text, status and error state and emits the change signals.
 */
#pragma once

#include "app/growth/DictionaryEditorViewModel.h"

namespace kairu {

// The developer's editor of the experiment assignments; no screen shows it.
class ExperimentManagerViewModel final : public DictionaryEditorViewModel
{
    Q_OBJECT

public:
    explicit ExperimentManagerViewModel(std::shared_ptr<Repository<Dictionary>> experimentRepository,
                                        QObject* parent = nullptr);

    // The base keeps repository() protected; this opens it to callers.
    const std::shared_ptr<Repository<Dictionary>>& experimentRepository() const { return repository(); }
    const QString& experimentsString() const { return text(); }
    void setExperimentsString(const QString& text) { setText(text); }
    void loadExperiments() { load(); }
    void saveExperiments() { save(); }
};

} // namespace kairu
