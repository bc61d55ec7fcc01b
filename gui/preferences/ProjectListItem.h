#pragma once

#include "app/model/project/Project.h"
#include "gui/design/DropIndicator.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Animated.h"
#include "platform/ui/TextStyle.h"

#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

namespace ui {
class Animator;
class Hover;
} // namespace ui

// Where the parts of one category row go, for a row `width` wide. Absent parts have empty rectangles.
struct ProjectListItemGeometry
{
    QRectF row;
    QRectF dot;
    QRectF title; // the title is cut to it, on one line
    QRectF tag;   // the outline of the no-category tag
    QRectF edit;  // the edit action's text box with its padding: its click shape
    QRectF check;
};

// What the row's texts measure; `tagText` and `editText` are absent when the row does not show them.
struct ProjectListItemTexts
{
    qreal titleWidth = 0;
    std::optional<QSizeF> tagText;
    std::optional<QSizeF> editText;
};

ProjectListItemGeometry projectListItemGeometry(qreal width, const ProjectListItemTexts& texts,
                                                bool isSelected);

// One row of the category list: the category's dot and title, the no-category tag on the default
// category, "$edit" when the list offers editing, and a check mark when selected. It shows a highlight
// while it is the keyboard's row or the pointer is over it; what a click on the row does is the list's
// (`clicked`), while a click on "$edit" goes to `onEdit` alone.
class ProjectListItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal height = 44;
    static constexpr qreal horizontalPadding = 32;
    static constexpr qreal verticalPadding = 6;
    static constexpr qreal spacing = 8;
    static constexpr qreal dotSide = 8;
    static constexpr qreal checkSide = 17;
    static constexpr QSizeF tagPadding{4, 2};
    static constexpr qreal tagRadius = 2;
    static constexpr QSizeF editPadding{4, 4};
    static constexpr qreal editRadius = 4;
    static constexpr double highlightOpacity = 0.05; // black over the row
    static constexpr double hoverAnimationSeconds = 0.15;

    struct Props
    {
        Project project{};
        bool hovered = false;
        std::function<void(const Project&)> onEdit{};
        std::optional<bool> isActive{};
        bool isSelected = false;
    };

    static ui::TextStyle titleStyle();
    static ui::TextStyle tagStyle();
    static ui::TextStyle editStyle();
    // The tag's text: "$no_category" in lower case.
    static QString tagText();
    // Only the default category carries the tag.
    static bool showsTag(const Project& project);
    // The break category's dot is grey whatever colour it stores.
    static ui::NamedColor dotColor(const Project& project);
    // How strongly the highlight shows, 0 or 1.
    static double highlightLevel(std::optional<bool> isActive, bool hovered);
    // The geometry of a row showing `props`, its texts measured.
    static ProjectListItemGeometry geometry(qreal width, const Props& props);

    // The animator outlives the row.
    ProjectListItem(ui::Animator& animator, Props props, QWidget* parent = nullptr);
    ~ProjectListItem() override;

    const Props& props() const { return m_props; }
    bool isHovered() const { return m_hovered; }
    // The highlight as drawn now, 0 to 1; it moves there over 0.15 s after a hover change.
    double highlight() const { return m_level.value(); }
    void setActive(std::optional<bool> isActive);
    void setSelected(bool isSelected);
    // The same category renamed, recoloured or moved: the row is kept and redrawn.
    void setProject(const Project& project);
    const DropIndicator& dropIndicator() const { return m_dropIndicator; }
    // The bar a drag over the list draws over the row, in `color`; only a change repaints, and only the bar.
    void setDropIndicator(const DropIndicator& indicator, const ui::NamedColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void hoverChanged(bool hovered);
    void placeEditTarget();

    ui::Animator& m_animator;
    Props m_props;
    bool m_hovered;
    ui::Animated<double> m_level;
    ui::Hover* m_hover;
    QWidget* m_editTarget = nullptr;
    DropIndicator m_dropIndicator;
    ui::NamedColor m_dropIndicatorColor{};
};

} // namespace kairu
