#pragma once

#include "platform/ui/Text.h"

namespace kairu {

// One line of text with a line under it, centred in its box: a link.
class UnderlinedText final : public ui::Text
{
    Q_OBJECT

public:
    using ui::Text::Text;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kairu
