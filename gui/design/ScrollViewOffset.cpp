#include "gui/design/ScrollViewOffset.h"

#include <QEvent>
#include <QScrollBar>

namespace kairu {

namespace {

// Holds the content 8 points above its own top, so the content's first 8 points sit under the scroll view's
// top edge at rest.
class ShiftedContent final : public QWidget
{
public:
    explicit ShiftedContent(QWidget* content)
    {
        content->setParent(this);
        m_content = content;
    }

    QSize sizeHint() const override { return shifted(m_content->sizeHint()); }
    // The scroll view gives the content at least this: all the height it wants.
    QSize minimumSizeHint() const override
    {
        return {m_content->minimumSizeHint().width(), shifted(m_content->sizeHint()).height()};
    }
    bool hasHeightForWidth() const override { return m_content->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return std::max(0, m_content->heightForWidth(width) + ScrollViewOffset::contentShift);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_content->setGeometry(0, ScrollViewOffset::contentShift, width(),
                               height() - ScrollViewOffset::contentShift);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry(); // the content asks for another size
        return QWidget::event(event);
    }

private:
    static QSize shifted(QSize size)
    {
        return {size.width(), std::max(0, size.height() + ScrollViewOffset::contentShift)};
    }

    QWidget* m_content;
};

} // namespace

ScrollViewOffset::ScrollViewOffset(std::function<void(qreal)> onOffsetChange,
                                   std::unique_ptr<QWidget> content, QWidget* parent)
    : QScrollArea(parent), m_onOffsetChange(std::move(onOffsetChange)), m_content(content.release())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(new ShiftedContent(m_content));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollViewOffset::measured);
}

qreal ScrollViewOffset::offset() const
{
    // The top reads 0, never −0.
    const int scrolled = verticalScrollBar()->value();
    return scrolled == 0 ? 0.0 : -qreal(scrolled);
}

void ScrollViewOffset::measured()
{
    const qreal value = offset();
    if (value == m_reported)
        return;
    m_reported = value;
    QMetaObject::invokeMethod(
        this,
        [this, value] {
            if (m_onOffsetChange)
                m_onOffsetChange(value);
        },
        Qt::QueuedConnection);
}

} // namespace kairu
