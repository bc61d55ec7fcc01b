#pragma once

#include "platform/ui/TextStyle.h"

#include <QWidget>

namespace kairu::ui {

// A symbol sized and tinted by the text style around it, as it would stand in a line of that text.
class Symbol : public QWidget
{
    Q_OBJECT

public:
    explicit Symbol(const QString& name, const TextStyle& style = {}, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const TextStyle& textStyle() const { return m_style; }
    void setTextStyle(const TextStyle& style);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    TextStyle m_style;
};

} // namespace kairu::ui
