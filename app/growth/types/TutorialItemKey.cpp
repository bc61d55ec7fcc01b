// The tutorial tips are a text enumeration declared in its header; this unit gives the library its object
// file.
#include "app/growth/types/TutorialItemKey.h"
