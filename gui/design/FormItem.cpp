/*
 * Lays out a form row as a column: a stretching spacer, the line with label and content, a
 * matching spacer, and the divider when there is one. The equal spacers share the spare height,
 * which centres the line in a fixed-height row. The constructor fills the column before it calls
 * setWithDivider(), which appends, so the divider comes last.
 */
#include "gui/design/FormItem.h"

#include "app/design/Constant.h"
#include "app/design/FormItemLabel.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Divider.h"
#include "gui/design/FormStyles.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

FormItem::FormItem(Params params, QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addSpacerItem(new QSpacerItem(0, spacerMinimum, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* line = new QHBoxLayout;
    line->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    line->setSpacing(labelGap);
    line->addWidget(formLabel(new ui::Text(formItemLabel(params.label)), labelWidth), 0, Qt::AlignVCenter);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(subtitleSpacing);
    // Leading-aligned; a control that grows (a field) takes the whole column.
    const bool grows = content->sizePolicy().expandingDirections() & Qt::Horizontal;
    // An empty alignment lets the content fill its cell, while AlignLeading holds it at its own
    // size.
    stack->addWidget(content, 0, grows ? Qt::Alignment() : Qt::AlignLeading);
    if (params.subtitle && !params.subtitle->isEmpty())
        stack->addWidget(
            new ui::Text(localizedString(*params.subtitle), textStyle(CONSTANT::FONT_SIZE::SM, DSGray())), 0,
            Qt::AlignLeading);
    // The stretch gives the content column the width left over: in a row 400 wide, 400 - 48 - 60 -
    // 16 = 276.
    line->addLayout(stack, 1);
    m_column->addLayout(line);

    m_column->addSpacerItem(new QSpacerItem(0, spacerMinimum, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setWithDivider(params.withDivider);
    // A subtitle, even the empty one, lets the row grow with its content.
    if (params.fixedHeight && !params.subtitle)
        setFixedHeight(fixedRowHeight);
}

void FormItem::setWithDivider(bool withDivider)
{
    // m_divider is also the flag, so without this check a second true would add another divider
    // and lose the first pointer.
    if (withDivider == this->withDivider())
        return;
    if (withDivider) {
        m_divider = new Divider(this);
        m_column->addWidget(m_divider);
    } else {
        // Deleting the widget also takes it out of the column.
        delete m_divider;
        m_divider = nullptr;
    }
}

} // namespace kairu
