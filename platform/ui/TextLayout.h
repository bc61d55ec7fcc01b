#pragma once

#include "platform/ui/TextStyle.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <limits>
#include <memory>

class QPainter;
class QTextLayout;

namespace kairu::ui {

class OneLineFit;

// Where the lines of one text go in a box: the pure part of drawing a text, shared by measuring and painting.
class TextLayout
{
public:
    static constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

    // Breaks the text into lines no wider than `width` (an unbounded width breaks only at line breaks). Lines
    // past the style's line limit, or past `height` unless the style is fixed-size vertically, are left out,
    // and the last line shown ends in an ellipsis.
    TextLayout(const QString& text, const TextStyle& style, qreal width = unbounded,
               qreal height = unbounded);
    // The same in `fit`'s style, unbounded in height. A text `fit` vouches for at this width is shaped only
    // once more than its height is asked of it (its width, its line, drawing it), so that laying out many
    // short texts costs little until they are drawn. Being shaped on first use, such a layout is one
    // thread's alone.
    TextLayout(const QString& text, qreal width, const OneLineFit& fit);
    // The narrowest box the text fits without breaking a word: its widest word.
    static qreal narrowestWidth(const QString& text, const TextStyle& style);
    // The layout constructing one would make, shared: a text in the colour emoji face is laid out once per
    // thread for the last few texts, styles and boxes asked (the font engine keeps none of those glyphs and
    // decodes each one's picture again at every layout, which costs more than a paragraph of text). Any
    // other text is laid out anew.
    static std::shared_ptr<const TextLayout> shared(const QString& text, const TextStyle& style,
                                                    qreal width = unbounded, qreal height = unbounded);
    // How many emoji layouts are kept per thread.
    static constexpr qsizetype keptEmojiLayouts = 64;
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    // Lays the text out again `width` wide, as constructing it at that width would. A text standing on one
    // line well inside the new width keeps its line without being shaped again, which is most of what a
    // layout costs.
    void setWidth(qreal width);
    // Lays the text out again `height` high, as constructing it at that height would. A text that stood whole
    // and still fits keeps its lines as they are; whether it did.
    bool setHeight(qreal height);

    // Width of the widest line, height of all lines with the spacing between them.
    QSizeF size() const;
    // The height alone, which a text vouched for on one line knows unshaped.
    qreal height() const { return m_size.height(); }
    int lineCount() const { return m_lineCount; }
    bool isTruncated() const { return m_truncated; }
    // Where line `index` is drawn, relative to the top left of the box.
    QRectF lineRect(int index) const;
    // The height of one line, without the spacing.
    qreal lineHeight() const;

    void draw(QPainter& painter, const QPointF& topLeft, const QColor& color) const;

private:
    enum class Breaks { wordsOrAnywhere, wordsOnly };
    static std::shared_ptr<const TextLayout> shared(const QString& text, const TextStyle& style, qreal width,
                                                    qreal height, Breaks breaks);
    TextLayout(const QString& text, const TextStyle& style, qreal width, qreal height, Breaks breaks);

    void layOut(const QString& text);
    // How many lines the style and `height` allow.
    int maxLinesFor(qreal height) const;
    void position();
    QString elided(const QString& rest, qreal width) const;
    // Shapes a text laid out unshaped, as constructing it would have.
    void shape() const;

    QString m_text;
    TextStyle m_style;
    QFont m_font;
    qreal m_width;
    qreal m_height;
    Breaks m_breaks;
    qreal m_digitCell = 0; // width of a digit's cell when digits are monospaced
    // The most the text takes on one line, while it is vouched for and not shaped yet; else negative.
    qreal m_oneLineBound = -1;
    // Shaped on first need while vouched for on one line: none until then.
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_lineCount = 0;
    mutable QSizeF m_size;
    mutable bool m_truncated = false;
};

// The size a text takes at most `width` wide: what a text view asks for.
QSizeF measureText(const QString& text, const TextStyle& style, qreal width = TextLayout::unbounded);

} // namespace kairu::ui
