#pragma once

#include "gui/design/Actionable.h"
#include "gui/design/BaseCheckmarkView.h"

#include <QList>
#include <functional>

namespace kairu {

// The card of one survey answer: the given content and, at the right end, the selection mark, on a white
// card that is one click target. It keeps no selection: a click only runs the action, and the caller shows
// the new state by building the card again.
class SurveyItemShell : public Actionable
{
    Q_OBJECT

public:
    static constexpr int padding = 12;
    static constexpr int spacing = 4;
    static constexpr qreal markSide = 24;

    SurveyItemShell(ui::Animator& animator, bool isActive, const ui::NamedColor& color,
                    BaseCheckmarkView::Variant variant, std::function<void()> action,
                    const QList<QWidget*>& content, QWidget* parent = nullptr);

    bool isActive() const { return m_mark->isActive(); }
    BaseCheckmarkView* mark() const { return m_mark; }

private:
    SurveyItemShell(ui::Animator& animator, std::function<void()> action, BaseCheckmarkView* mark,
                    const QList<QWidget*>& content, QWidget* parent);

    BaseCheckmarkView* m_mark;
};

} // namespace kairu
