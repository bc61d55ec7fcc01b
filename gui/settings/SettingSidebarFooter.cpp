/*
 * Stacks icon, name, version and credit once, in the constructor, from the edition and version
 * passed in. Nested columns give two spacings: the identity block stays tight while the credit
 * stands further off.
 */
#include "gui/settings/SettingSidebarFooter.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/preferences/SettingScreenRules.h"
#include "gui/account/NeedPasswordView.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// Applied above and below only; the side margins are zero, so the containing layout decides the
// horizontal inset.
constexpr int padding = 24;

} // namespace

SettingSidebarFooter::SettingSidebarFooter(AppConstant::Variant edition, const QString& version,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingSidebarFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, padding, 0, padding);
    column->setSpacing(12);
    // Inside this block the rows are 4 apart, against the 12 that separate the block from the
    // credit.
    auto* identity = new QVBoxLayout;
    identity->setSpacing(4);
    // The alignment keeps the icon from being stretched across the column; the texts take the full
    // width and centre through their style.
    identity->addWidget(new AppIconView(appIconSide), 0, Qt::AlignHCenter);
    m_name = new ui::Text(settingFooterName(edition), centredTextStyle(CONSTANT::FONT_SIZE::BASE,
                                                                      ui::FontWeight::medium, DSCardForeground()));
    m_name->setObjectName(QStringLiteral("AppName"));
    identity->addWidget(m_name);
    // Shown exactly as passed, whereas the name is derived from the edition.
    m_version = new ui::Text(version, centredTextStyle(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::medium,
                                                       DSMutedForeground()));
    m_version->setObjectName(QStringLiteral("AppVersion"));
    identity->addWidget(m_version);
    column->addLayout(identity);
    column->addWidget(new ui::Text(
        localizedString(QStringLiteral("$settings_footer_credit")),
        centredTextStyle(CONSTANT::FONT_SIZE::XS, ui::FontWeight::regular, DSMutedForeground())));
}

} // namespace kairu
