#include "platform/ui/Text.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace kairu::ui {

namespace {
// The widths a text is asked about between two changes are few: its row's minimum, its preferred and the
// one it is given.
constexpr qsizetype heightCacheSize = 8;

QSize ceiled(const QSizeF& size)
{
    return QSize(int(std::ceil(size.width() - 1e-6)), int(std::ceil(size.height() - 1e-6)));
}
} // namespace

Text::Text(const QString& text, const TextStyle& style, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(style)
{
    changed();
}

void Text::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void Text::setTextStyle(const TextStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    changed();
}

Text::~Text() = default;

void Text::changed()
{
    m_heightForWidth.clear();
    m_sizeHint.reset();
    m_narrowest.reset();
    m_paintLayout.reset();
    // A fixed-size text may grow taller but never shrinks below the lines it needs.
    QSizePolicy policy(QSizePolicy::Preferred,
                       m_style.fixedSizeVertical ? QSizePolicy::Minimum : QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QSize Text::sizeHint() const
{
    if (!m_sizeHint)
        m_sizeHint = ceiled(measureText(m_text, m_style));
    return *m_sizeHint;
}

QSize Text::minimumSizeHint() const
{
    // Narrowest: the longest word alone on a line. A fixed-size text is never shorter than every line it
    // needs at the width it has been given (before any, at its ideal width): layouts size windows from
    // minimum sizes and do not ask heightForWidth for them.
    const QSize size = narrowest();
    if (!m_style.fixedSizeVertical)
        return size;
    const int width = testAttribute(Qt::WA_Resized) ? this->width() : sizeHint().width();
    return QSize(size.width(), heightForWidth(qMax(width, size.width())));
}

QSize Text::narrowest() const
{
    if (!m_narrowest) {
        const qreal lineHeight = TextLayout(QString(), m_style).lineHeight();
        m_narrowest = ceiled(QSizeF(TextLayout::narrowestWidth(m_text, m_style), lineHeight));
    }
    return *m_narrowest;
}

int Text::heightForWidth(int width) const
{
    // Well wider than its lines laid out unbounded, it breaks nowhere new. Qt ends a line a little early
    // where the last glyph's ink runs past its advance: a line height of room keeps clear of that.
    const QSize ideal = sizeHint();
    if (width >= ideal.width() + narrowest().height())
        return ideal.height();
    for (const auto& [known, height] : m_heightForWidth)
        if (known == width)
            return height;
    const int height = ceiled(measureText(m_text, m_style, width)).height();
    if (m_heightForWidth.size() >= heightCacheSize)
        m_heightForWidth.removeFirst();
    m_heightForWidth.append({width, height});
    return height;
}

void Text::resizeEvent(QResizeEvent* event)
{
    // The lines it needs, and so its minimum height, follow the width. Told after the layout that resized it
    // has finished: a layout in the middle of its work drops the news.
    if (m_style.fixedSizeVertical && event->size().width() != event->oldSize().width() && !m_geometryQueued) {
        m_geometryQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_geometryQueued = false;
                updateGeometry();
            },
            Qt::QueuedConnection);
    }
}

void Text::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_paintLayout || m_paintLayoutSize != size()) {
        m_paintLayout = TextLayout::shared(m_text, m_style, width(), height());
        m_paintLayoutSize = size();
    }
    const TextLayout& layout = *m_paintLayout;
    // Like a label, a text given more height than it needs sits in the middle.
    const qreal top = qMax<qreal>(0, (height() - layout.size().height()) / 2);
    layout.draw(painter, QPointF(0, top), color(m_style.color, this));
}

} // namespace kairu::ui
