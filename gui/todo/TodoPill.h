#pragma once

#include "platform/ui/TextStyle.h"

#include <QWidget>

namespace kairu {

// A small label of the todo page: white bold text on a grey rounded rectangle ("NOW", "UP NEXT", the
// projected end time). Its text is shown as given.
class TodoPill : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal paddingVertical = 2;
    static constexpr qreal paddingHorizontal = 6;
    static constexpr qreal cornerRadius = 3;

    explicit TodoPill(const QString& text = {}, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    static ui::TextStyle textStyle();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace kairu
