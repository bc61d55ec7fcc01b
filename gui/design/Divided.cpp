/*
 * Adds widgets to a box layout with lines between them. Each child is first reduced to an
 * identity, the identities decide where lines go, and the widgets and lines are then added in
 * order.
 */
#include "gui/design/Divided.h"

#include "app/design/Palette.h"
#include "gui/design/Divider.h"

#include <QBoxLayout>

namespace kairu {

QList<bool> dividedLayout(const QList<std::optional<QString>>& identities)
{
    QList<bool> lines;
    if (identities.isEmpty())
        return lines;
    const std::optional<QString> last = identities.last();
    // Compares identities, not positions: for a, b, a only b gets a line, because the first a
    // equals the last child.
    for (const std::optional<QString>& id : identities)
        lines << (id != last);
    return lines;
}

void divided(QBoxLayout& layout, const QList<DividedChild>& children)
{
    QList<std::optional<QString>> identities;
    // A child without an identity of its own is itself.
    for (const DividedChild& child : children)
        identities << child.id.value_or(QStringLiteral("widget:%1").arg(quintptr(child.widget)));
    const QList<bool> lines = dividedLayout(identities);
    const bool vertical =
        layout.direction() == QBoxLayout::TopToBottom || layout.direction() == QBoxLayout::BottomToTop;
    for (qsizetype i = 0; i < children.size(); ++i) {
        layout.addWidget(children[i].widget);
        // The line runs across the direction of the layout, so a column gets horizontal lines.
        if (lines[i])
            layout.addWidget(new Divider(DSBorder(), vertical ? Qt::Horizontal : Qt::Vertical));
    }
}

} // namespace kairu
