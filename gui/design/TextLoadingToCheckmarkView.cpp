/*
 * Shows a title beside a fixed box whose content follows a stage: pulsing dots when idle, nothing
 * once loading has finished, a check mark at the end. setStage is where the box changes, and both
 * the constructor and the timers go through it. Showing the widget schedules the two later stages
 * and the final callback on the scheduler, and the handles are kept in the widget.
 */
#include "gui/design/TextLoadingToCheckmarkView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/ThemeProvider.h"
#include "gui/design/Animations.h"
#include "gui/design/BaseCheckmarkView.h"
#include "gui/design/PulsingDotsView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TransitionSlot.h"

#include <QHBoxLayout>
#include <QShowEvent>

namespace kairu {

namespace {

constexpr qreal pulsingDotsRadius = 4;

ui::TextStyle titleStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XL;
    style.color = DSDarkGray();
    style.alignment = ui::TextAlignment::leading;
    style.fixedSizeVertical = true;
    return style;
}

} // namespace

TextLoadingToCheckmarkView::TextLoadingToCheckmarkView(ui::Animator& animator, Scheduler& scheduler,
                                                       const ThemeProvider& appTheme, Stage stage,
                                                       DisplayText title, std::function<void()> onNext,
                                                       QWidget* parent)
    : QWidget(parent), m_animator(animator), m_scheduler(scheduler), m_appTheme(appTheme), m_stage(stage),
      m_onNext(std::move(onNext)), m_title(new ui::Text(title.text(), titleStyle())),
      m_indicator(new ui::TransitionSlot(animator))
{
    m_indicator->setTransition(opacityBlurTransition());
    // The box keeps its size while it is empty, so the title does not move or rewrap between
    // stages.
    m_indicator->setFixedSize(int(indicatorSide), int(indicatorSide));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_title, 1, Qt::AlignVCenter | Qt::AlignLeft);
    row->addWidget(m_indicator, 0, Qt::AlignVCenter);
    // The new slot is empty, which is what loadingFinished looks like. Starting from that stage
    // lets setStage fill the box for idle or final instead of returning early, and makes an
    // initial loadingFinished a no-op.
    const Stage initial = m_stage;
    m_stage = Stage::loadingFinished;
    setStage(initial);
}

TextLoadingToCheckmarkView::~TextLoadingToCheckmarkView() = default;

QWidget* TextLoadingToCheckmarkView::indicator() const
{
    return m_indicator->currentWidget();
}

void TextLoadingToCheckmarkView::setStage(Stage stage)
{
    // Setting the current stage again keeps the indicator that is there, so its animation is not
    // restarted.
    if (stage == m_stage)
        return;
    m_stage = stage;
    switch (stage) {
    case Stage::idle:
        m_indicator->setContent(
            {QStringLiteral("dots"),
             [this] { return std::make_unique<PulsingDotsView>(m_animator, pulsingDotsRadius); },
             {},
             {}});
        break;
    case Stage::final:
        m_indicator->setContent({QStringLiteral("checkmark"),
                                 [this] {
                                     return std::make_unique<BaseCheckmarkView>(
                                         m_animator, BaseCheckmarkView::Variant::radiobox, true,
                                         m_appTheme.activeColor(), BaseCheckmarkView::defaultRadius,
                                         DSInput());
                                 },
                                 {},
                                 {}});
        break;
    case Stage::loadingFinished:
        m_indicator->clear();
        break;
    }
}

void TextLoadingToCheckmarkView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and must not start another sequence.
    if (event->spontaneous())
        return;
    // Each appearance runs its own sequence, as a new task would; none is cut short by hiding.
    m_sequences.push_back(m_scheduler.after(dotsDuration, [this] { setStage(Stage::loadingFinished); }));
    m_sequences.push_back(
        m_scheduler.after(dotsDuration + emptyDuration, [this] { setStage(Stage::final); }));
    // All three delays count from the appearance, not from one another: the stages change at 1000
    // and 1300 ms and the callback runs at 1450 ms.
    m_sequences.push_back(m_scheduler.after(dotsDuration + emptyDuration + checkmarkDuration, [this] {
        if (m_onNext)
            m_onNext();
    }));
}

} // namespace kairu
