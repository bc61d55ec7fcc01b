/*
 * Both directions go through the same key and activity type: a page is stored as its raw value in
 * a new activity, and reading checks the type and the value before turning the text back into a
 * selector.
 */
#include "app/automation/types/UserActivityPaginator.h"

#include "app/automation/types/UserActivity.h"

namespace kairu {

namespace {

const QString pageKey = QStringLiteral("page");

} // namespace

UserActivityPaginator::UserActivityPaginator(std::shared_ptr<UserActivityStoreable> userActivityStore)
    : m_userActivityStore(std::move(userActivityStore))
{
}

void UserActivityPaginator::setPagination(const MainMenuSelector& newActiveMenu)
{
    auto activity = std::make_shared<UserActivity>(toString(UserActivityType::Pagination),
                                                   QVariantMap{{pageKey, newActiveMenu.rawValue()}});
    activity->title = QStringLiteral("Pagination");
    activity->isEligibleForHandoff = true;
    activity->needsSave = true;
    activity->becomeCurrent();
    // The activity is filled in and made current first, because this move gives the pointer away
    // and leaves the local one null.
    m_userActivityStore->setActivity(std::move(activity));
}

std::optional<MainMenuSelector>
UserActivityPaginator::getMainMenuFromUserActivity(const UserActivity& userActivity) const
{
    if (userActivity.activityType != toString(UserActivityType::Pagination))
        return std::nullopt;
    const QVariant page = userActivity.userInfo.value(pageKey);
    if (page.typeId() != QMetaType::QString)
        return std::nullopt;
    return MainMenuSelector::fromRawValue(page.toString());
}

} // namespace kairu
