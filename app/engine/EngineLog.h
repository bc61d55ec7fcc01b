/*
 * Declares the lcEngine logging category for the sources that include it.
 */
#pragma once

#include <QLoggingCategory>

namespace kairu {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

} // namespace kairu
