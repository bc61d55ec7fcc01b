#pragma once

#include "platform/ui/Animated.h"

#include <QStringList>
#include <QWidget>
#include <functional>

namespace kairu {

class ProjectServicable;

namespace ui {
class Animator;
class Hover;
class Text;
} // namespace ui

// The generic analytics list row, 100 high: a tick with its category dots hanging under it, a title with
// a subtitle, a grey bar and an upper-case description, and a caret. Tinted when active or, with an
// action, under the pointer; without an action it neither clicks nor follows the pointer.
class ItemShell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 100;
    static constexpr QSizeF tickSize{24, 2};
    static constexpr QPointF dotsOffset{4, 6};
    static constexpr qreal dotSize = 5;
    static constexpr qreal dotSpacing = 2;
    static constexpr int textLeading = 12;
    static constexpr QSizeF barSize{180, 16};
    static constexpr QSizeF caretSize{5, 10};
    static constexpr int caretTrailing = 24;

    ItemShell(ui::Animator& animator, const ProjectServicable& projectService, bool hover, QString title,
              QString subtitle, QString description, QList<double> chartData, QStringList projectIds,
              bool isActive, std::function<void()> action = {}, QWidget* parent = nullptr);
    ~ItemShell() override;

    bool hover() const { return m_hoverTarget; }
    // The tint's opacity as painted now.
    double tintOpacity() const;
    const QList<double>& chartData() const { return m_chartData; }
    bool isActive() const { return m_isActive; }
    bool hasAction() const { return bool(m_action); }
    ui::Text* titleText() const { return m_title; }
    ui::Text* subtitleText() const { return m_subtitle; }
    ui::Text* descriptionText() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHover(bool hover);

    ui::Animator& m_animator;
    const ProjectServicable& m_projectService;
    QStringList m_projectIds;
    QList<double> m_chartData;
    bool m_isActive;
    std::function<void()> m_action;
    bool m_hoverTarget;
    ui::Animated<double> m_hover;
    ui::Text* m_title;
    ui::Text* m_subtitle;
    ui::Text* m_description;
    ui::Hover* m_hoverTracker = nullptr;
};

} // namespace kairu
