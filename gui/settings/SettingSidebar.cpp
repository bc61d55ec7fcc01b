/*
 * Fills a fixed-width scroll area in one pass of the constructor. Widgets join a single column
 * layout in their order on screen, and the finished column is handed to the scroll area last. The
 * services, animator and scheduler of the view context are passed on to the children, and the
 * section lists share one bundle of them. The update notice and the update-check row run the same
 * click handler. That row is the one part that may be absent.
 */
#include "gui/settings/SettingSidebar.h"

#include "Environment/AppConstant.h"
#include "Environment/ProcessEnvironment.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/SettingConfig.h"
#include "app/model/project/SettingColorTheme.h"
#include "app/preferences/types/PreferencesToMap.h"
#include "app/shell/UpdateAvailableClick.h"
#include "gui/design/Actionable.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingMenuItem.h"
#include "gui/preferences/SettingMenuList.h"
#include "gui/preferences/SettingSyncStatus.h"
#include "gui/settings/SettingSidebarFooter.h"
#include "gui/preferences/SettingUpdateAvailable.h"
#include "gui/shell/ViewContext.h"

#include <QVBoxLayout>

namespace kairu {

SettingSidebar::SettingSidebar(const ViewContext& context, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("SettingSidebar"));
    setFixedWidth(width);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column follow the viewport's width. At its own size hint a wide row would be cut
    // off with no way to reach it, as the horizontal scroll bar is off.
    setWidgetResizable(true);
    // The screen's background shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    const ViewServices& services = context.services();
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    const int horizontal = int(SettingConfig::SCREEN_PADDING_HORIZONTAL);
    layout->setContentsMargins(horizontal, int(CONSTANT::MAIN_LAYOUT::PADDING_TOP_WITH_SYNC_INDICATOR),
                               horizontal, int(SettingConfig::SCREEN_PADDING_VERTICAL));
    layout->setSpacing(spacing);

    // Made without a parent: the layout is already installed on the column, so addWidget makes the
    // column its parent and owner.
    m_updateNotice =
        new SettingUpdateAvailable(services.appState, context.animator(), &onUpdateAvailableClick);
    layout->addWidget(m_updateNotice);
    layout->addWidget(new SettingSyncStatus(
        {services.reachable, services.websocketManager, context.scheduler(), context.animator()}));
    // Filled by position, so the order here must match the fields of Environment.
    const SettingMenuList::Environment lists{services.appState,
                                             services.settingModelContainer,
                                             services.notificationManager,
                                             services.calendarManager,
                                             context.animator(),
                                             &services.appTheme};
    // The lists are recorded in the order of the map, so an index into sections() is also the
    // section's place on screen.
    for (const SettingSectionStruct& section : preferencesToMap()) {
        auto* list = new SettingMenuList(lists, section.title, section.items, section.color);
        m_sections << list;
        layout->addWidget(list);
    }
    m_checkForUpdate = buildCheckForUpdate(context, column);
    if (m_checkForUpdate)
        layout->addWidget(m_checkForUpdate);
    m_footer = new SettingSidebarFooter(AppConstant::source(), AppConstant::versionNumber(), column);
    layout->addWidget(m_footer);
    // Takes up the spare height, keeping the rows at the top when they are shorter than the
    // viewport.
    layout->addStretch();
    // Passes ownership of the column, and with it of the rows, to the scroll area.
    setWidget(column);
}

// Returns null both for a missing and for an empty page setting, and the caller then adds nothing
// to the layout.
QWidget* SettingSidebar::buildCheckForUpdate(const ViewContext& context, QWidget* parent)
{
    // Without a release page the row would lead nowhere.
    if (ProcessEnv::infoValue(QStringLiteral("RELEASE_PAGE_URL")).value_or(QString()).isEmpty())
        return nullptr;
    // The theme lookup can come back empty, in which case the icon turns grey.
    const ui::NamedColor tint = settingColorTheme(u"orange700").value_or(DSGray());
    auto* item = new SettingMenuItem(context.animator(), &context.services().appTheme,
                                     DisplayText(QStringLiteral("$check_for_update")),
                                     QStringLiteral("arrow.down.circle"), tint, false, false, 0, nullptr);
    auto* tappable = new Actionable(context.animator(), &onUpdateAvailableClick, BackgroundShapeParams(),
                                    Actionable::Variant::TapGesture, item);
    tappable->setObjectName(QStringLiteral("CheckForUpdate"));
    tappable->setFocusPolicy(Qt::NoFocus);
    return new SettingGroup(std::nullopt, std::nullopt, {tappable}, parent);
}

} // namespace kairu
