#pragma once

#include "platform/objectstore/Schema.h"
#include "platform/objectstore/StoreError.h"

#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// Builds a new store at the absent file `target` (mode 0600, WAL, `schema`) holding every row of the
// damaged store that can still be read: each table of the schema is read in rowid order, and a stretch that
// cannot be read is stepped over. `damaged` is only read. Gives the number of rows copied.
tl::expected<int, StoreError> recoverStore(const QString& source, const QString& target,
                                           const Schema& schema);

} // namespace kairu
