#pragma once

#include "app/analytics/types/AnalyticsDateSelectable.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/SheetType.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kairu {

class AppState;

// Which of the app state's two sheet fields shows a sheet: the one over the main window, or the one over it.
enum class SheetSlot { sheet, nestedSheet };

// How a sheet takes its size: one of the two fixed sizes, or from its content.
enum class SheetSizing {
    formSheet,     // forms: 540 by 700
    baseSheet,     // lists and pages: 450 by 700
    fitted,        // the content's own size
    fittedToWidth, // the content's height at a fixed width (the period picker's 380)
};

struct SheetFrame
{
    SheetSizing sizing = SheetSizing::fitted;
    int width = 0;  // for the fixed sizes and the fixed width
    int height = 0; // for the fixed sizes
};

inline constexpr QSize formSheetSize{540, 700};
inline constexpr QSize baseSheetSize{450, 700};
inline constexpr int analyticsDatePickerWidth = 380;

// How the sheet for `type` is sized.
SheetFrame sheetFrame(const SheetType& type);

// Whether the sheet shows the close button and closes on Escape. Forms and the modals that carry their own
// cancel close through their own controls.
bool isRenderXButton(const SheetType& type);
// Whether Escape closes the sheet: where the close button is, and for the quick settings, which a person
// otherwise leaves only through their save button.
bool closesOnEscape(const SheetType& type);

// The two-way binding of the modal a `temporaryPopUp` sheet shows, for the sheet in `slot`: reading gives the
// carried modal; writing nothing closes the top sheet; writing a modal replaces what `slot` shows, so a
// nested modal never takes the place of the outer sheet.
std::optional<MainModalType> readModalBinding(const SheetType& type);
void writeModalBinding(AppState& appState, SheetSlot slot, const std::optional<MainModalType>& value);

// The category list's callbacks: the case's action, then closing the sheet if the app state is still there.
// No multiple choice when the case has none.
std::function<void(const Project&)> projectListOnClick(AppState& appState,
                                                       const SheetType::ProjectList& request);
std::function<void(const QList<Project>&)> projectListOnMultiClick(AppState& appState,
                                                                   const SheetType::ProjectList& request);

// The analytics period picker: a button per period kind, then every preset.
struct AnalyticsPeriodButton
{
    QString title; // localisation key
    AnalyticsPresetDate preset;
};
const QList<AnalyticsPeriodButton>& analyticsPeriodButtons();
// Selects the period, then closes the sheet.
void chooseAnalyticsPeriod(AnalyticsDateSelectable& menu, AppState& appState, AnalyticsPresetDate preset);

// The changelog page on the product's website ("WEBSITE_URL"); none when the build names no https website.
std::optional<QUrl> changelogUrl();
std::optional<QUrl> changelogUrlFor(const QString& website);

} // namespace kairu
