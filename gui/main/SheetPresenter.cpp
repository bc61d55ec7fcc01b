/*
 * Keeps up to two sheet windows in step with two fields of the app state. A change signal makes
 * the presenter read the field and then close, keep, refill or open the matching window. A close
 * asked for by the window system goes the other way: it only clears the field, and the change
 * signal leads back here to take the window away.
 */
#include "gui/main/SheetPresenter.h"

#include "app/settings/appstate/AppState.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetRenderer.h"
#include "gui/shell/ViewContext.h"

#include <QWidget>

namespace kairu {

SheetPresenter::SheetPresenter(const SheetEnvironment& environment, QWidget* presenting)
    : QObject(presenting), m_environment(environment), m_presenting(presenting)
{
    AppState& appState = m_environment.context.services().appState;
    connect(&appState, &AppState::sheetChanged, this, [this] { follow(SheetSlot::sheet); });
    connect(&appState, &AppState::nestedSheetChanged, this, [this] { follow(SheetSlot::nestedSheet); });
    // The state may already hold a sheet, and this one call handles the nested field as well.
    follow(SheetSlot::sheet);
}

SheetPresenter::~SheetPresenter()
{
    // The nested window is a child of the sheet's window, so it goes first. The pointers turn null
    // when a window is destroyed elsewhere, which makes these deletes harmless then.
    delete m_nested;
    delete m_sheet;
}

SheetRenderer* SheetPresenter::renderer(SheetSlot slot) const
{
    SheetDialog* window = slot == SheetSlot::sheet ? m_sheet : m_nested;
    return window ? qobject_cast<SheetRenderer*>(window->content()) : nullptr;
}

void SheetPresenter::follow(SheetSlot slot)
{
    const AppState& appState = m_environment.context.services().appState;
    if (slot == SheetSlot::sheet) {
        // The outer sheet comes first, since the nested one opens over its window; with no outer
        // sheet the nested slot is given nothing and closes.
        present(SheetSlot::sheet, appState.sheet());
        // The nested sheet lives inside the outer one.
        present(SheetSlot::nestedSheet, m_sheet ? appState.nestedSheet() : std::nullopt);
    } else {
        present(SheetSlot::nestedSheet, m_sheet ? appState.nestedSheet() : std::nullopt);
    }
}

void SheetPresenter::present(SheetSlot slot, const std::optional<SheetType>& type)
{
    // A reference to the member itself, so the assignments below change m_sheet or m_nested.
    QPointer<SheetDialog>& window = slot == SheetSlot::sheet ? m_sheet : m_nested;
    if (!type) {
        if (window) {
            if (slot == SheetSlot::sheet && m_nested) {
                m_nested->dismiss();
                m_nested = nullptr;
            }
            window->dismiss();
        }
        // dismiss() deletes the window later, so the pointer is cleared now; otherwise follow()
        // would still see a sheet.
        window = nullptr;
        return;
    }
    if (SheetRenderer* shown = renderer(slot); shown && shown->type() == *type)
        return; // the same request keeps its sheet and what the user entered there
    QWidget* over = slot == SheetSlot::sheet ? m_presenting.data() : static_cast<QWidget*>(m_sheet.data());
    if (!over)
        return;
    const bool opening = !window;
    if (opening) {
        AppState& appState = m_environment.context.services().appState;
        window = new SheetDialog(over->window(), [&appState, slot] {
            if (slot == SheetSlot::sheet)
                appState.setSheet(std::nullopt);
            else
                appState.setNestedSheet(std::nullopt);
        });
    }
    // Content goes in before the window opens, so it appears at its fitted size. A window already
    // open only swaps its content, and the old renderer is deleted.
    window->setContent(new SheetRenderer(m_environment, *type, slot));
    if (opening)
        window->open();
}

SheetPresenter* attachSheets(const SheetEnvironment& environment, QWidget* presenting)
{
    return new SheetPresenter(environment, presenting);
}

} // namespace kairu
