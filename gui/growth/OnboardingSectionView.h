#pragma once

#include "app/growth/types/OnboardingSection.h"
#include "platform/ui/Animated.h"

#include <QList>
#include <QWidget>

namespace kairu {

class ExpandingSlot;
class OnboardingItemView;
class ProgressCircle;

namespace ui {
class Animator;
}

// One section of the onboarding checklist as a block that folds open: a header (the share of steps done as a
// green ring, the title, a caret that turns down while open, the section's promises) that opens and closes
// the block on a click, and below it, while open, the steps. Opening and closing move on the short spring, at
// once with animation off.
class OnboardingSectionView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int headerSpacing = 12;
    static constexpr QSizeF caretSize{5, 10};

    OnboardingSectionView(ui::Animator& animator, OnboardingSection onboardingSection, bool isShown,
                          QWidget* parent = nullptr);
    ~OnboardingSectionView() override;

    const OnboardingSection& onboardingSection() const { return m_section; }
    bool isShown() const { return m_isShown; }
    // Opens or closes as a click on the header does.
    void toggle();

    QWidget* header() const { return m_header; }
    ProgressCircle* progressCircle() const { return m_ring; }
    // The caret's turn in degrees clockwise: 0 pointing right, 90 down.
    double caretTurn() const { return m_turn.value(); }
    // The steps as shown; none while closed.
    QList<OnboardingItemView*> itemViews() const;

private:
    class Caret;

    std::unique_ptr<QWidget> buildStages() const;

    ui::Animator& m_animator;
    OnboardingSection m_section;
    bool m_isShown;
    QWidget* m_header;
    ProgressCircle* m_ring;
    Caret* m_caret;
    ExpandingSlot* m_stages;
    ui::Animated<double> m_turn;
};

} // namespace kairu
