#pragma once

#include "app/account/AuthMachineService.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/design/types/ToastMessage.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/NavigationManagable.h"

#include <QList>

namespace kairu::test {

// Where the account service shows things: every alert, navigation and toast, kept in order.
struct AccountPresentersSpy final : AlertSummonable, NavigationManagable, ToastManagable
{
    void displayAlert(const std::optional<AlertType>& alert) override
    {
        if (alert)
            alerts.append(*alert);
    }
    void navigateToActiveMenu(const MainMenuSelector& menu) override { menus.append(menu); }
    void add(ToastMessage message) override { toasts.append(message.message); }

    AccountPresenters presenters() { return AccountPresenters{*this, *this, *this}; }
    // Title and description of the alerts as they read, one "title / description" line each.
    QStringList alertTexts() const
    {
        QStringList lines;
        for (const AlertType& alert : alerts)
            lines.append(alert.title().text() + u" / " +
                         (alert.description() ? alert.description()->text() : QString()));
        return lines;
    }

    QList<AlertType> alerts;
    QList<MainMenuSelector> menus;
    QList<DisplayText> toasts;
};

} // namespace kairu::test
