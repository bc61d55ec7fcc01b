#pragma once

#include "app/design/AlertRender.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

namespace kairu {

class AlertType;

// Opens `alert` as a window-modal message box over `window`, without a nested loop. A click on a button runs
// `picked` first, then the button's action, so the action may raise the next alert. Texts are plain: what a
// user or the server wrote is never read as markup. Return never picks a destructive button by chance.
QMessageBox* openAlertBox(const Alert& alert, QWidget* window, std::function<void()> picked = {});

// Shows the alert stored in `AppState.alert` as a window-modal message box over `window`, opened without
// blocking. Picking a button clears the stored alert and then runs the button's action. A new alert replaces
// the one shown; clearing the value closes it. Texts are plain: what a user or the server wrote is never read
// as markup.
class AlertPresenter final : public QObject
{
    Q_OBJECT

public:
    // `itemsToSync` counts the local changes not yet synchronised (the logout question shows it).
    AlertPresenter(AlertServices services, std::function<int()> itemsToSync, QWidget* window);
    ~AlertPresenter() override;

    // The box on screen, if any.
    QMessageBox* messageBox() const;

private:
    void follow(const std::optional<AlertType>& alert);
    void open(const Alert& alert);
    void close();

    AlertServices m_services;
    std::function<int()> m_itemsToSync;
    QPointer<QWidget> m_window;
    QPointer<QMessageBox> m_box;
    QString m_shownId;
};

} // namespace kairu
