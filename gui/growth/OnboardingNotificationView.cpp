/*
 * Builds the notification step and swaps its text blocks as the flow's state changes. Clicks on
 * the imitation prompt and on "Next" go to the flow, whose change signal comes back to
 * showDialogState(), which empties one slot and fills the other. The view keeps no copy of that
 * state, so the flow alone decides which block shows.
 */
#include "gui/growth/OnboardingNotificationView.h"

#include "gui/design/DSButton.h"
#include "gui/design/TextStyles.h"
#include "gui/growth/SurveyShellView.h"
#include "gui/notify/MacosNotificationDialogInDesktopView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/TransitionSlot.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int blockTopPadding = 60;
constexpr int headingSpacing = 12;

// Returns a block without a parent, owned by the caller; the two texts belong to the block through
// its layout.
std::unique_ptr<QWidget> headingBlock()
{
    auto block = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(block.get());
    layout->setContentsMargins(0, blockTopPadding, 0, 0);
    layout->setSpacing(headingSpacing);
    layout->addWidget(
        new ui::Text(qtTrId("Get a reminder when your Session has ended."), onboardingTitleStyle()));
    layout->addWidget(new ui::Text(qtTrId("Never forget when you have achieved your focus goal."),
                                   onboardingSubtitleStyle()));
    return block;
}

std::unique_ptr<QWidget> hintBlock()
{
    auto block = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(block.get());
    layout->setContentsMargins(0, blockTopPadding, 0, 0);
    layout->addWidget(new ui::Text(qtTrId("Check the notification prompt on top right of your desktop!"),
                                   onboardingTitleStyle()));
    return block;
}

} // namespace

// The callbacks reach m_flow through `this` when a click comes, not while the members are being
// set up. The flow is a child of the view and is destroyed with it.
OnboardingNotificationView::OnboardingNotificationView(ui::Animator& animator, const AppTheme& appTheme,
                                                       OnboardingNotificationFlow::Services services,
                                                       std::function<void()> onNext, QWidget* parent)
    : QWidget(parent), m_animator(animator),
      m_flow(new OnboardingNotificationFlow(std::move(services), std::move(onNext), this)),
      m_heading(new ui::TransitionSlot(animator)), m_hint(new ui::TransitionSlot(animator)),
      m_desktop(new MacosNotificationDialogInDesktopView(
          animator, animator.settings(), [this] { m_flow->onNotificationClick(); },
          [this] { m_flow->onDontAllowClick(); })),
      m_next(new DSButton(animator, appTheme, {.text = QStringLiteral("Next"), .action = [this] {
                                                   // Takes the same path as a click on the imitation
                                                   // notification, so "Next" does not call onNext
                                                   // directly; the flow holds that callback.
                                                   m_flow->onNotificationClick();
                                               }}))
{
    setObjectName(QStringLiteral("OnboardingNotificationView"));
    slideAnimationWrapper(*m_heading);
    slideAnimationWrapper(*m_hint);
    auto* shell =
        new SurveyShellView({m_heading, m_desktop, m_hint, nullptr, m_next}, SURVEY_SHELL_DEFAULT_SPACING);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    connect(m_flow, &OnboardingNotificationFlow::isMacOSNotificationDialogShownChanged, this,
            &OnboardingNotificationView::showDialogState);
    // The signal reports later changes only. Without this first call both slots would stay empty
    // until the state changed.
    showDialogState(m_flow->isMacOSNotificationDialogShown());
}

void OnboardingNotificationView::showDialogState(bool shown)
{
    // The two blocks trade places over 0.3 s.
    ui::Transaction::withAnimation(ui::Anim::easeInOut(0.3), [this, shown] {
        // Both slots change inside one transaction, so the old block leaves while the new one
        // arrives. The builder function is handed over uncalled; the slot gets a way to make the
        // block, not a finished widget.
        if (shown) {
            m_heading->clear();
            m_hint->setContent({QStringLiteral("hint"), hintBlock, {}, {}});
        } else {
            m_hint->clear();
            m_heading->setContent({QStringLiteral("heading"), headingBlock, {}, {}});
        }
    });
}

} // namespace kairu
