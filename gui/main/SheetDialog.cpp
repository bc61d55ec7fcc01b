#include "gui/main/SheetDialog.h"

#include "gui/design/PlainScrollArea.h"
#include "platform/ui/Focus.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <algorithm>

namespace kairu {

SheetDialog::SheetDialog(QWidget* over, std::function<void()> onCloseRequest)
    : QDialog(over, Qt::Sheet | Qt::Dialog), m_owner(over ? over->window() : nullptr),
      m_onCloseRequest(std::move(onCloseRequest))
{
    setWindowModality(Qt::WindowModal);
    setModal(false); // open() makes it window-modal; a nested sheet must not block the whole app
    ui::returnFocusOnClose(this);
    // A window made smaller or moved takes its sheet along.
    if (m_owner)
        m_owner->installEventFilter(this);
}

QRect SheetDialog::placement(QSize wanted, const QRect& owner)
{
    QRect frame(QPoint(0, 0), wanted.boundedTo(owner.size()));
    frame.moveCenter(owner.center());
    return frame;
}

void SheetDialog::setContent(QWidget* content)
{
    delete m_content;
    m_content = content;
    delete m_scroll;
    // The content paints what it paints, as it did before it scrolled.
    const bool fills = m_content->autoFillBackground();
    m_scroll = plainScrollArea(m_content, this);
    m_content->setAutoFillBackground(fills);
    // The keyboard goes to the sheet's own controls, never to the frame around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->show();
    m_content->show();
    fit();
}

void SheetDialog::fit()
{
    if (!m_content)
        return;
    const QSize wanted = m_content->sizeHint();
    const QRect frame = m_owner ? placement(wanted, m_owner->geometry()) : QRect(pos(), wanted);
    // The content is made no smaller than it can be; what does not fit in the window then scrolls.
    m_content->setMinimumHeight(
        std::clamp(m_content->minimumSizeHint().height(), 0, std::max(0, wanted.height())));
    setFixedSize(frame.size());
    m_scroll->setGeometry(rect());
    if (m_owner)
        move(frame.topLeft());
}

bool SheetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fit();
    return QDialog::eventFilter(watched, event);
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
    if (m_scroll)
        m_scroll->setGeometry(rect());
}

} // namespace kairu
