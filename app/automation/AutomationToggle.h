#pragma once

#include <QObject>

namespace kairu {

// The on/off switches of the script hooks and the shortcut callbacks. The switches come with the automation
// issue.
class AutomationToggle : public QObject
{
    Q_OBJECT

public:
    explicit AutomationToggle(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
