/*
 * Shows one settings page at a time and swaps it when AppState reports another menu choice. The
 * constructor builds the page for the current choice, and from then on the settingMenuChanged
 * signal drives show(), which destroys the old page and builds the next.
 */
#include "gui/settings/SettingDetailPane.h"

#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "gui/settings/SettingDetailPages.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

SettingDetailPane::SettingDetailPane(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                                     QWidget* parent)
    : QWidget(parent), m_context(context), m_mainWindowObserver(mainWindowObserver)
{
    setObjectName(QStringLiteral("SettingDetailPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppState& appState = context.services().appState;
    // With `this` as the context object, the connection ends when the pane is destroyed.
    connect(&appState, &AppState::settingMenuChanged, this,
            [this](const std::optional<PreferenceMenu>& page) { show(page); });
    // The signal reports changes only, so the choice already in force has to be read once here.
    m_shownPage = appState.settingMenu();
    m_page = buildSettingPage(m_context, m_mainWindowObserver, m_shownPage);
    layout->addWidget(m_page);
}

void SettingDetailPane::show(const std::optional<PreferenceMenu>& page)
{
    // A repeated choice keeps the page and whatever state it holds. m_page is a QPointer and turns
    // null if the page was deleted elsewhere, in which case the same choice builds it again.
    if (m_page && page == m_shownPage)
        return;
    m_shownPage = page;
    // Deleted at once, not later, so the old page and its models are gone before the next builder
    // runs. Deletion also takes it out of the layout.
    delete m_page;
    m_page = buildSettingPage(m_context, m_mainWindowObserver, page);
    layout()->addWidget(m_page);
}

void SettingDetailPane::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the area to be repainted is filled, with the colour looked up at paint time.
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
