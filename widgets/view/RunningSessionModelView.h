#pragma once

#include "app/engine/RunningSessionModel.h"
#include "platform/widgetkit/WidgetRenderContext.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QWidget;

namespace kairu {

class AppChannel;
class CircularIconButton;
class Clock;
struct WidgetIntent;
class RunningSessionWidget;
class Scheduler;

// What the widget's views are made with in the widget process.
struct WidgetViewServices
{
    AppChannel& appChannel;
    Scheduler& scheduler;
    const Clock& clock;
};

// The running session drawn in the small and the medium widget, from one snapshot and today's total: the
// category chip and title, the timer or today's total with its caption, the link into the app, the padding
// and the background. Built once per entry and not changed after.
class RunningSessionModelView
{
public:
    struct Variant
    {
        enum class WidgetVariant { small, medium };
        WidgetVariant widget = WidgetVariant::medium;

        static Variant small() { return {WidgetVariant::small}; }
        static Variant medium() { return {WidgetVariant::medium}; }
        bool isSmall() const { return widget == WidgetVariant::small; }
        friend bool operator==(const Variant&, const Variant&) = default;
    };

    static constexpr qreal padding = 16;
    static constexpr qreal minimumTimerSpacing = 2;
    static constexpr qreal actionSpacing = 8;
    static constexpr qreal actionRadius = 48;
    static constexpr qreal compactActionRadius = 32;
    static constexpr qreal abandonRadius = 24;

    RunningSessionModelView(RunningSessionModel model, double totalFocusSecondToday, Variant variant);

    RunningSessionModel model;
    double totalFocusSecondToday;
    Variant variant;

    RunningSessionModel::State state() const { return model.state; }
    // The caption's localisation key.
    QString descriptionLabel() const;
    // The date the live timer counts to or from; none in idle and pause.
    std::optional<QDateTime> timerDate() const;
    // The title line as shown: a key's text, or the title verbatim ("—" when empty).
    QString compactDescriptionText() const;
    // The timer line as it reads at `now`.
    QString timerText(const QDateTime& now) const;
    // Whether the timer line changes by itself.
    bool isTimerLive() const { return timerDate().has_value(); }
    // The root URL, "/" and "main".
    static QUrl link();

    // The whole layout, sized for the variant's family and drawn in `render`'s mode.
    std::unique_ptr<RunningSessionWidget> systemView(const WidgetViewServices& services,
                                                     const WidgetRenderContext& render) const;

    // The parts of the layout, as `systemView` places them.
    QWidget* projectTagItem(const WidgetRenderContext& render) const;
    QWidget* descriptionText(const WidgetRenderContext& render) const;
    QWidget* timerTextBlock(const WidgetViewServices& services, const WidgetRenderContext& render) const;

    // A round button running `intent` in the app, in the icon colour (grey for a break) at the variant's
    // size.
    CircularIconButton* circularIconButton(const QString& imageName, const WidgetIntent& intent,
                                           const WidgetViewServices& services) const;
    // The row of action buttons for the state, spaced 8 apart; the log-out button only when not `compact`.
    QWidget* actionItems(bool compact, const WidgetViewServices& services,
                         const WidgetRenderContext& render) const;
    // The grey "x" that abandons the session, 24 across; empty while idle.
    QWidget* abandonButton(bool compact, const WidgetViewServices& services,
                           const WidgetRenderContext& render) const;
};

} // namespace kairu
