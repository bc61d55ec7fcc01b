/*
 * Puts the account container in a vertically scrolling area whose backgrounds are left unfilled,
 * and offers a static factory for the widget of a single menu item. The constructor does not use
 * the factory, so its caller has to place the result.
 */
#include "gui/growth/UserView.h"

#include "app/account/LoginViewModel.h"
#include "app/growth/OnboardingTracker.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/design/ColorFill.h"
#include "gui/design/PillShell.h"
#include "gui/growth/OnboardingSectionView.h"
#include "gui/shell/ViewContext.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

// The container starts without a parent; setWidget() hands it to the scroll area, which owns it
// from then on.
UserView::UserView(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)),
      m_account(new LoginViewContainer(context, LoginViewModel::ViewVariant::base()))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_account);
    // Set after: the scroll area turns a new page's fill on, which would hide the screen's background.
    m_account->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
}

QWidget* UserView::SelectedView(MenuItems menuItem, ui::Animator& animator, QWidget* parent)
{
    switch (menuItem) {
    case MenuItems::Progress: {
        auto* progress = new QWidget(parent);
        auto* stack = new QVBoxLayout(progress);
        stack->setContentsMargins(progressPadding, progressPadding, progressPadding, progressPadding);
        stack->setSpacing(progressSpacing);
        // The list is read once, so sections added later do not appear in a page already built.
        // With no sections, only the stretch is left.
        for (const OnboardingSection& section : OnboardingTracker::shared()->onboardingItems)
            stack->addWidget(new PillShell({new OnboardingSectionView(animator, section, false)}));
        stack->addStretch(1);
        return progress;
    }
    case MenuItems::Badges:
        // The desktop's red.
        return new ColorFill(ui::NamedColor{QColor(255, 59, 48), QColor(255, 69, 58)}, parent);
    // Leaves the switch for the blank widget below, so the caller gets a widget here too rather
    // than null.
    case MenuItems::Account:
        break;
    }
    return new QWidget(parent);
}

} // namespace kairu
