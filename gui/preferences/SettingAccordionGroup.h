#pragma once

#include "app/design/types/DisplayText.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Animated.h"

#include <QList>
#include <QWidget>

namespace kairu {

class TurningSymbol;

// A group whose content folds away under a clickable header: a person badge, the title and a chevron that
// points down while open and up while closed, all on a faint grey band, with a light outline round the
// whole group. It starts open each time it is made (a page that takes it away and puts it back gets an open
// group again) and is never stored.
class SettingAccordionGroup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 8;
    static constexpr int contentSpacing = 40;
    static constexpr qreal titleSize = 14; // CONSTANT.FONT_SIZE.LG
    static constexpr qreal outlineWidth = 2;

    // Takes ownership of the content's views.
    SettingAccordionGroup(ui::Animator& animator, const DisplayText& title, const QList<QWidget*>& content,
                          QWidget* parent = nullptr);

    bool isShown() const { return m_isShown; }
    // Opens or closes as a click on the header does.
    void toggle();

    QWidget* header() const { return m_header; }
    QWidget* contentView() const { return m_content; }
    TurningSymbol* chevron() const { return m_chevron; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ui::Animator& m_animator;
    bool m_isShown = true;
    QWidget* m_header;
    TurningSymbol* m_chevron;
    QWidget* m_content;
    QWidget* m_outline;
    ui::Animated<double> m_turn;
};

// The badge's tint: the palette's blue 500, or the standard grey where the palette lacks it.
ui::NamedColor accordionBadgeTint();

} // namespace kairu
