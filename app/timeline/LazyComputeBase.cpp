/*
 * Stores the loading flag before announcing it, so a slot that reads it back already sees the new
 * value.
 */
#include "app/timeline/LazyComputeBase.h"

namespace kairu {

void LazyComputeBase::setIsLoading(bool isLoading)
{
    m_isLoading = isLoading;
    Q_EMIT isLoadingChanged(isLoading);
}

} // namespace kairu
