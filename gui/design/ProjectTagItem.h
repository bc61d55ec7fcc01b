#pragma once

#include "app/design/Palette.h"
#include "app/model/project/Project.h"
#include "platform/ui/TextStyle.h"

#include <QWidget>
#include <memory>

namespace kairu {

class ProjectTagPicture;

// The capsule that names a category: a coloured dot, the title in bold on one line and, on request, a small
// downward chevron in a larger capsule. It has no action and no hover of its own.
class ProjectTagItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal dotSide = 6;
    static constexpr double dotLightening = 0.15; // white over the category colour
    static constexpr qreal titleSpacing = 8;      // after the dot
    static constexpr qreal caretSpacing = 16;     // after the title
    static constexpr QSizeF caretSize{3, 6};
    static constexpr double caretOpacity = 0.3;
    static constexpr double outlineOpacity = 0.15;
    static constexpr qreal lineWidth = 2;

    struct Props
    {
        bool withCaret = false;
        Project project{};
        ui::NamedColor color = DSCardForeground(); // the title, chevron and outline
    };

    static qreal chipHeight(bool withCaret); // the derived `height`
    static qreal verticalPadding(bool withCaret);
    static qreal horizontalPadding(bool withCaret);
    // The break category is grey whatever colour it stores.
    static ui::NamedColor dotColor(const Project& project);
    static ui::TextStyle titleStyle(const ui::NamedColor& color);

    explicit ProjectTagItem(Props props, QWidget* parent = nullptr);
    ~ProjectTagItem() override;

    const Props& props() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintUnderlay(QPainter& painter);

    std::unique_ptr<ProjectTagPicture> m_picture;
};

struct ProjectTagGeometry
{
    QRectF capsule;
    QRectF dot;
    QRectF titleBox;   // the title is truncated to it
    QRectF caretFrame; // before it is turned to point down; empty without the caret
};
// Where the parts of a chip `width` wide go, for a title `titleWidth` wide.
ProjectTagGeometry projectTagGeometry(qreal width, qreal titleWidth, bool withCaret);
qreal projectTagWidth(qreal titleWidth, bool withCaret);

} // namespace kairu
