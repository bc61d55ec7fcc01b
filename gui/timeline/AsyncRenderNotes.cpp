/*
 * Has notes converted to linked text on a worker, then lays out, paints and hit-tests the result.
 * A text goes from processNotes() through the pool to land(), which keeps it only if it still
 * equals m_originalNotes. The layout is a cache built on first use by sizing, painting or the
 * mouse handlers, so whatever changes m_notes or m_width must reset it.
 */
#include "gui/timeline/AsyncRenderNotes.h"

#include "app/model/LinkOpener.h"
#include "app/model/project/NamedColors.h"
#include "platform/time/BackgroundPool.h"
#include "platform/time/WhenFinished.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace kairu {

AsyncRenderNotes::AsyncRenderNotes(const QString& notes, qreal width, QWidget* parent, Opener opener,
                                   Converter converter)
    : QWidget(parent), m_originalNotes(notes), m_width(width),
      m_opener(opener ? std::move(opener) : Opener([](const QString& url) { openURL(url); })),
      m_converter(converter ? std::move(converter) : Converter(textToAttributedStringWithLink))
{
    // Without tracking, moves arrive only while a button is down, and the cursor would not change
    // over a link.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    processNotes(m_originalNotes);
}

void AsyncRenderNotes::setOriginalNotes(const QString& notes)
{
    if (notes == m_originalNotes)
        return;
    m_originalNotes = notes;
    processNotes(notes);
}

void AsyncRenderNotes::setAvailableWidth(qreal width)
{
    if (width == m_width)
        return;
    m_width = width;
    // Only the wrapping depends on the width, so the converted text is kept and no new conversion
    // starts.
    m_layout.reset();
    updateGeometry();
    update();
}

void AsyncRenderNotes::processNotes(const QString& notes)
{
    m_pending = notes;
    // The task gets its own copies of the converter and the text, so the worker does not read this
    // widget's members.
    auto converted = QtConcurrent::run(BackgroundPool::shared(), m_converter, notes);
    whenFinished(converted, this, [this, notes](const QFuture<LinkedText>& finished) {
        // A run that ended without a result, as after a cancel, has nothing to take; the text
        // shown stays.
        if (finished.resultCount() > 0)
            land(notes, finished.result());
    });
}

void AsyncRenderNotes::land(const QString& text, LinkedText converted)
{
    // Only the text last handed out clears the mark: when A lands after B was started, m_pending
    // stays at B.
    if (m_pending == text)
        m_pending.reset();
    // A slower conversion of an earlier text arrives after the current one: it is dropped.
    if (text != m_originalNotes)
        return;
    m_notes = std::move(converted);
    m_layout.reset();
    updateGeometry();
    update();
}

void AsyncRenderNotes::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Converts again only when the current text is neither on its way nor already landed. The
    // second test relies on the converter leaving the source text unchanged in LinkedText::text.
    if (m_pending != m_originalNotes && m_notes.text != m_originalNotes)
        processNotes(m_originalNotes);
}

qreal AsyncRenderNotes::wrapWidth() const
{
    // A row of 300 wraps at 210; a negative width counts as 0.
    return std::max<qreal>(0, m_width * widthShare);
}

const NotesLayout& AsyncRenderNotes::layout() const
{
    if (!m_layout)
        m_layout.emplace(m_notes, wrapWidth());
    return *m_layout;
}

QSize AsyncRenderNotes::sizeHint() const
{
    const QSizeF size = layout().size();
    // Rounded up, so a fractional size does not cut the last pixel of the text.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

int AsyncRenderNotes::heightForWidth(int) const
{
    // The text wraps at its share of the row, whatever room the widget itself is given.
    return sizeHint().height();
}

void AsyncRenderNotes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout().draw(painter, ui::color(DSGray(), this));
}

void AsyncRenderNotes::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press brings the matching release here; an ignored one goes on to the parent.
    m_pressedUrl = event->button() == Qt::LeftButton ? layout().urlAt(event->position()) : std::nullopt;
    if (m_pressedUrl)
        event->accept();
    else
        event->ignore();
}

void AsyncRenderNotes::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one step, so a press opens its link at most once, whatever the opener
    // does.
    const std::optional<QString> pressed = std::exchange(m_pressedUrl, std::nullopt);
    if (!pressed) {
        event->ignore();
        return;
    }
    event->accept();
    // Pressed on a link and let go outside it: nothing opens.
    if (event->button() == Qt::LeftButton && layout().urlAt(event->position()) == pressed)
        m_opener(*pressed);
}

void AsyncRenderNotes::mouseMoveEvent(QMouseEvent* event)
{
    if (layout().urlAt(event->position()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // Passed on even over a link, so the parent still sees the pointer move.
    event->ignore();
}

} // namespace kairu
