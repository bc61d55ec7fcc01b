/*
 * Joins a multi-line editor to a text owned elsewhere, reached through a getter and a setter.
 * Typing goes to the setter and then through updateFromOwner, which is also registered with
 * onSync, so both directions meet in one place; m_seen holds the last owner value handled and
 * stops repeats. The editor draws its own placeholder and turns Tab into a focus move. Focus
 * changes are caught by an event filter and reported later from the event loop.
 */
#include "gui/design/TextArea.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Sync.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <chrono>

namespace kairu {

using namespace std::chrono_literals;

namespace {

constexpr qreal fontSize = CONSTANT::FONT_SIZE::LG;

} // namespace

PlaceholderTextView::PlaceholderTextView(QWidget* parent) : QPlainTextEdit(parent) {}

QRect PlaceholderTextView::placeholderRect() const
{
    return rect().adjusted(placeholderInsetX, placeholderInsetY, -placeholderInsetX, -placeholderInsetY);
}

void PlaceholderTextView::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!document()->isEmpty() || !placeholderString)
        return;
    QPainter painter(viewport());
    // The painter starts at the viewport's corner while placeholderRect is in the editor's
    // coordinates, so the origin is moved back; with the viewport at (8, 4), the editor's (8, 4)
    // lands on the viewport's (0, 0).
    painter.translate(-viewport()->geometry().topLeft());
    painter.setFont(ui::Fonts::font(fontSize, ui::FontWeight::regular));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const Qt::Alignment alignment = document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
    painter.drawText(placeholderRect(), int(alignment | Qt::AlignTop | Qt::TextWordWrap), *placeholderString);
}

void PlaceholderTextView::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Shift-Tab moves forward too. Without a next widget focus stays, and no tab is typed either way.
        QWidget::focusNextPrevChild(true);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TextArea::TextArea(Scheduler& scheduler, Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params)), m_view(new PlaceholderTextView(this))
{
    setFocusProxy(m_view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->setFrameShape(QFrame::NoFrame);
    ui::setPaletteColor(m_view, QPalette::Base, m_params.backgroundColor);
    ui::setPaletteColor(m_view, QPalette::Text, DSBlack());
    m_view->setFont(ui::Fonts::font(fontSize, ui::FontWeight::regular));
    // Without this the document's margin would add to the insets set next.
    m_view->document()->setDocumentMargin(0);
    m_view->setTextInsets(textInset + linePadding, textInset);
    m_view->setUndoRedoEnabled(true);
    m_view->placeholderString =
        m_params.placeholder ? localizedString(*m_params.placeholder) : std::optional<QString>(QString());
    // Lines wrap at the width, so only a long text needs a scroller.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    connect(m_view, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_view->toPlainText();
        if (m_params.text.set)
            m_params.text.set(text);
        // The binding changed, so the owner's view updates.
        updateFromOwner();
    });
    m_view->installEventFilter(this);
    ui::onSync(this, [this] { updateFromOwner(); });

    updateFromOwner();
    if (m_params.autoFocus) {
        m_autoFocus = scheduler.after(100ms, [this] {
            // One built in a hidden pane would take the keys from what is on screen.
            if (!m_view->isVisible())
                return;
            m_view->setFocus(Qt::OtherFocusReason);
            placeCaretAtEnd();
        });
    } else {
        m_view->moveCursor(QTextCursor::Start);
    }
}

// If the owner changes "a" to "b", m_seen becomes "b", onChange gets the "a" still shown, and then
// the editor is set to "b".
void TextArea::updateFromOwner()
{
    const QString bound = m_params.text.get ? m_params.text.get() : QString();
    if (m_seen == bound)
        return;
    // Stored before onChange, so a nested call with the same value returns at once.
    m_seen = bound;
    const QString shown = m_view->toPlainText();
    if (m_params.onChange)
        m_params.onChange(shown);
    // After normal typing the two are equal, and leaving the editor alone keeps the caret and the
    // undo history, which setPlainText would reset.
    if (shown != bound) {
        // Blocked so that replacing the text does not raise textChanged and write it back through
        // the setter.
        const QSignalBlocker quiet(m_view);
        m_view->setPlainText(bound);
        m_view->viewport()->update();
    }
}

void TextArea::placeCaretAtEnd()
{
    QTextCursor cursor = m_view->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_view->setTextCursor(cursor);
}

void TextArea::editingChanged(bool editing)
{
    // Queued so the owner's callbacks run after the focus event has been handled; with this as the
    // context object, a call still waiting is dropped if the widget is destroyed. The isFocused
    // setter runs before onFocus or onBlur.
    QMetaObject::invokeMethod(
        this,
        [this, editing] {
            if (m_params.isFocused.set)
                m_params.isFocused.set(editing);
            const auto& report = editing ? m_params.onFocus : m_params.onBlur;
            if (report)
                report();
        },
        Qt::QueuedConnection);
}

bool TextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (const std::optional<bool> editing = m_editing.see(*event))
            editingChanged(*editing);
    }
    return QWidget::eventFilter(watched, event);
}

void TextArea::hideEvent(QHideEvent* event)
{
    // Taken off the screen (not a minimised window): its edits can no longer be undone.
    if (!event->spontaneous())
        m_view->document()->clearUndoRedoStacks();
    QWidget::hideEvent(event);
}

} // namespace kairu
