#pragma once

#include "gui/design/Actionable.h"
#include "platform/ui/TextStyle.h"

#include <QString>
#include <optional>

namespace kairu {

// The outlined text button of compact toolbars, `BUTTON_HEIGHT` high on the card colour; with a chevron at
// its right end it opens a menu and spreads over the width it is offered, its caption kept centred.
class AnalyticsButton : public Actionable
{
    Q_OBJECT

public:
    // The width the analytics header and the day navigator give their menus.
    static constexpr qreal ANALYTICS_MENU_WIDTH = 200;
    static constexpr qreal titlePadding = 12; // each side, without the chevron
    static constexpr qreal chevronWidth = 24; // the chevron's frame, and the empty one balancing it
    static constexpr qreal spacing = 4;
    static constexpr qreal minimumSpacer = 1;

    struct Props
    {
        QString title{};              // a localisation key
        std::optional<qreal> width{}; // fixed when present, else from the content
        bool renderChevron = false;
        std::function<void()> action{};
    };

    AnalyticsButton(ui::Animator& animator, Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    // A new caption, as when the text it shows follows a selection.
    void setTitle(const QString& title);
    QString titleText() const;
    static ui::TextStyle titleStyle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    Props m_props;
};

struct AnalyticsButtonGeometry
{
    QRectF titleBox;   // what the caption may take; a wider caption is truncated to it
    QRectF chevronBox; // empty without the chevron
};
// Where the parts of a button `size` large go, for a caption `titleWidth` wide.
AnalyticsButtonGeometry analyticsButtonGeometry(const QSizeF& size, qreal titleWidth, bool renderChevron);
// The least width a button needs to show the whole caption.
qreal analyticsButtonContentWidth(qreal titleWidth, bool renderChevron);

} // namespace kairu
