#include "gui/main/OnboardingViews.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/main/RootRouting.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/MainButton.h"
#include "gui/design/TextStyles.h"
#include "gui/design/XButton.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int pageWidth = 420;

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
    services.sessionMachine.event(
        SessionEvent(surveyEndEvent(services.notificationManager.authorizationStatus())));
}

OnboardingStepView::OnboardingStepView(const ViewContext& context, const QString& titleKey,
                                       const QString& descriptionKey, const QString& buttonKey,
                                       std::function<void()> onNext, QWidget* parent)
    : QWidget(parent)
{
    centredColumn(context, titleKey, descriptionKey, buttonKey, std::move(onNext), this);
}

QWidget* OnboardingNotificationView(const ViewContext& context, std::function<void()> onNext, QWidget* parent)
{
    auto* view = new OnboardingStepView(context, QStringLiteral("$onboarding_notification_title"),
                                        QStringLiteral("$onboarding_notification_description"),
                                        QStringLiteral("$continue"), std::move(onNext), parent);
    view->setObjectName(QStringLiteral("OnboardingNotificationView"));
    return view;
}

QWidget* OnboardingReminderView(const ViewContext& context, std::function<void()> onNext, QWidget* parent)
{
    auto* view = new OnboardingStepView(context, QStringLiteral("$onboarding_reminder_title"),
                                        QStringLiteral("$onboarding_reminder_description"),
                                        QStringLiteral("$continue"), std::move(onNext), parent);
    view->setObjectName(QStringLiteral("OnboardingReminderView"));
    return view;
}

QWidget* ShowiOSDownloadView(const ViewContext& context, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("ShowiOSDownloadView"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    ui::TextStyle style = descriptionStyle();
    style.lineLimit = 3;
    row->addWidget(
        new ui::Text(localizedString(QStringLiteral("$download_ios_app_description")), style, card), 1);
    AppState& appState = context.services().appState;
    row->addWidget(
        new XButton(context.animator(),
                    {.radius = 24, .action = [&appState] { appState.setShowiOSDownloadPopup(false); }}, card),
        0, Qt::AlignTop);
    return card;
}

} // namespace kairu
