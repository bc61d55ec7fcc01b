/*
 * Lays out a note once, in the constructor, then answers size, painting and link lookups from that
 * one stored layout, so what is measured, drawn and clicked agrees. Positions in the layout equal
 * positions in the note, so link runs can format it directly and a cursor position can be looked
 * up in the note's text. An empty note skips the layout work and keeps a size of 0 by 0.
 */
#include "gui/timeline/NotesLayout.h"

#include "platform/ui/Fonts.h"

#include <QList>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

// Line breaks of the note become the layout's own line separator, one unit for one, so positions still
// match the note.
QString prepared(const QString& text)
{
    QString result = text;
    result.replace(u'\n', QChar::LineSeparator);
    result.replace(u'\r', QChar::LineSeparator);
    return result;
}

} // namespace

QFont NotesLayout::font()
{
    return ui::Fonts::font(fontSize, ui::FontWeight::bold);
}

// A negative width counts as 0, while an infinite one is kept and leaves lines unwrapped.
NotesLayout::NotesLayout(const LinkedText& text, qreal maxWidth)
    : m_text(text), m_maxWidth(std::max<qreal>(0, maxWidth)),
      m_layout(std::make_unique<QTextLayout>(prepared(text.text), font()))
{
    if (text.text.isEmpty())
        return;
    QTextOption option;
    // A word wider than the line, such as a long URL, is broken inside instead of running past the
    // width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    QList<QTextLayout::FormatRange> links;
    links.reserve(text.links.size());
    for (const LinkRun& run : text.links) {
        QTextLayout::FormatRange range;
        range.start = int(run.start);
        range.length = int(run.length);
        range.format.setFontUnderline(true);
        links.append(range);
    }
    m_layout->setFormats(links);
    m_layout->beginLayout();
    qreal y = topPadding;
    qreal widest = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // Unbounded (the calendar's context menus): only the note's own line breaks end a line.
        line.setLineWidth(std::isfinite(m_maxWidth) ? m_maxWidth : unboundedLineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_size = QSizeF(std::ceil(widest), std::ceil(y));
}

NotesLayout::~NotesLayout() = default;
NotesLayout::NotesLayout(NotesLayout&&) noexcept = default;
NotesLayout& NotesLayout::operator=(NotesLayout&&) noexcept = default;

void NotesLayout::draw(QPainter& painter, const QColor& color) const
{
    if (m_text.text.isEmpty())
        return;
    painter.save();
    painter.setPen(color);
    m_layout->draw(&painter, QPointF(0, 0));
    painter.restore();
}

std::optional<QString> NotesLayout::urlAt(const QPointF& point) const
{
    if (m_text.links.isEmpty())
        return std::nullopt;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (point.y() < line.y() || point.y() >= line.y() + line.height())
            continue;
        // Beside the text there is no link, even where a link ends the line.
        if (point.x() < line.x() || point.x() > line.x() + line.naturalTextWidth())
            return std::nullopt;
        // The character whose cell holds the point: the cursor before it is at or left of the point.
        int position = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        // At the right edge the cursor can land after the last character: in a line of 5 starting
        // at 10, position 15 becomes 14.
        if (position >= line.textStart() + line.textLength())
            position = line.textStart() + line.textLength() - 1;
        return m_text.urlAt(position);
    }
    return std::nullopt;
}

} // namespace kairu
