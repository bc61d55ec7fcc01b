#pragma once

#include "app/automation/types/SurveyShellSpacing.h"
#include "platform/ui/TransitionSlot.h"

#include <QList>
#include <QRect>
#include <QWidget>
#include <optional>

namespace kairu {

// Where the children of an onboarding step's frame go. Each child is a widget of the given height or, with
// none, a flexible space that shares out the height left over.
struct SurveyShellGeometry
{
    static constexpr int maxContentWidth = 440;
    static constexpr int sidePadding = 24;
    static constexpr int wrapperVerticalPadding = 40;
    static constexpr int outerTopPadding = 24;

    QList<QRect> frames; // one per child, in order
    int naturalHeight = 0;
};
SurveyShellGeometry surveyShellGeometry(QSize box, qreal spacing, const QList<std::optional<int>>& heights);

// The frame every onboarding step sits in: its children stacked `spacing` apart, each at most 440 wide and
// centred across the full width, 40 above and below and 24 at the sides, and 24 more on top. Children left
// out of the list as null are flexible spaces.
class SurveyShellView : public QWidget
{
    Q_OBJECT

public:
    explicit SurveyShellView(const QList<QWidget*>& content, qreal spacing = SURVEY_SHELL_DEFAULT_SPACING,
                             QWidget* parent = nullptr);

    qreal spacing() const { return m_spacing; }
    // The children in order, flexible spaces as null.
    const QList<QWidget*>& content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    SurveyShellGeometry geometryFor(QSize box) const;
    void place();

    qreal m_spacing;
    QList<QWidget*> m_content;
};

// A step shown in `slot` comes and goes with the onboarding's opacity-and-blur transition.
void slideAnimationWrapper(ui::TransitionSlot& slot);

} // namespace kairu
