#pragma once

namespace kairu {

// Asks the platform for a review of the app when its own launch-count, version and date conditions hold;
// otherwise does nothing. The app's is `StoreReviewManager`.
class StoreReviewManagable
{
public:
    virtual ~StoreReviewManagable() = default;
    virtual void askForReview() = 0;
};

class NullStoreReviewManager final : public StoreReviewManagable
{
public:
    void askForReview() override {}
};

} // namespace kairu
