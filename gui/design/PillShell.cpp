#include "gui/design/PillShell.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

QWidget* pillShellColumn(const QList<QWidget*>& contents)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Contents that take all the width they are offered fill the card; the others sit in its middle.
    for (QWidget* content : contents)
        layout->addWidget(content, 0,
                          content->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag
                              ? Qt::Alignment()
                              : Qt::AlignHCenter);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return column;
}

} // namespace

PillShell::PillShell(const QList<QWidget*>& contents, QWidget* parent)
    : CardStyle(pillShellColumn(contents), parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace kairu
