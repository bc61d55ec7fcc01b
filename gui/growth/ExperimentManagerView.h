#pragma once

#include "gui/growth/DictionaryEditorView.h"

namespace kairu {

class ExperimentManagerViewModel;

// The experiment-assignment editor; no screen shows it.
class ExperimentManagerView final : public DictionaryEditorView
{
    Q_OBJECT

public:
    // Takes the model over.
    ExperimentManagerView(ExperimentManagerViewModel* viewModel, ui::Animator& animator,
                          QWidget* parent = nullptr);

    ExperimentManagerViewModel& viewModel() const { return *m_viewModel; }

private:
    ExperimentManagerViewModel* m_viewModel;
};

} // namespace kairu
