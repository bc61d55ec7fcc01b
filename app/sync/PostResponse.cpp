/*
 * Decodes the JSON sync reply through the shared decoder's field list.
 */
#include "app/sync/PostResponse.h"

namespace kairu {

JsonResult<PostResponse> PostResponse::decode(const QByteArray& data)
{
    return decoder().decode<PostResponse>(data);
}

} // namespace kairu
