/*
 * Stacks an optional title, a card of rows and an optional subtitle in one column. The constructor
 * and later callers both add rows through appendRows, which counts them to know when a line is
 * due.
 */
#include "gui/preferences/SettingGroup.h"

#include "app/design/Palette.h"
#include "gui/design/CardStyle.h"
#include "gui/design/Divided.h"
#include "gui/design/Divider.h"
#include "gui/preferences/LeadingWithin.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

SettingGroup::SettingGroup(const std::optional<DisplayText>& title,
                           const std::optional<DisplayText>& subtitle, const QList<QWidget*>& rows,
                           QWidget* parent)
    : QWidget(parent), m_card(nullptr), m_rows(nullptr)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    if (title && !title->isEmpty()) {
        ui::TextStyle style;
        style.size = titleSize;
        style.weight = ui::FontWeight::medium;
        style.color = DSMutedForeground();
        column->addWidget(new ui::Text(title->text(), style, this));
    }
    auto* card = new QWidget;
    m_rows = new QVBoxLayout(card);
    m_rows->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    m_rows->setSpacing(0);
    // Needs m_rows in place, since the rows go into that layout.
    appendRows(rows);
    m_card = cardStyle(card);
    column->addWidget(m_card);
    if (subtitle && !subtitle->isEmpty()) {
        ui::TextStyle style;
        style.size = subtitleSize;
        style.color = DSMutedForeground();
        auto* text = new ui::Text(subtitle->text(), style, this);
        // Comes on top of the column's own spacing: 4 + 4 = 8 under the card.
        column->addSpacing(spacing);
        // Wrapped within its width, leading, however wide the card.
        column->addLayout(leadingWithin(text, subtitleWidth));
    }
}

void SettingGroup::appendRows(const QList<QWidget*>& rows)
{
    // Without this, an empty batch would leave a line after the last row.
    if (rows.isEmpty())
        return;
    // divided() sees only the new batch, so the line joining it to earlier rows is added here. Two
    // rows followed by three give 1 + 1 + 2 = 4 lines.
    if (m_rowCount > 0)
        m_rows->addWidget(new Divider(DSBorder(), Qt::Horizontal));
    QList<DividedChild> children;
    for (QWidget* row : rows)
        children << DividedChild{row};
    divided(*m_rows, children);
    m_rowCount += int(rows.size());
}

} // namespace kairu
