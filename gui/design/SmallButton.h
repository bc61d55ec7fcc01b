#pragma once

#include "gui/design/Actionable.h"
#include "platform/ui/TextStyle.h"

#include <QString>

namespace kairu {

class AppTheme;

enum class SmallButtonType { Primary, Secondary, Naked };

// The compact button of form sheets and toolbars: a white caption as typed on a capsule in the accent colour
// (`Primary`), grey (`Secondary`) or nothing (`Naked`), as wide as its caption plus padding. It has no
// loading or disabled state; every click runs the action.
class SmallButton : public Actionable
{
    Q_OBJECT

public:
    enum class SizeVariant { base, compact };

    struct Props
    {
        SmallButtonType type = SmallButtonType::Primary;
        SizeVariant size = SizeVariant::base;
        QString text{}; // a localisation key, looked up when painted
        std::function<void()> action{};
    };

    static qreal padding(SizeVariant size);
    static qreal height(SizeVariant size);
    static ui::NamedColor buttonBackground(SmallButtonType type, const ui::NamedColor& activeColor);
    static ui::TextStyle captionStyle();

    // `theme` gives the accent colour of primary buttons and outlives the button.
    SmallButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    void setType(SmallButtonType type);
    void setSize(SizeVariant size);
    QString caption() const;

    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    void restyle();

    const AppTheme& m_theme;
    Props m_props;
};

} // namespace kairu
