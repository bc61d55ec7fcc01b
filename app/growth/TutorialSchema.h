#pragma once

#include "app/account/types/AuthMachine.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One first step of the getting-started checklist.
struct TutorialSchema
{
    QString id;
    QString name; // localisation keys
    QString desc;
    std::optional<bool> isActive; // none counts as not done
    friend bool operator==(const TutorialSchema&, const TutorialSchema&) = default;
};

// What the checklist's steps are done by, read live each time the page is drawn.
struct TutorialProgress
{
    AuthState account = AuthState::loggedOut;
    bool hasSession = false;
    bool showUserCalendar = false;
};

// The three steps in display order: an account, a first session, the calendar. Only a signed-in account
// counts; a session being signed in or an expired one does not.
QList<TutorialSchema> tutorialSchemas(const TutorialProgress& progress);

} // namespace kairu
