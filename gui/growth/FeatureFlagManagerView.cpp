/*
 * Gives the shared editor its feature-flag captions. The typed model pointer kept here does not
 * own; the base class parents the model to the view.
 */
#include "gui/growth/FeatureFlagManagerView.h"

#include "app/growth/FeatureFlagManagerViewModel.h"

namespace kairu {

FeatureFlagManagerView::FeatureFlagManagerView(FeatureFlagManagerViewModel* viewModel, ui::Animator& animator,
                                               QWidget* parent)
    : DictionaryEditorView(
          viewModel,
          {qtTrId("Feature Flag Manager"), qtTrId("Load Feature Flags"), qtTrId("Save Feature Flags")},
          animator, parent),
      m_viewModel(viewModel)
{
}

} // namespace kairu
