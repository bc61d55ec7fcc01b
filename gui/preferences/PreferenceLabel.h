#pragma once

#include "app/design/Palette.h"
#include "app/design/types/DisplayText.h"
#include "platform/ui/Text.h"

namespace kairu {

// The title of a settings row, also used on its own: 14-point regular text on as many lines as it needs. A
// key is looked up; text a user wrote is shown as written.
class PreferenceLabel : public ui::Text
{
    Q_OBJECT

public:
    static constexpr qreal fontSize = 14; // CONSTANT.FONT_SIZE.LG

    explicit PreferenceLabel(const DisplayText& title, const ui::NamedColor& foregroundColor = DSBlack(),
                             ui::TextAlignment textAlignment = ui::TextAlignment::leading,
                             QWidget* parent = nullptr);
};

} // namespace kairu
