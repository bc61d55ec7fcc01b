/*
 * Lays out a centred welcome page and turns its button into a session machine event. The
 * constructor fills the page through `centredColumn`, and a click runs `endOnboarding`, which
 * reads the notification authorization status and sends the event chosen for it. The page does not
 * close itself; it only reports to the machine.
 */
#include "gui/main/OnboardingViews.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/main/RootRouting.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "gui/design/MainButton.h"
#include "gui/design/TextStyles.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int pageWidth = 420;

// Installs a layout on `parent`, which therefore must not have one yet. The column and its
// contents become children of `parent` and go with it.
QWidget* centredColumn(const ViewContext& context, const QString& titleKey, const QString& descriptionKey,
                       const QString& buttonKey, std::function<void()> action, QWidget* parent)
{
    auto* outer = new QVBoxLayout(parent);
    outer->setContentsMargins(32, 32, 32, 32);
    auto* column = new QWidget(parent);
    column->setMaximumWidth(pageWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    ui::TextStyle title = onboardingTitleStyle();
    title.alignment = ui::TextAlignment::center;
    ui::TextStyle description = onboardingSubtitleStyle();
    description.alignment = ui::TextAlignment::center;
    layout->addWidget(new ui::Text(localizedString(titleKey), title, column));
    layout->addWidget(new ui::Text(localizedString(descriptionKey), description, column));
    layout->addSpacing(24);
    layout->addWidget(new MainButton(context.animator(), context.services().appTheme,
                                     {.text = buttonKey, .action = std::move(action)}, column),
                      0, Qt::AlignHCenter);
    // Equal stretches above and below share the spare height, so the column stays in the vertical
    // middle while its maximum width keeps it narrow in a wide window.
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return column;
}

} // namespace

OnboardingViewContainer::OnboardingViewContainer(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("OnboardingViewContainer"));
    centredColumn(
        context, QStringLiteral("$onboarding_welcome_title"),
        QStringLiteral("$onboarding_welcome_description"), QStringLiteral("$start_focus"),
        [this] { endOnboarding(); }, this);
}

void OnboardingViewContainer::endOnboarding()
{
    const ViewServices& services = m_context.services();
    // The status is read at the click, not when the page is built, so a decision made in between
    // still counts.
    services.sessionMachine.event(
        SessionEvent(surveyEndEvent(services.notificationManager.authorizationStatus())));
}

} // namespace kairu
