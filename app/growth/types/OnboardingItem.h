#pragma once

#include "platform/codable/Json.h"

#include <QString>

namespace kairu {

// One step of an onboarding checklist section: its key, by which its completion is looked up, and its text,
// shown as written (English, never looked up).
struct OnboardingItem
{
    QString id;
    QString title;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &OnboardingItem::id), field("title", &OnboardingItem::title)};
    }
    friend bool operator==(const OnboardingItem&, const OnboardingItem&) = default;
};

} // namespace kairu
