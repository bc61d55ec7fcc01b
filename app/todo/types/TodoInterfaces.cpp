// The todo interfaces are declared in headers; this unit gives the library its object file.
#include "app/todo/types/TodoProvidable.h"
