#pragma once

#include "app/timeline/LinkedText.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <memory>
#include <optional>

class QColor;
class QPainter;
class QTextLayout;

namespace kairu {

// Where the lines of a note go: the text as written (never read as markup), wrapped at `maxWidth`, link runs
// underlined, below a top padding. Shared by measuring, painting and finding the link under the pointer.
class NotesLayout
{
public:
    static constexpr qreal topPadding = 6;
    static constexpr qreal fontSize = 12;
    static constexpr qreal unboundedLineWidth = 1e6;

    NotesLayout(const LinkedText& text, qreal maxWidth);
    ~NotesLayout();
    NotesLayout(NotesLayout&&) noexcept;
    NotesLayout& operator=(NotesLayout&&) noexcept;

    static QFont font();

    // Padding included; nothing at all for an empty note.
    QSizeF size() const { return m_size; }
    qreal maxWidth() const { return m_maxWidth; }
    void draw(QPainter& painter, const QColor& color) const;
    // The URL of the link drawn at `point`, if any.
    std::optional<QString> urlAt(const QPointF& point) const;

private:
    LinkedText m_text;
    qreal m_maxWidth;
    std::unique_ptr<QTextLayout> m_layout;
    QSizeF m_size{0, 0};
};

} // namespace kairu
