#pragma once

#include "gui/todo/EditTodoView.h"
#include "gui/todo/TodoItemGeometry.h"
#include "gui/todo/TodoItemVariant.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/TextStyle.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace kairu {

class BorderedItem;
class BorderedPieProgressView;
class TodoCheckbox;
class ViewContext;

// One todo as a row: the done box, the title (or, edited, the inline editor in its place) over the
// category's dot and title, the time spent against the goal, and a pie of the same share, on a rounded
// background that shows whether the row is selected or edited. It keeps no state of its own: its builder
// hands it every value and action, and hands it new ones with `setProps`. A click anywhere runs `onClick`;
// the done box runs only its own action. Titles and category titles are drawn as they are.
class TodoItemView : public QWidget
{
    Q_OBJECT

public:
    using Variant = TodoItemVariant;

    struct Props
    {
        QString id;
        QString title;
        QString projectTitle;
        ui::NamedColor projectColor{};
        bool isCompleted = false;
        double progress = 0; // the spent share of the goal; 1 is the goal reached
        QString durationSpent;
        QString totalDuration;
        std::function<void()> onCheckboxClick;
        std::function<void()> onClick;
        std::function<void(bool)> onHover;
        Variant variant = Variant::idle();
    };

    static constexpr qreal pieDiameter = 18;
    static constexpr qreal pieBorderWidth = 2;
    static constexpr qreal pieInnerPadding = 2;

    // The context outlives the row; the editor is built through it.
    TodoItemView(const ViewContext& context, Props props, QWidget* parent = nullptr);
    ~TodoItemView() override;

    const Props& props() const { return m_props; }
    // The row with new values; only what changed is redrawn, and the editor is made anew only when the row
    // starts being edited.
    void setProps(Props props);

    // The outline and the fill of each variant, each with its light and dark value.
    static ui::NamedColor borderColor(Variant::Kind kind);
    static ui::NamedColor backgroundColor(Variant::Kind kind);
    static ui::TextStyle titleStyle();
    static ui::TextStyle categoryStyle();
    // "spent | goal".
    static QString timeText(const QString& durationSpent, const QString& totalDuration);

    TodoCheckbox* checkbox() const { return m_checkbox; }
    BorderedItem* timeItem() const { return m_time; }
    BorderedPieProgressView* pie() const { return m_pie; }
    // Null unless edited.
    EditTodoView* editor() const { return m_editor; }
    TodoItemGeometry geometryFor(qreal width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // With `oneTitleLine` the title counts one line whatever its length.
    TodoItemMetrics metricsFor(qreal width, bool oneTitleLine = false) const;
    void forgetHeights();
    void followVariant(Variant::Kind previous);
    void placeChildren();

    const ViewContext& m_context;
    Props m_props;
    TodoCheckbox* m_checkbox;
    BorderedItem* m_time;
    BorderedPieProgressView* m_pie;
    QPointer<EditTodoView> m_editor;
    // Heights by width, asked again and again by the list's layout: measuring the texts is the costly part.
    mutable QHash<int, int> m_heights;
    mutable int m_minimumHeight = -1;
};

} // namespace kairu
