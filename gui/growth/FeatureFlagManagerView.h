#pragma once

#include "gui/growth/DictionaryEditorView.h"

namespace kairu {

class FeatureFlagManagerViewModel;

// The feature-flag editor, which the developer page reveals.
class FeatureFlagManagerView final : public DictionaryEditorView
{
    Q_OBJECT

public:
    // Takes the model over.
    FeatureFlagManagerView(FeatureFlagManagerViewModel* viewModel, ui::Animator& animator,
                           QWidget* parent = nullptr);

    FeatureFlagManagerViewModel& viewModel() const { return *m_viewModel; }

private:
    FeatureFlagManagerViewModel* m_viewModel;
};

} // namespace kairu
