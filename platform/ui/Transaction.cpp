#include "platform/ui/Transaction.h"

namespace kairu::ui {

namespace {
// Per thread, so a worker can never see the GUI thread's open transaction.
thread_local const Transaction* innermost = nullptr;
} // namespace

void Transaction::withAnimation(std::optional<Anim> animation, const std::function<void()>& body)
{
    Transaction transaction(std::move(animation));
    transaction.m_outer = innermost;
    innermost = &transaction;
    // Restores the outer transaction also when the body throws.
    struct Restore
    {
        const Transaction* outer;
        ~Restore() { innermost = outer; }
    } restore{transaction.m_outer};
    body();
}

const Transaction* Transaction::current()
{
    return innermost;
}

std::optional<Anim> animationForChange(const AnimationAttachment& attachment)
{
    if (attachment)
        if (auto attached = attachment())
            return attached->animation;
    if (const Transaction* transaction = Transaction::current())
        return transaction->animation();
    return std::nullopt;
}

} // namespace kairu::ui
