/*
 * Answers questions about a modal request from the variant that holds its payload. The variant's
 * index doubles as the kind, so the id switch and the payload type cannot disagree, and equality
 * rests on the id alone.
 */
#include "app/main/types/MainModalType.h"

namespace kairu {

std::optional<BackgroundNoise> MainModalType::backgroundNoise() const
{
    if (const auto* noise = std::get_if<BackgroundNoise>(&m_payload))
        return *noise;
    return std::nullopt;
}

QString MainModalType::id() const
{
    switch (kind()) {
    case Kind::ShowWorkingDatePicker:
        return QStringLiteral("showstartdate");
    case Kind::ShowDatePicker:
        return QStringLiteral("startdateios");
    case Kind::ShowDurationiOS:
        return QStringLiteral("showdurios");
    case Kind::ChangeBackgroundSoundSource:
        return QStringLiteral("changeBgSound");
    case Kind::AnalyticsFilter:
        return QStringLiteral("analyticsfilter");
    case Kind::ShowWorkingViewQuickSetting:
        break;
    }
    // Not derived from the case's name.
    return QStringLiteral("bgsound");
}

std::optional<std::function<void()>> MainModalType::onCancel() const
{
    return std::visit(
        [](const auto& payload) -> std::optional<std::function<void()>> {
            // Decided at compile time for each payload type, so a new payload with an onCancel
            // field is picked up without a change here. A picker whose callback is empty still
            // yields an engaged optional, so callers must test the function too.
            if constexpr (HasOnCancel<std::decay_t<decltype(payload)>>)
                return payload.onCancel;
            else
                return std::nullopt;
        },
        m_payload);
}

} // namespace kairu
