#pragma once

namespace kairu {

// Asks the platform to show its rating prompt; whether it shows is the platform's business.
class ReviewRequesting
{
public:
    virtual ~ReviewRequesting() = default;
    virtual void requestReview() = 0;
};

// This desktop has no store rating prompt.
class NullReviewRequester final : public ReviewRequesting
{
public:
    void requestReview() override {}
};

} // namespace kairu
