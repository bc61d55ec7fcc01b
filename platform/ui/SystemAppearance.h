#pragma once

#include "platform/ui/Appearance.h"

#include <QObject>

namespace kairu::ui {

// The desktop's light or dark setting, as far as it can be learnt.
class SystemAppearance : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual Appearance appearance() const = 0;

Q_SIGNALS:
    void appearanceChanged();
};

} // namespace kairu::ui
