// The shell's interfaces are declared in headers; this unit gives the library its object file.
#include "app/shell/DockPresence.h"
#include "app/shell/MacStatusBarUpdatable.h"
#include "app/shell/MainActorResettable.h"
#include "app/shell/SessionWindowManagable.h"
#include "app/shell/StoreReviewManagable.h"
#include "app/shell/WindowManagable.h"
#include "app/shell/WindowManagerSettable.h"
