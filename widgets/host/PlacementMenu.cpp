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
    if (placement.kind == WidgetKind::LastNDays) {
        // The raw values of the configuration intent's period.
        auto* periods = new QActionGroup(menu);
        const int current = placement.configuration.value(QStringLiteral("period")).toInt();
        for (const auto& [raw, key] : {std::pair{1, "$last_7_days"}, std::pair{2, "$last_fourteen_days"},
                                       std::pair{3, "$last_twenty_eight_days"}}) {
            QAction* action = menu->addAction(qtTrId(key));
            action->setCheckable(true);
            action->setChecked(raw == current);
            action->setObjectName(QStringLiteral("period-%1").arg(raw));
            periods->addAction(action);
            const QJsonObject configuration{{QStringLiteral("period"), raw}};
            QObject::connect(action, &QAction::triggered, &requests, [&requests, id, configuration] {
                Q_EMIT requests.configurationRequested(id, configuration);
            });
        }
        menu->addSeparator();
    }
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
