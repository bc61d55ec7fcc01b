// The window-tracker rule is a plain record declared in its header; this unit gives the library its object
// file.
#include "app/guards/types/WindowTrackerCombination.h"
