#pragma once

#include <QUrl>

namespace kairu {

// The phone edition's page, from the build setting "PHONE_APP_URL"; empty when the build names none (or names
// no http(s) address), and then the main window leaves out the card that invites to it.
const QUrl& phoneAppURL();

} // namespace kairu
