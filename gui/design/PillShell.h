#pragma once

#include "gui/design/CardStyle.h"

#include <QList>

namespace kairu {

// The card that groups a block of a page: its contents stacked in a centred column with no spacing, as wide
// as the card is offered, in the card look.
class PillShell : public CardStyle
{
    Q_OBJECT

public:
    // Takes ownership of the contents.
    explicit PillShell(const QList<QWidget*>& contents, QWidget* parent = nullptr);
};

} // namespace kairu
