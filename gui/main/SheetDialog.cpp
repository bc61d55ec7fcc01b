#include "gui/main/SheetDialog.h"

#include "platform/ui/Focus.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace kairu {

SheetDialog::SheetDialog(QWidget* over, std::function<void()> onCloseRequest)
    : QDialog(over, Qt::Sheet | Qt::Dialog), m_onCloseRequest(std::move(onCloseRequest))
{
    setWindowModality(Qt::WindowModal);
    setModal(false); // open() makes it window-modal; a nested sheet must not block the whole app
    ui::returnFocusOnClose(this);
}

void SheetDialog::setContent(QWidget* content)
{
    delete m_content;
    m_content = content;
    m_content->setParent(this);
    m_content->show();
    setFixedSize(m_content->sizeHint());
    m_content->setGeometry(rect());
}

void SheetDialog::dismiss()
{
    m_dismissing = true;
    close();
    deleteLater();
}

void SheetDialog::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own Escape (reject) and Return (default button) would close or submit behind the
    // content's back; the sheet's keys are its content's.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SheetDialog::closeEvent(QCloseEvent* event)
{
    if (m_dismissing) {
        QDialog::closeEvent(event);
        return;
    }
    // The window system's close: the field decides, and closing it takes the window away.
    event->ignore();
    if (m_onCloseRequest)
        m_onCloseRequest();
}

void SheetDialog::resizeEvent(QResizeEvent*)
{
    if (m_content)
        m_content->setGeometry(rect());
}

} // namespace kairu
