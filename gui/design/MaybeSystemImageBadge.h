#pragma once

#include "platform/color/NamedColor.h"

#include <QString>
#include <QWidget>

namespace kairu {

// The coloured square icon in front of a settings row: a white symbol on a tinted square with a light top
// and a slightly darker bottom, its corners rounded.
class MaybeSystemImageBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal symbolSize = 14; // CONSTANT.FONT_SIZE.LG

    MaybeSystemImageBadge(QString systemName, ui::NamedColor tintColor, QWidget* parent = nullptr);

    const QString& systemName() const { return m_systemName; }
    const ui::NamedColor& tintColor() const { return m_tintColor; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemName;
    ui::NamedColor m_tintColor;
};

} // namespace kairu
