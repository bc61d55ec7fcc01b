/*
 * Builds a two-line notice that is shown while the app state reports an update and hidden
 * otherwise. The click handler is handed to the inner item, and the keyboard reaches that same
 * item through keyPressEvent, so the row holds no action of its own.
 */
#include "gui/shell/SettingUpdateAvailable.h"

#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/Actionable.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace kairu {

SettingUpdateAvailable::SettingUpdateAvailable(AppState& appState, ui::Animator& animator,
                                               std::function<void()> onClick, QWidget* parent)
    : QWidget(parent)
{
    auto* content = new QWidget;
    auto* texts = new QVBoxLayout(content);
    texts->setContentsMargins(12, 10, 12, 10);
    texts->setSpacing(2);
    texts->addWidget(new ui::Text(localizedString(QStringLiteral("$new_update_is_available")), titleStyle()));
    texts->addWidget(new ui::Text(localizedString(QStringLiteral("$new_update_is_available_details")),
                                  descriptionStyle()));
    m_item = new Actionable(animator, std::move(onClick), BackgroundShapeParams({}, 8),
                            Actionable::Variant::TapGesture, content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_item);
    // A plain QWidget takes no focus by default; this lets Tab or a click focus the row, so that
    // its key handler gets the keys.
    setFocusPolicy(Qt::StrongFocus);

    // Applies the present value, as the connection below reports only later changes.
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
    // The base class ignores the event, so other keys travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace kairu
