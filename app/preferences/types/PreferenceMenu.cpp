// The settings pages are a text enumeration declared in its header; this unit gives the library its object
// file.
#include "app/preferences/types/PreferenceMenu.h"
#include "app/preferences/types/ExportDataParameter.h"
