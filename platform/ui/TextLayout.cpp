#include "platform/ui/TextLayout.h"

#include "platform/ui/EmojiFont.h"
#include "platform/ui/OneLineFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kairu::ui {

namespace {

// Wide enough for any line without wrapping, small enough for QTextLayout's fixed-point widths.
constexpr qreal noWrapWidth = 1e6;
constexpr QChar ellipsis(0x2026);

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString prepared(const QString& text, bool upperCase)
{
    QString result = upperCase ? text.toUpper() : text;
    result.replace(u'\n', QChar::LineSeparator);
    return result;
}

// The font without tracking, which the digit cells are measured and drawn in.
QFont plainFont(const TextStyle& style)
{
    return Fonts::font(style.size, style.weight, style.design);
}

} // namespace

TextLayout::TextLayout(const QString& text, const TextStyle& style, qreal width, qreal height)
    : TextLayout(text, style, width, height, Breaks::wordsOrAnywhere)
{
}

qreal TextLayout::narrowestWidth(const QString& text, const TextStyle& style)
{
    return shared(text, style, 0, unbounded, Breaks::wordsOnly)->size().width();
}

std::shared_ptr<const TextLayout> TextLayout::shared(const QString& text, const TextStyle& style, qreal width,
                                                     qreal height)
{
    return shared(text, style, width, height, Breaks::wordsOrAnywhere);
}

std::shared_ptr<const TextLayout> TextLayout::shared(const QString& text, const TextStyle& style, qreal width,
                                                     qreal height, Breaks breaks)
{
    if (!style.family || style.family != EmojiFont::family())
        return std::make_shared<const TextLayout>(TextLayout(text, style, width, height, breaks));
    struct Kept
    {
        QString text;
        TextStyle style;
        qreal width;
        qreal height;
        Breaks breaks;
        std::shared_ptr<const TextLayout> layout;
    };
    // Most recently used last. A layout is one thread's alone.
    thread_local std::vector<Kept> kept;
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
        return k.width == width && k.height == height && k.breaks == breaks && k.text == text &&
               k.style == style;
    });
    if (found != kept.end()) {
        std::rotate(found, found + 1, kept.end());
        return kept.back().layout;
    }
    if (qsizetype(kept.size()) >= keptEmojiLayouts)
        kept.erase(kept.begin());
    auto layout = std::make_shared<const TextLayout>(TextLayout(text, style, width, height, breaks));
    kept.push_back({text, style, width, height, breaks, layout});
    return layout;
}

TextLayout::TextLayout(const QString& text, const TextStyle& style, qreal width, qreal height, Breaks breaks)
    : m_text(text), m_style(style), m_font(style.font()),
      m_width(std::isfinite(width) ? qMax<qreal>(0, width) : unbounded), m_height(height), m_breaks(breaks)
{
    if (style.monospacedDigits) {
        const QFontMetricsF metrics(plainFont(style));
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            m_digitCell = qMax(m_digitCell, metrics.horizontalAdvance(QChar(digit)));
    }
    const QString display = prepared(text, style.upperCase);
    layOut(display);

    const int maxLines = maxLinesFor(height);
    if (m_layout->lineCount() > maxLines) {
        m_truncated = true;
        const int lastStart = m_layout->lineAt(maxLines - 1).textStart();
        const QString head = display.left(lastStart);
        const QString rest = display.mid(lastStart);
        // Digit cells make a line a little wider than the font measures it: narrow until the ellipsis fits.
        qreal available = m_width;
        for (int attempt = 0; attempt < 8; ++attempt) {
            layOut(head + elided(rest, available));
            if (m_layout->lineCount() <= maxLines)
                break;
            available -= m_font.pixelSize() / 2.0;
        }
    }
    m_lineCount = qMin(m_layout->lineCount(), maxLines);
    position();
}

TextLayout::TextLayout(const QString& text, qreal width, const OneLineFit& fit)
    : m_text(text), m_style(fit.style()), m_font(fit.font()),
      m_width(std::isfinite(width) ? qMax<qreal>(0, width) : unbounded), m_height(unbounded),
      m_breaks(Breaks::wordsOrAnywhere)
{
    const std::optional<qreal> bound = fit.widthBound(text);
    if (!bound || !std::isfinite(m_width) || *bound > m_width) {
        *this = TextLayout(text, fit.style(), width);
        return;
    }
    m_oneLineBound = *bound;
    m_lineCount = 1;
    m_size = QSizeF(0, fit.lineHeight());
}

void TextLayout::shape() const
{
    if (m_layout)
        return;
    TextLayout shaped(m_text, m_style, m_width, m_height, m_breaks);
    m_layout = std::move(shaped.m_layout);
    m_lineCount = shaped.m_lineCount;
    m_size = shaped.m_size;
    m_truncated = shaped.m_truncated;
}

QSizeF TextLayout::size() const
{
    shape();
    return m_size;
}

int TextLayout::maxLinesFor(qreal height) const
{
    int maxLines = m_style.lineLimit ? qMax(1, *m_style.lineLimit) : std::numeric_limits<int>::max();
    if (!m_style.fixedSizeVertical && std::isfinite(height)) {
        const qreal step = lineHeight() + m_style.lineSpacing;
        const int fitting = int(std::floor((height + m_style.lineSpacing) / step + 1e-6));
        maxLines = qMin(maxLines, qMax(1, fitting));
    }
    return maxLines;
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

void TextLayout::setWidth(qreal width)
{
    const qreal wanted = std::isfinite(width) ? qMax<qreal>(0, width) : unbounded;
    if (wanted == m_width)
        return;
    if (!m_layout && std::isfinite(wanted) && m_oneLineBound <= wanted) {
        // Still vouched for on one line: still nothing to shape.
        m_width = wanted;
        return;
    }
    shape();
    // Qt ends a line a little early where the last glyph's ink runs past its advance; a line height of room
    // keeps well clear of that, so the line stays whole as a new layout would keep it.
    const bool keepsLine = m_lineCount == 1 && m_layout->lineCount() == 1 && !m_truncated &&
                           std::isfinite(m_width) && std::isfinite(wanted) &&
                           m_size.width() + lineHeight() <= wanted;
    if (!keepsLine) {
        *this = TextLayout(m_text, m_style, wanted, m_height, m_breaks);
        return;
    }
    m_width = wanted;
    // The shaped glyphs are kept (the cache is on), so only the line's width changes: where a right-to-left
    // line is aligned follows it.
    m_layout->lineAt(0).setLineWidth(wanted);
    position();
}

bool TextLayout::setHeight(qreal height)
{
    if (height == m_height)
        return true;
    // A text vouched to stand on one line is not shaped yet; one line fits any height.
    if (!m_layout) {
        m_height = height;
        return true;
    }
    // Only a cut text depends on the height: one that stood whole and still fits is laid out the same.
    if (m_truncated || m_layout->lineCount() > maxLinesFor(height)) {
        *this = TextLayout(m_text, m_style, m_width, height, m_breaks);
        return false;
    }
    m_height = height;
    return true;
}

qreal TextLayout::lineHeight() const
{
    if (!m_layout && m_lineCount == 1)
        return m_size.height();
    // Every text has at least one line, even an empty one; lines in one font are equally high.
    return m_layout->lineAt(0).height();
}

void TextLayout::layOut(const QString& text)
{
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    QTextOption option;
    // A word wider than the box breaks inside rather than running out of it.
    if (!std::isfinite(m_width))
        option.setWrapMode(QTextOption::NoWrap);
    else if (m_breaks == Breaks::wordsOnly)
        option.setWrapMode(QTextOption::WordWrap);
    else
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    if (m_digitCell > 0) {
        // Each digit's advance is widened to the cell; the digit itself is drawn centred in it by draw().
        const QFontMetricsF metrics(plainFont(m_style));
        QList<QTextLayout::FormatRange> cells;
        for (int i = 0; i < text.size(); ++i) {
            if (!isDigit(text.at(i)))
                continue;
            QTextCharFormat cell;
            cell.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            cell.setFontLetterSpacing(m_style.tracking + m_digitCell - metrics.horizontalAdvance(text.at(i)));
            cell.setFontKerning(false);
            cell.setForeground(Qt::transparent);
            cells.append({i, 1, cell});
        }
        m_layout->setFormats(cells);
    }
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine())
        line.setLineWidth(std::isfinite(m_width) ? m_width : noWrapWidth);
    m_layout->endLayout();
}

QString TextLayout::elided(const QString& rest, qreal width) const
{
    if (!std::isfinite(width)) {
        // Without a width only a line break ends a line: keep the first line of what is left.
        const int lineBreak = rest.indexOf(QChar::LineSeparator);
        return (lineBreak >= 0 ? rest.left(lineBreak) : rest) + ellipsis;
    }
    QString oneLine = rest;
    oneLine.replace(QChar::LineSeparator, u' ');
    const QString shown = QFontMetricsF(m_font).elidedText(oneLine, Qt::ElideRight, qMax<qreal>(0, width));
    return shown.endsWith(ellipsis) ? shown : shown + ellipsis;
}

void TextLayout::position()
{
    qreal widest = 0;
    for (int i = 0; i < m_lineCount; ++i)
        widest = qMax(widest, m_layout->lineAt(i).naturalTextWidth());
    const qreal box = std::isfinite(m_width) ? m_width : widest;
    qreal y = 0;
    for (int i = 0; i < m_lineCount; ++i) {
        QTextLine line = m_layout->lineAt(i);
        const qreal free = box - line.naturalTextWidth();
        qreal x = 0;
        if (m_style.alignment == TextAlignment::center)
            x = free / 2;
        else if (m_style.alignment == TextAlignment::trailing)
            x = free;
        line.setPosition(QPointF(x, y));
        y += line.height() + (i + 1 < m_lineCount ? m_style.lineSpacing : 0);
    }
    m_size = QSizeF(widest, y);
}

QRectF TextLayout::lineRect(int index) const
{
    shape();
    if (index < 0 || index >= m_lineCount)
        return {};
    const QTextLine line = m_layout->lineAt(index);
    return QRectF(line.position(), QSizeF(line.naturalTextWidth(), line.height()));
}

void TextLayout::draw(QPainter& painter, const QPointF& topLeft, const QColor& color) const
{
    shape();
    painter.save();
    painter.setPen(color);
    for (int i = 0; i < m_lineCount; ++i)
        m_layout->lineAt(i).draw(&painter, topLeft);
    if (m_digitCell > 0) {
        const QFont font = plainFont(m_style);
        const QFontMetricsF metrics(font);
        const QString text = m_layout->text();
        painter.setFont(font);
        for (int i = 0; i < m_lineCount; ++i) {
            const QTextLine line = m_layout->lineAt(i);
            for (int at = line.textStart(); at < line.textStart() + line.textLength(); ++at) {
                const QChar c = text.at(at);
                if (!isDigit(c))
                    continue;
                const qreal x = line.cursorToX(at) + (m_digitCell - metrics.horizontalAdvance(c)) / 2;
                painter.drawText(topLeft + QPointF(x, line.y() + line.ascent()), QString(c));
            }
        }
    }
    painter.restore();
}

QSizeF measureText(const QString& text, const TextStyle& style, qreal width)
{
    return TextLayout::shared(text, style, width)->size();
}

} // namespace kairu::ui
