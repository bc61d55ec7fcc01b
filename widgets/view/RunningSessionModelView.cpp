/*
 * Turns one session snapshot into the widget's texts, timer date and buttons, then into a tree of
 * Qt widgets. Most choices hang on the model's state: timerDate gives the moment to count to or
 * from, timerText formats the distance to it, and isTimerLive decides from the same date whether
 * the timer ticks. systemView puts the parts together under one root, which owns them. Widgets in
 * that tree keep references to the app channel and the clock, so both must outlive the root.
 */
#include "widgets/view/RunningSessionModelView.h"

#include "app/automation/types/URLSchemeGenerator.h"
#include "app/design/Palette.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/date/DurationText.h"
#include "gui/design/ProjectTagItem.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/view/CircularIconButton.h"
#include "widgets/view/LiveTimerText.h"
#include "widgets/view/RunningSessionWidget.h"
#include "widgets/view/TintEffect.h"
#include "widgets/view/WidgetIntent.h"

#include <QBoxLayout>
#include <cmath>

namespace kairu {

namespace {

using State = RunningSessionModel::State;

ui::TextStyle style(qreal size, ui::FontWeight weight, const ui::NamedColor& color)
{
    ui::TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    return s;
}

// The platform's timer text: how far `date` is from `now`, counting down to it or up from it.
QString clockTextBetween(const QDateTime& now, const QDateTime& date)
{
    // Whole seconds, the rest cut off: 90,500 ms away reads as 90 s. The absolute value lets one
    // formula serve both directions, so a date that has just passed counts up instead of going
    // negative.
    return clockString(qint64(std::llabs(now.msecsTo(date)) / 1000));
}

} // namespace

RunningSessionModelView::RunningSessionModelView(RunningSessionModel model, double totalFocusSecondToday,
                                                 Variant variant)
    : model(std::move(model)), totalFocusSecondToday(totalFocusSecondToday), variant(variant)
{
}

QString RunningSessionModelView::descriptionLabel() const
{
    // No default case, so a compiler can warn about a state the switch doesn't name; such a state
    // would get the idle caption from the last return.
    switch (state()) {
    case State::idle:
        return QStringLiteral("$today");
    case State::pause:
        return QStringLiteral("paused");
    case State::session:
    case State::rest:
        return QStringLiteral("$time_remaining");
    case State::session_end:
    case State::rest_end:
        return QStringLiteral("$has_elapsed");
    }
    return QStringLiteral("$today");
}

std::optional<QDateTime> RunningSessionModelView::timerDate() const
{
    switch (state()) {
    // The planned end, pushed back by the pause buffer: a start at 10:00:00 with a duration of
    // 1500 s and a buffer of 60 s gives 10:26:00. Both numbers are in seconds, and their sum is
    // rounded to the nearest millisecond.
    case State::session:
    case State::rest:
        return model.startDate.addMSecs(
            qint64(std::llround((model.durationSecond + model.pauseBuffer) * 1000)));
    // The duration is left out, so the count runs up from the start, not from the planned end.
    // With the same numbers the date is 10:01:00, and at 10:31:00 the timer reads 30 minutes.
    case State::session_end:
    case State::rest_end:
        return model.startDate.addMSecs(qint64(std::llround(model.pauseBuffer * 1000)));
    case State::idle:
    case State::pause:
        return std::nullopt;
    }
    return std::nullopt;
}

QString RunningSessionModelView::compactDescriptionText() const
{
    switch (state()) {
    case State::idle:
        return qtTrId("$whats_your_focus");
    case State::rest:
        return qtTrId("$taking_a_break");
    case State::rest_end:
        return qtTrId("$break_ended");
    case State::pause:
    case State::session:
    case State::session_end:
        return model.displayedTitle();
    }
    return model.displayedTitle();
}

QString RunningSessionModelView::timerText(const QDateTime& now) const
{
    if (const std::optional<QDateTime> date = timerDate())
        return clockTextBetween(now, *date);
    if (state() == State::pause)
        return model.clockString(); // the remainder at the pause, truncated toward zero
    // Reached in idle. The total belongs to the entry, so `now` has no effect here and the text
    // needs no tick.
    return convertSecondToHHMM(totalFocusSecondToday, true, false, true);
}

QUrl RunningSessionModelView::link()
{
    return QUrl(URLSchemeGenerator::ROOT_URL() + QStringLiteral("/main"));
}

QWidget* RunningSessionModelView::projectTagItem(const WidgetRenderContext& render) const
{
    auto* chip = new ProjectTagItem(ProjectTagItem::Props{false, model.project, DSCardForeground()});
    markForRendering(*chip, true, render);
    return chip;
}

QWidget* RunningSessionModelView::descriptionText(const WidgetRenderContext& render) const
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(projectTagItem(render), 0, Qt::AlignLeft);
    auto* title = new ui::Text(compactDescriptionText(), style(17, ui::FontWeight::bold, DSBlack()));
    title->setObjectName(QStringLiteral("title"));
    markForRendering(*title, false, render);
    column->addWidget(title, 0, Qt::AlignLeft);
    return block;
}

QWidget* RunningSessionModelView::timerTextBlock(const WidgetViewServices& services,
                                                 const WidgetRenderContext& render) const
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    const qreal timerSize = state() == State::idle ? 17 : 20;
    // The lambda keeps its own copy of the view, so the timer can go on asking for its text after
    // this object is gone.
    auto* timer = new LiveTimerText([view = *this](const QDateTime& now) { return view.timerText(now); },
                                    style(timerSize, ui::FontWeight::bold, DSBlack()), isTimerLive(),
                                    services.scheduler, services.clock);
    timer->setObjectName(QStringLiteral("timer"));
    markForRendering(*timer, false, render);
    column->addWidget(timer, 0, Qt::AlignLeft);
    // qtTrId reads a C string; the temporary UTF-8 bytes live until the whole expression ends, so
    // the pointer holds for the call.
    auto* caption = new ui::Text(qtTrId(descriptionLabel().toUtf8().constData()),
                                 style(11, ui::FontWeight::regular, DSGray()));
    caption->setObjectName(QStringLiteral("caption"));
    // Shown whole: the row never squeezes the caption.
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    markForRendering(*caption, false, render);
    column->addWidget(caption, 0, Qt::AlignLeft);
    block->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return block;
}

CircularIconButton* RunningSessionModelView::circularIconButton(const QString& imageName,
                                                                const WidgetIntent& intent,
                                                                const WidgetViewServices& services) const
{
    // The size follows the variant, not the `compact` flag of actionItems. systemView keeps the
    // two in step by passing isSmall() as that flag.
    const qreal radius = variant.isSmall() ? compactActionRadius : actionRadius;
    return new CircularIconButton(CircularIcon::Payload{imageName, model.project.color(), radius}, intent,
                                  services.appChannel);
}

QWidget* RunningSessionModelView::actionItems(bool compact, const WidgetViewServices& services,
                                              const WidgetRenderContext& render) const
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("actionRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(actionSpacing));
    QList<CircularIconButton*> buttons;
    const auto add = [&](const QString& image, const WidgetIntent& intent) {
        buttons.append(circularIconButton(image, intent, services));
    };
    const QString logOut = QStringLiteral("log-out");
    const QString play = QStringLiteral("play");
    // A medium widget in a session gets log-out then coffee, a small one coffee alone. A pause
    // offers one button at either size.
    switch (state()) {
    case State::session:
    case State::session_end:
        if (!compact)
            add(logOut, WidgetIntent::stopWorking());
        add(QStringLiteral("coffee"), WidgetIntent::takeABreak());
        break;
    case State::pause:
        add(play, WidgetIntent::togglePauseSession());
        break;
    case State::rest:
    case State::rest_end:
    case State::idle:
        // Idle shares the play button with the breaks but has no session to stop, so it never gets
        // log-out.
        if (state() != State::idle && !compact)
            add(logOut, WidgetIntent::stopWorking());
        add(play, WidgetIntent::startRecentSession());
        break;
    }
    // Collected first and placed here, so each button gets the accent mark and the same alignment,
    // in the order it was added.
    for (CircularIconButton* button : buttons) {
        markForRendering(*button, true, render);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return row;
}

QWidget* RunningSessionModelView::abandonButton(bool, const WidgetViewServices& services,
                                                const WidgetRenderContext& render) const
{
    // The holder is returned even in idle, when it stays empty, so a caller can place the result
    // without a check.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("abandonSlot"));
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    if (state() != State::idle) {
        // The desktop's own grey, not the design system's.
        static const ui::NamedColor systemGray{QColor(142, 142, 147), QColor(152, 152, 157)};
        auto* button =
            new CircularIconButton(CircularIcon::Payload{QStringLiteral("x"), systemGray, abandonRadius},
                                   WidgetIntent::abandonSession(), services.appChannel);
        markForRendering(*button, true, render);
        layout->addWidget(button);
    }
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return holder;
}

std::unique_ptr<RunningSessionWidget>
RunningSessionModelView::systemView(const WidgetViewServices& services,
                                    const WidgetRenderContext& render) const
{
    auto root = std::make_unique<RunningSessionWidget>(render, DSWhite(), services.appChannel, link());
    auto* content = new QVBoxLayout(root.get());
    content->setContentsMargins(int(padding), int(padding), int(padding), int(padding));

    // This row has no parent yet; addLayout below gives it one and moves the widgets placed in it
    // under the root.
    auto* top = new QHBoxLayout;
    top->addWidget(descriptionText(render), 0, Qt::AlignTop);
    top->addStretch(1);
    if (!variant.isSmall()) // always asked for in its compact size
        top->addWidget(abandonButton(true, services, render), 0, Qt::AlignTop);
    content->addLayout(top);

    // Takes up the spare height, so the title block sits at the top edge and the timer and buttons
    // at the bottom.
    content->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addWidget(timerTextBlock(services, render), 0, Qt::AlignBottom);
    // The stretch can shrink to nothing; this fixed gap still keeps the timer text off the
    // buttons.
    bottom->addSpacing(int(minimumTimerSpacing));
    bottom->addStretch(1);
    bottom->addWidget(actionItems(variant.isSmall(), services, render), 0, Qt::AlignBottom);
    content->addLayout(bottom);
    return root;
}

} // namespace kairu
