/*
 * Maps each kind of sheet to its size and closing rules, and turns what its controls choose into
 * changes of the app state. The rules are plain lookups that change nothing. Choices from the
 * category list and the period picker run their action before the sheet is dismissed. The list's
 * callbacks may be called long after they are handed out, so they hold the app state weakly.
 */
#include "app/main/SheetRendering.h"

#include "Environment/ProcessEnvironment.h"
#include "app/model/WebsitePage.h"
#include "app/settings/appstate/AppState.h"

#include <QPointer>

namespace kairu {

SheetFrame sheetFrame(const SheetType& type)
{
    using K = SheetType::Kind;
    switch (type.kind()) {
    case K::addSessionManually:
    case K::addCalendar:
    case K::editCalendar:
    case K::editSession:
    case K::profileDetail:
        return {SheetSizing::formSheet, formSheetSize.width(), formSheetSize.height()};
    case K::projectList:
    case K::whatsNew:
        return {SheetSizing::baseSheet, baseSheetSize.width(), baseSheetSize.height()};
    case K::temporaryPopUp:
        return {SheetSizing::fitted, 0, 0};
    case K::analyticsDatePicker:
        return {SheetSizing::fittedToWidth, analyticsDatePickerWidth, 0};
    }
    // A value outside the enum ends here and gets the default frame: fitted, with zero width and
    // height.
    return {};
}

bool isRenderXButton(const SheetType& type)
{
    using K = SheetType::Kind;
    switch (type.kind()) {
    case K::addCalendar:
    case K::editCalendar:
    case K::projectList:
    case K::whatsNew:
    case K::analyticsDatePicker:
        return true;
    case K::temporaryPopUp: {
        using M = MainModalType::Kind;
        // The dereference relies on a temporaryPopUp sheet carrying a TemporaryPopUp payload, so
        // the kind and the payload must stay in step.
        const M modal = type.payload<SheetType::TemporaryPopUp>()->type.kind();
        return modal == M::ShowDatePicker || modal == M::ShowDurationiOS || modal == M::AnalyticsFilter;
    }
    case K::addSessionManually:
    case K::editSession:
    case K::profileDetail:
        return false;
    }
    return false;
}

bool closesOnEscape(const SheetType& type)
{
    // The quick settings are tested first because isRenderXButton answers false for them, which
    // alone would leave Escape without effect.
    if (const auto* popUp = type.payload<SheetType::TemporaryPopUp>();
        popUp && popUp->type.kind() == MainModalType::Kind::ShowWorkingViewQuickSetting)
        return true;
    return isRenderXButton(type);
}

std::optional<MainModalType> readModalBinding(const SheetType& type)
{
    if (const auto* popUp = type.payload<SheetType::TemporaryPopUp>())
        return popUp->type;
    return std::nullopt;
}

void writeModalBinding(AppState& appState, SheetSlot slot, const std::optional<MainModalType>& value)
{
    if (!value) {
        appState.dismissSheet();
        return;
    }
    const SheetType replacement = SheetType::temporaryPopUp(*value);
    if (slot == SheetSlot::nestedSheet)
        appState.setNestedSheet(replacement);
    else
        appState.setSheet(replacement);
}

namespace {

// Closes the top sheet after a choice, unless the app state went away meanwhile.
template <typename Choice, typename Action>
std::function<void(const Choice&)> thenDismiss(AppState& appState, Action action)
{
    // The QPointer turns null when the app state is destroyed. It is checked after the action has
    // run, because the action itself may end the app state's life.
    return [state = QPointer<AppState>(&appState), action = std::move(action)](const Choice& choice) {
        action(choice);
        if (state)
            state->dismissSheet();
    };
}

} // namespace

std::function<void(const Project&)> projectListOnClick(AppState& appState,
                                                       const SheetType::ProjectList& request)
{
    return thenDismiss<Project>(appState, request.action);
}

std::function<void(const QList<Project>&)> projectListOnMultiClick(AppState& appState,
                                                                   const SheetType::ProjectList& request)
{
    // Wrapping an absent action would return a callable that tests as present, so an empty
    // function goes back instead and the caller can tell the two apart.
    if (!request.multiAction)
        return {};
    return thenDismiss<QList<Project>>(appState, request.multiAction);
}

const QList<AnalyticsPeriodButton>& analyticsPeriodButtons()
{
    // Built on the first call and shared by later ones, so the returned reference does not dangle
    // when the function returns.
    static const QList<AnalyticsPeriodButton> buttons{
        {QStringLiteral("$day"), AnalyticsPresetDate::Today},
        {QStringLiteral("$week"), AnalyticsPresetDate::ThisWeek},
        {QStringLiteral("$month"), AnalyticsPresetDate::ThisMonth},
    };
    return buttons;
}

void chooseAnalyticsPeriod(AnalyticsDateSelectable& menu, AppState& appState, AnalyticsPresetDate preset)
{
    menu.mutateDateSelector(preset);
    appState.dismissSheet();
}

std::optional<QUrl> changelogUrl()
{
    return changelogUrlFor(ProcessEnv::infoValue(QStringLiteral("WEBSITE_URL")).value_or(QString()));
}

std::optional<QUrl> changelogUrlFor(const QString& website)
{
    return websitePageUrl(website, QStringLiteral("/changelog-naked"));
}

} // namespace kairu
