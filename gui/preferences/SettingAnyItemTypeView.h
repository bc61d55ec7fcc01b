#pragma once

#include "gui/design/MaybeSystemImage.h"
#include "platform/color/NamedColor.h"

namespace kairu {

// The small symbol at the end of a settings row that tells where a click leads: 11 points, medium weight.
class SettingAnyItemTypeView : public MaybeSystemImage
{
    Q_OBJECT

public:
    static constexpr qreal fontSize = 11; // CONSTANT.FONT_SIZE.SM

    SettingAnyItemTypeView(const QString& systemImage, const ui::NamedColor& color,
                           QWidget* parent = nullptr);
};

} // namespace kairu
