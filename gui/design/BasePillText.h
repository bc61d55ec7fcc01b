#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/TextStyle.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

namespace ui {
class Text;
}

enum class BasePillTextVariant { Normal, White };

// A small outlined capsule with one short bold label, optionally after a small leading view; with an action
// it is clickable anywhere inside its outline and shows a caret after the label. It has no fill.
class BasePillText : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal leadingSpacing = 6;
    static constexpr qreal caretSpacing = 12;
    static constexpr QSizeF caretSize{3, 6};
    static constexpr qreal verticalPadding = 4;
    static constexpr qreal horizontalPadding = 16;
    static constexpr qreal outlineWidth = 2;

    struct Props
    {
        BasePillTextVariant variant = BasePillTextVariant::Normal;
        QString text{}; // a localisation key
        std::optional<std::function<void()>> action{};
        // Builds the leading view once, in the style it should take (the accent colour, 11 points); null or
        // nothing built: no leading view and no spacing for it.
        std::function<QWidget*(const ui::TextStyle& style)> leftView{};
    };

    static ui::NamedColor textColor(BasePillTextVariant variant);
    static ui::NamedColor accentColor(BasePillTextVariant variant);

    explicit BasePillText(Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    // A new label (a localisation key) for a pill whose text follows its screen.
    void setText(const QString& text);
    QWidget* leftView() const { return m_leftView; }
    // The capsule: the whole widget with fully rounded ends; the outline and the hit shape.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintUnderlay(QPainter& painter);
    QPen outlinePen() const;

    Props m_props;
    QWidget* m_leftView = nullptr;
    ui::Text* m_label;
};

} // namespace kairu
