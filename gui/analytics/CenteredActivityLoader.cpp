/*
 * Centres one activity indicator in a single-cell grid that grows with the space offered.
 */
#include "gui/analytics/CenteredActivityLoader.h"

#include "gui/design/ActivityIndicator.h"

#include <QGridLayout>

namespace kairu {

CenteredActivityLoader::CenteredActivityLoader(ui::Animator& animator, QWidget* parent)
    : QWidget(parent), m_indicator(new ActivityIndicator(
                           animator, {ActivityIndicatorSize::small, ActivityIndicatorColor::default_}))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without the alignment the cell could stretch the indicator; adding it also makes this widget
    // its parent.
    layout->addWidget(m_indicator, 0, 0, Qt::AlignCenter);
}

} // namespace kairu
