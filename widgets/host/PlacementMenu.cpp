#include "widgets/host/PlacementMenu.h"

#include <QActionGroup>
#include <QMenu>

namespace kairu {

void openPlacementMenu(QWidget& parent, const Placement& placement, PlacementRequests& requests,
                       QPoint globalPosition)
{
    auto* menu = new QMenu(&parent);
    menu->setObjectName(QStringLiteral("placementMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = placement.id;
    auto* fullColor = menu->addAction(qtTrId("$widgets_host_full_color"));
    auto* tinted = menu->addAction(qtTrId("$widgets_host_tinted"));
    auto* group = new QActionGroup(menu);
    for (const auto& choice :
         {std::pair{fullColor, WidgetAppearance::fullColor}, std::pair{tinted, WidgetAppearance::tinted}}) {
        QAction* action = choice.first;
        const WidgetAppearance appearance = choice.second;
        action->setCheckable(true);
        action->setChecked(appearance == placement.appearance);
        action->setObjectName(toString(appearance));
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &requests, [&requests, id, appearance] {
            Q_EMIT requests.appearanceRequested(id, appearance);
        });
    }
    menu->addSeparator();
    QAction* add = menu->addAction(qtTrId("$widgets_host_add_widget"));
    add->setObjectName(QStringLiteral("addWidget"));
    QObject::connect(add, &QAction::triggered, &requests,
                     [&requests] { Q_EMIT requests.galleryRequested(); });
    QAction* remove = menu->addAction(qtTrId("$widgets_host_remove"));
    remove->setObjectName(QStringLiteral("remove"));
    // Queued: the removal takes down the window this menu belongs to.
    QObject::connect(
        remove, &QAction::triggered, &requests, [&requests, id] { Q_EMIT requests.removeRequested(id); },
        Qt::QueuedConnection);
    menu->popup(globalPosition);
}

} // namespace kairu
