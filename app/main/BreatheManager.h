#pragma once

#include <QObject>

namespace kairu {

// The breathing exercise before a session. The exercise comes with the timer screens' issue.
class BreatheManager : public QObject
{
    Q_OBJECT

public:
    explicit BreatheManager(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
