#pragma once

#include <QString>

namespace kairu {

// The settings row's tap and the update alert's "$update" button: opens the page that offers the newer
// release ("RELEASE_PAGE_URL") in the desktop's browser. Nothing is downloaded or installed; a build without
// that page opens nothing.
void onUpdateAvailableClick();
// The same for a given page address.
void openReleasePage(const QString& address);

} // namespace kairu
