/*
 * Builds the context menu of one placement and turns its choices into signals of
 * PlacementRequests; nothing is changed here directly. The menu opens without blocking and
 * outlives the call, so each action carries its own copy of the id and the value it stands for.
 * The requests object is held by reference and serves as the context of every connection, so the
 * connections end with it.
 */
#include "widgets/host/PlacementMenu.h"

#include "widgets/config/WidgetConfigurationEditor.h"

#include <QActionGroup>
#include <QMenu>

namespace kairu {

namespace {

QString periodText(LastPeriod period)
{
    switch (period) {
    case LastPeriod::lastSevenDays:
        return qtTrId("$last_7_days");
    case LastPeriod::lastFourteenDays:
        return qtTrId("$last_fourteen_days");
    case LastPeriod::lastTwentyEightDays:
        return qtTrId("$last_twenty_eight_days");
    case LastPeriod::unknown:
        break;
    }
    // An unknown period has no text.
    return {};
}

// Adds the submenu of periods. Each edited configuration is worked out while the menu is built,
// not on the click, so the action just hands over a finished result.
void addPeriodEditing(QMenu& menu, const Placement& placement, PlacementRequests& requests,
                      const WidgetConfigurationEditor& editor)
{
    QMenu* edit = menu.addMenu(qtTrId("$widgets_host_edit_widget"));
    edit->setObjectName(QStringLiteral("editWidget"));
    const LastPeriod current = WidgetConfigurationEditor::lastPeriodIntent(placement.configuration).period;
    // An action group is exclusive by default, so checking one period unchecks the others.
    auto* group = new QActionGroup(edit);
    for (const LastPeriod period : editor.lastPeriodChoices()) {
        QAction* action = edit->addAction(periodText(period));
        action->setObjectName(QStringLiteral("period-%1").arg(int(period)));
        action->setCheckable(true);
        action->setChecked(period == current);
        group->addAction(action);
        const auto edited = editor.choosePeriod(placement.configuration, period);
        // The editor gave no configuration for this period: it stays visible but greyed out, with
        // nothing connected.
        if (!edited) {
            action->setEnabled(false);
            continue;
        }
        QObject::connect(action, &QAction::triggered, &requests,
                         [&requests, id = placement.id, configuration = *edited] {
                             Q_EMIT requests.configurationRequested(id, configuration);
                         });
    }
    menu.addSeparator();
}

} // namespace

void openPlacementMenu(QWidget& parent, const Placement& placement, PlacementRequests& requests,
                       QPoint globalPosition)
{
    auto* menu = new QMenu(&parent);
    menu->setObjectName(QStringLiteral("placementMenu"));
    // The menu deletes itself on closing; otherwise each opening would leave one more child on the
    // parent until that goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied because `placement` is a reference that may be gone by the time an action fires.
    const QString id = placement.id;
    // Needs both an editor and the one kind that has periods to choose; otherwise the menu starts
    // with the appearances.
    if (requests.editor() && placement.kind == WidgetKind::LastNDays)
        addPeriodEditing(*menu, placement, requests, *requests.editor());
    auto* fullColor = menu->addAction(qtTrId("$widgets_host_full_color"));
    auto* tinted = menu->addAction(qtTrId("$widgets_host_tinted"));
    auto* group = new QActionGroup(menu);
    for (const auto& choice :
         {std::pair{fullColor, WidgetAppearance::fullColor}, std::pair{tinted, WidgetAppearance::tinted}}) {
        QAction* action = choice.first;
        const WidgetAppearance appearance = choice.second;
        action->setCheckable(true);
        action->setChecked(appearance == placement.appearance);
        // The object name is the same text that placements are stored with, "fullColor" or
        // "tinted".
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
    // popup() returns at once, unlike exec(), so the caller goes on while the menu is open.
    menu->popup(globalPosition);
}

} // namespace kairu
