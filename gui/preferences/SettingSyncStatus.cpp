#include "gui/preferences/SettingSyncStatus.h"

#include "app/model/Localization.h"
#include "app/sync/Reachable.h"
#include "app/sync/WebsocketManager.h"
#include "gui/design/Hoverable.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingSyncButton.h"
#include "platform/ui/Focus.h"

#include <QVBoxLayout>

namespace kairu {

SettingSyncStatus::SettingSyncStatus(const Environment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_holder(new QWidget),
      m_button(hoverOpacityBg(environment.animator, new SettingSyncButton))
{
    setObjectName(QStringLiteral("settingSyncStatus"));
    tappable(m_button, [this] { m_environment.websocketManager.forceSyncOnConnection(); });
    ui::newFocusable(m_button, false);
    auto* holder = new QVBoxLayout(m_holder);
    holder->setContentsMargins(0, 0, 0, 0);
    rebuild();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_holder}));

    connect(&m_environment.reachable, &Reachable::stateChanged, this, &SettingSyncStatus::rebuild);
    connect(&m_environment.reachable, &Reachable::itemsToSyncChanged, this, &SettingSyncStatus::rebuild);
}

void SettingSyncStatus::rebuild()
{
    const Reachable& reachable = m_environment.reachable;
    const QString title =
        localized(QStringLiteral("$%lld_items_to_sync"), QString::number(reachable.itemsToSync()));
    const QString subtitle = reachable.description();
    if (m_row && title == m_title && subtitle == m_subtitle)
        return;
    m_title = title;
    m_subtitle = subtitle;
    // The button moves to the new row, so a pointer over it keeps it dimmed.
    if (m_row) {
        m_button->setParent(nullptr);
        // Later: the click that changed the texts may still be on its way through the old row.
        m_row->hide();
        m_row->deleteLater();
    }
    m_row = new SettingAnyItem(m_environment.animator, {.title = DisplayText::verbatim(m_title),
                                                        .subtitle = DisplayText::verbatim(m_subtitle),
                                                        .content = m_button});
    m_holder->layout()->addWidget(m_row);
}

void SettingSyncStatus::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shared whole-second ticks: the row wakes the app no more than the clocks beside it do.
    m_refresh = m_environment.scheduler.everyAligned(refreshInterval, [this] { rebuild(); });
}

void SettingSyncStatus::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_refresh.cancel();
}

} // namespace kairu
