/*
 * Prefixes an error's path with the enclosing field or index, so "0" becomes "items.0".
 */
#include "platform/codable/CodingError.h"

namespace kairu {

CodingError CodingError::at(const QString& component) const
{
    CodingError copy = *this;
    copy.path = path.isEmpty() ? component : component + u'.' + path;
    return copy;
}

} // namespace kairu
