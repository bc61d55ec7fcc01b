#include "app/main/types/MainModalType.h"

namespace kairu {

QString MainModalType::id() const
{
    switch (m_kind) {
    case Kind::AnalyticsFilter:
        return QStringLiteral("analyticsfilter");
    case Kind::ShowWorkingViewQuickSetting:
        break;
    }
    return QStringLiteral("bgsound");
}

} // namespace kairu
