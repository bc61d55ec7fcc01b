/*
 * Builds a static column with a title, a message and, when an address is given, a button that
 * opens it.
 */
#include "gui/main/WhatsNewView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/LinkOpener.h"
#include "app/model/Localization.h"
#include "gui/design/SmallButton.h"
#include "platform/ui/Text.h"

#include <QBoxLayout>

namespace kairu {

WhatsNewView::WhatsNewView(ui::Animator& animator, const AppTheme& theme, std::optional<QUrl> changelog,
                           QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(16);
    // Together with the stretch at the end, this keeps the texts and the button centred in height.
    column->addStretch();

    ui::TextStyle title;
    title.size = CONSTANT::FONT_SIZE::XXXL;
    title.color = DSBlack();
    title.alignment = ui::TextAlignment::center;
    column->addWidget(new ui::Text(localizedString(QStringLiteral("$whats_new_title")), title));

    ui::TextStyle body;
    body.size = CONSTANT::FONT_SIZE::LG;
    body.color = DSMutedForeground();
    body.alignment = ui::TextAlignment::center;
    column->addWidget(new ui::Text(localizedString(QStringLiteral("$whats_new_message")), body));

    // Without an address m_open stays null, so callers of openButton() must check it.
    if (changelog) {
        // The action owns the address as a string, because the constructor's parameter is gone by
        // the time of a click.
        m_open = new SmallButton(animator, theme,
                                 {SmallButtonType::Primary, SmallButton::SizeVariant::base,
                                  QStringLiteral("$open_changelog"),
                                  [url = changelog->toString()] { openURL(url); }});
        column->addWidget(m_open, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

} // namespace kairu
