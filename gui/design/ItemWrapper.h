#pragma once

#include "gui/design/BackgroundShape.h"

namespace kairu {

// A content view on a rounded background that takes the content's frame; the hover flag is the owner's.
class ItemWrapper : public BackgroundShape
{
    Q_OBJECT

public:
    // Takes `content` (may be null: a subclass paints its own) into a layout without margins.
    ItemWrapper(const BackgroundShapeParams& background, bool hovered, QWidget* content,
                QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};

} // namespace kairu
