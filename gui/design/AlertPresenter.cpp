#include "gui/design/AlertPresenter.h"

#include "app/design/types/AlertType.h"
#include "app/settings/appstate/AppState.h"
#include "platform/ui/Focus.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace kairu {

namespace {

QMessageBox::ButtonRole roleOf(AlertButton::Role role)
{
    switch (role) {
    case AlertButton::Role::cancel:
        return QMessageBox::RejectRole;
    case AlertButton::Role::destructive:
        return QMessageBox::DestructiveRole;
    case AlertButton::Role::default_:
        break;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

QMessageBox* openAlertBox(const Alert& alert, QWidget* window, std::function<void()> picked)
{
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    box->setText(alert.title.text());
    if (alert.message) {
        const QString message = alert.message->text();
        box->setInformativeText(message);
        // The box reads only its main text as plain; its second line must not be taken for markup either.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == message)
                label->setTextFormat(Qt::PlainText);
    }

    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* cancelButton = nullptr;
    for (const AlertButton& button : alert.buttons) {
        QPushButton* made = button.label ? box->addButton(button.label->text(), roleOf(button.role))
                                         : box->addButton(QMessageBox::Cancel);
        if (button.bold) {
            QFont font = made->font();
            font.setBold(true);
            made->setFont(font);
        }
        if (button.role == AlertButton::Role::cancel && !cancelButton)
            cancelButton = made;
        if (button.role == AlertButton::Role::default_ && !defaultButton)
            defaultButton = made;
        QObject::connect(made, &QAbstractButton::clicked, box, [picked, action = button.action] {
            if (picked)
                picked();
            if (action)
                action();
        });
    }
    if (alert.buttons.isEmpty()) {
        QPushButton* ok = box->addButton(QMessageBox::Ok);
        defaultButton = ok;
        cancelButton = ok;
        QObject::connect(ok, &QAbstractButton::clicked, box, [picked] {
            if (picked)
                picked();
        });
    }
    box->setDefaultButton(qobject_cast<QPushButton*>(defaultButton ? defaultButton : cancelButton));
    if (cancelButton)
        box->setEscapeButton(cancelButton);
    ui::returnFocusOnClose(box);
    box->open();
    return box;
}

AlertPresenter::AlertPresenter(AlertServices services, std::function<int()> itemsToSync, QWidget* window)
    : QObject(window), m_services(std::move(services)), m_itemsToSync(std::move(itemsToSync)),
      m_window(window)
{
    connect(&m_services.appState, &AppState::alertChanged, this, &AlertPresenter::follow);
    follow(m_services.appState.alert());
}

QMessageBox* AlertPresenter::messageBox() const
{
    return m_box;
}

AlertPresenter::~AlertPresenter()
{
    close();
}

void AlertPresenter::follow(const std::optional<AlertType>& alert)
{
    if (!alert) {
        close();
        return;
    }
    if (m_box && alert->id() == m_shownId)
        return;
    close();
    m_shownId = alert->id();
    open(render(*alert, m_services, m_itemsToSync ? m_itemsToSync() : 0));
}

void AlertPresenter::open(const Alert& alert)
{
    // The stored alert goes first, so an action may raise the next one.
    m_box = openAlertBox(alert, m_window, [self = QPointer<AlertPresenter>(this)] {
        if (!self)
            return;
        self->m_shownId.clear();
        self->m_services.appState.displayAlert(std::nullopt);
    });
}

void AlertPresenter::close()
{
    if (!m_box)
        return;
    QMessageBox* box = m_box;
    m_box = nullptr;
    m_shownId.clear();
    box->close(); // deletes itself, later if it is busy with a click
}

} // namespace kairu
