/*
 * Builds a clickable survey card whose row holds the given widgets on the left and a checkmark on
 * the right. The public constructor makes the mark and delegates to a second one, which puts it in
 * the row and also keeps a pointer to it. Clicks go through the Actionable base.
 */
#include "gui/growth/SurveyItemShell.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"

#include <QHBoxLayout>

namespace kairu {

namespace {

// The row inside the card; built before the card so the card can take it as its content.
QWidget* makeRow(const QList<QWidget*>& content, BaseCheckmarkView* mark)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(SurveyItemShell::padding, SurveyItemShell::padding, SurveyItemShell::padding,
                               SurveyItemShell::padding);
    layout->setSpacing(SurveyItemShell::spacing);
    for (QWidget* child : content)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    // The stretch takes the spare width and pushes the mark to the far end.
    layout->addStretch(1);
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    return row;
}

BaseCheckmarkView* makeMark(ui::Animator& animator, bool isActive, const ui::NamedColor& color,
                            BaseCheckmarkView::Variant variant)
{
    return new BaseCheckmarkView(animator, variant, isActive, color, SurveyItemShell::markSide, DSInput());
}

} // namespace

// Delegates so that the new mark has a name: the same pointer is needed for both the row and
// m_mark.
SurveyItemShell::SurveyItemShell(ui::Animator& animator, bool isActive, const ui::NamedColor& color,
                                 BaseCheckmarkView::Variant variant, std::function<void()> action,
                                 const QList<QWidget*>& content, QWidget* parent)
    : SurveyItemShell(animator, std::move(action), makeMark(animator, isActive, color, variant), content,
                      parent)
{
}

SurveyItemShell::SurveyItemShell(ui::Animator& animator, std::function<void()> action,
                                 BaseCheckmarkView* mark, const QList<QWidget*>& content, QWidget* parent)
    : Actionable(animator, std::move(action),
                 BackgroundShapeParams(DSPureWhite(), CONSTANT::CORNER_RADIUS::MD),
                 Actionable::Variant::Button, makeRow(content, mark), parent),
      m_mark(mark)
{
}

} // namespace kairu
