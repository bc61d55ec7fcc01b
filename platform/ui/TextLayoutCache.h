#pragma once

#include "platform/ui/TextLayout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace kairu::ui {

// Laid-out texts shared by the views that draw many alike (a day of timeline rows repeats its names, category
// titles and durations): shaping a text costs more than drawing it. Forgets everything once it holds
// `capacity` texts, so it stays small whatever it is fed.
class TextLayoutCache
{
public:
    explicit TextLayoutCache(qsizetype capacity = 512) : m_capacity(capacity) {}

    // The text laid out as `TextLayout(text, style, width)` would lay it out.
    std::shared_ptr<const TextLayout> layout(const QString& text, const TextStyle& style,
                                             qreal width = TextLayout::unbounded);
    qsizetype size() const { return m_size; }

private:
    struct Entry
    {
        TextStyle style;
        qreal width;
        std::shared_ptr<const TextLayout> layout;
    };

    qsizetype m_capacity;
    qsizetype m_size = 0;
    QHash<QString, QList<Entry>> m_entries;
};

} // namespace kairu::ui
