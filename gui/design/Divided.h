#pragma once

#include <QList>
#include <QString>
#include <optional>

class QBoxLayout;
class QWidget;

namespace kairu {

// One child of a divided group. Children of a data-driven list carry their item's identity; one without
// identity is only equal to itself.
struct DividedChild
{
    QWidget* widget = nullptr;
    std::optional<QString> id{};
};

// Which children get a line after them: every one except those whose identity is the last child's (two
// missing identities count as equal), so the last child never has one.
QList<bool> dividedLayout(const QList<std::optional<QString>>& identities);

// Adds `children` to `layout` with a one-point line in the border colour after each child that
// dividedLayout() picks, across the layout's direction. The lines are the layout's own items, so its spacing
// applies between a child and its line.
void divided(QBoxLayout& layout, const QList<DividedChild>& children);

} // namespace kairu
