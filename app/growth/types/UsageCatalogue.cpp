/*
 * Answers true for just three event names, AddSession, AddBreak and AddCategory, and false
 * otherwise.
 */
#include "app/growth/types/UsageCatalogue.h"

namespace kairu::UsageInstrumentation {

bool trackIncrement(EventName name)
{
    return name == EventName::AddSession || name == EventName::AddBreak || name == EventName::AddCategory;
}

} // namespace kairu::UsageInstrumentation
