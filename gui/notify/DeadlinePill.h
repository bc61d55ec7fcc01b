#pragma once

#include "gui/design/BasePillText.h"
#include "gui/shell/ViewBuilderArgs.h"

namespace kairu {

// The pill under a timer screen's clock that names the session's times; a click runs its action.
class DeadlinePill : public BasePillText
{
    Q_OBJECT

public:
    explicit DeadlinePill(const DeadlinePillArgs& args, QWidget* parent = nullptr);
};

} // namespace kairu
