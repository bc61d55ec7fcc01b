#pragma once

#include <QObject>

namespace kairu {

// The tutorial tips shown over the screens. The tips, their progress in the app state and their usage
// events come with the onboarding issue.
class TutorialManager : public QObject
{
    Q_OBJECT

public:
    explicit TutorialManager(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
