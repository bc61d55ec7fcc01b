/*
 * Fits one content widget edge to edge inside a background shape.
 */
#include "gui/design/ItemWrapper.h"

#include <QHBoxLayout>

namespace kairu {

ItemWrapper::ItemWrapper(const BackgroundShapeParams& background, bool hovered, QWidget* content,
                         QWidget* parent)
    : BackgroundShape(background, hovered, parent), m_content(content)
{
    if (!content)
        return;
    // Adding `content` to this layout makes the wrapper its parent, so both are deleted together.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

} // namespace kairu
