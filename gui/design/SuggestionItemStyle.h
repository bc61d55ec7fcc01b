#pragma once

#include "gui/design/ContentWrapper.h"

#include <QRectF>
#include <QSizeF>

namespace kairu {

// Where the parts of a suggestion row go in a `box` around content of `content` size.
struct SuggestionItemGeometry
{
    QRectF row;     // the full width of the box, 34 points high, centred vertically
    QRectF content; // 8 points in from the leading edge, centred in the row
    QRectF hitArea; // the whole row, also where nothing is drawn
};
SuggestionItemGeometry suggestionItemGeometry(const QSizeF& box, const QSizeF& content);

// The row look of the intention and category suggestion lists: the content padded 4 points vertically and 8
// horizontally, 34 points high across the full width, on a rounded accent fill shown only while active.
// Clicks and hover anywhere in the row reach it, also where nothing is drawn.
class SuggestionItemStyle : public ContentWrapper
{
    Q_OBJECT

public:
    static constexpr qreal verticalPadding = 4;
    static constexpr qreal horizontalPadding = 8;
    static constexpr qreal height = 34; // before the interface's scale factor

    SuggestionItemStyle(QWidget* content, bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_fillLevel > 0; }
    void setActive(bool active);
    // How much of the accent fill shows, 0 to 1: a row whose highlight comes or goes moves through it.
    qreal fillLevel() const { return m_fillLevel; }
    void setFillLevel(qreal level);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QRectF contentRect(const QSizeF& size) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    SuggestionItemGeometry layoutIn(const QSizeF& box) const;

    qreal m_fillLevel;
};

// Styles `content` as a suggestion row; the row takes ownership of it.
SuggestionItemStyle* suggestionItem(QWidget* content, bool isActive);

} // namespace kairu
