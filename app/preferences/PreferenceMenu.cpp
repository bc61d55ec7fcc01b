// The settings pages are a text enumeration declared in its header; this unit gives the library its object
// file.
#include "app/preferences/PreferenceMenu.h"
#include "app/preferences/ExportDataParameter.h"
