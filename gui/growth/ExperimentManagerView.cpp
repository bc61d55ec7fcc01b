/*
 * Supplies the experiment captions to the shared editor and keeps its own typed pointer to the
 * model; the base class holds the ownership.
 */
#include "gui/growth/ExperimentManagerView.h"

#include "app/growth/ExperimentManagerViewModel.h"

namespace kairu {

ExperimentManagerView::ExperimentManagerView(ExperimentManagerViewModel* viewModel, ui::Animator& animator,
                                             QWidget* parent)
    : DictionaryEditorView(
          viewModel, {qtTrId("Experiment Manager"), qtTrId("Load Experiments"), qtTrId("Save Experiments")},
          animator, parent),
      m_viewModel(viewModel)
{
}

} // namespace kairu
