// The shell's interfaces are declared in headers; this unit gives the library its object file.
#include "app/shell/types/DockPresence.h"
#include "app/shell/types/MacStatusBarUpdatable.h"
#include "app/shell/types/MainActorResettable.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/StoreReviewManagable.h"
#include "app/shell/types/WindowManagable.h"
#include "app/shell/types/WindowManagerSettable.h"
