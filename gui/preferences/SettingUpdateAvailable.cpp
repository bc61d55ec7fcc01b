/*
 * Shows or hides a clickable row as the app state learns of an update. The constructor wraps the
 * row in an Actionable, which holds the click callback. Keys arrive at this outer widget instead
 * and are passed on through trigger(), so both ways end in the same callback.
 */
#include "gui/preferences/SettingUpdateAvailable.h"

#include "app/settings/appstate/AppState.h"
#include "gui/design/Actionable.h"
#include "gui/preferences/SettingAnyItem.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace kairu {

SettingUpdateAvailable::SettingUpdateAvailable(AppState& appState, ui::Animator& animator,
                                               std::function<void()> onClick, QWidget* parent)
    : QWidget(parent)
{
    // The settings screen's own row, made tappable as a whole.
    auto* content =
        new SettingAnyItem(animator, {.title = QStringLiteral("$new_update_is_available"),
                                      .subtitle = QStringLiteral("$new_update_is_available_details")});
    m_item = new Actionable(animator, std::move(onClick), BackgroundShapeParams(),
                            Actionable::Variant::TapGesture, content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_item);
    // A plain QWidget takes no focus by default, and without it the key handler would get no
    // presses.
    setFocusPolicy(Qt::StrongFocus);

    // The signal reports changes alone, so the present state has to be read once here.
    setVisible(appState.isUpdateAvailable());
    connect(&appState, &AppState::isUpdateAvailableChanged, this,
            [this](bool available) { setVisible(available); });
}

void SettingUpdateAvailable::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        m_item->trigger();
        return;
    }
    // The base class ignores keys it does not use, which lets them travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace kairu
