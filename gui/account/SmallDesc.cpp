/*
 * Builds a one-line label and value in its constructor: both texts share one style, and the row
 * layout set on the widget itself places them.
 */
#include "gui/account/SmallDesc.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>

namespace kairu {

SmallDesc::SmallDesc(const QString& title, const QString& description, QWidget* parent) : QWidget(parent)
{
    const ui::TextStyle style = textStyle(CONSTANT::FONT_SIZE::XS, DSMutedForeground());
    m_title = new ui::Text(localizedString(title), style, this);
    m_title->setFixedWidth(titleWidth);
    m_description = new ui::Text(description, style, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch is 0 here and 1 for the value, so spare width goes to the value.
    row->addWidget(m_title, 0, Qt::AlignVCenter | Qt::AlignLeading);
    row->addWidget(m_description, 1, Qt::AlignVCenter);
}

} // namespace kairu
