#pragma once

#include "app/main/types/MainMenuSelector.h"

#include <QList>

namespace kairu {

class ActivityMenu;
class AppState;

// What the compact menu selector offers and does. The hosting screen picks a variant, which decides the
// destinations and the selection they read and write: the session pages' own selection (`ActivityMenu`) for
// Working and Rest, the window's page for Main, the working pane's page for DoublepaneScratchpad.
class iOSMenuSelectorModel
{
public:
    enum class Variant { Main, Working, Rest, DoublepaneScratchpad };

    // Both outlive the model.
    iOSMenuSelectorModel(AppState& appState, ActivityMenu& workingMenu, Variant variant,
                         bool isDoublePaneMode);

    Variant variant() const { return m_variant; }
    void setVariant(Variant variant) { m_variant = variant; }
    bool isDoublePaneMode() const { return m_isDoublePaneMode; }
    void setIsDoublePaneMode(bool isDoublePaneMode) { m_isDoublePaneMode = isDoublePaneMode; }

    static QList<MainMenuSelector> resolveItems(Variant variant, bool isDoublePaneMode);
    QList<MainMenuSelector> resolveItems() const { return resolveItems(m_variant, m_isDoublePaneMode); }
    // The bar is drawn only with two destinations or more to choose between.
    bool showsBar() const { return resolveItems().size() >= 2; }

    // Whether `menu` is the variant's current selection (value equality).
    bool isActive(const MainMenuSelector& menu) const;
    // A click on `menu`: writes the variant's selection. No usage event is sent.
    void handleClickMenu(const MainMenuSelector& menu) const;

private:
    AppState& m_appState;
    ActivityMenu& m_workingMenu;
    Variant m_variant;
    bool m_isDoublePaneMode;
};

} // namespace kairu
