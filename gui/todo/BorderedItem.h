#pragma once

#include "platform/ui/TextStyle.h"

#include <QWidget>

namespace kairu {

// A short text in small bold grey with even-width digits, outlined by a small rounded rectangle: the time of
// a todo row and the totals of the todo list.
class BorderedItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal paddingVertical = 2;
    static constexpr qreal paddingHorizontal = 4;
    static constexpr qreal cornerRadius = 3;
    static constexpr qreal lineWidth = 2;
    // The outline straddles the frame's edge: the widget reaches this far past the frame on every side.
    static constexpr qreal reach = lineWidth / 2;

    explicit BorderedItem(const QString& text = {}, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    static ui::TextStyle textStyle();
    // The outlined frame round `text`, without the reach.
    static QSizeF frameSize(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace kairu
