#pragma once

#include "app/growth/SurveyModel.h"
#include "platform/time/Scheduler.h"
#include "platform/time/SteadyClock.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace kairu {

class AnalyticsIconButton;
class AuthManager;
class ProgressBar;
class ViewContext;

namespace ui {
class TransitionSlot;
} // namespace ui

// The first-run survey: the slides under a header of progress and back, the page for a custom profession and
// the account pages, one at a time with the onboarding's opacity-and-blur change. Its state is the model's;
// the view builds each slide and page when the model moves to it.
class SurveyView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerBarHeight = 4;
    static constexpr int headerSidePadding = 16;
    static constexpr int headerRowVerticalPadding = 8;

    // The context and the sign-in state outlive the survey; `onEndAction` leaves the onboarding.
    SurveyView(const ViewContext& context, const AuthManager& loginStatusProvider,
               std::function<void()> onEndAction, QDateTime lastNextSlidePressed, QWidget* parent = nullptr);
    ~SurveyView() override;

    SurveyModel& model() const { return *m_model; }
    // The page shown (slides, custom profession, account) and, on the slides page, the slide's widget.
    ui::TransitionSlot* pageSlot() const { return m_pageSlot; }
    QWidget* slideWidget() const;
    // The header over the slides; null while another page shows.
    QWidget* header() const { return m_header; }
    ProgressBar* progressBar() const { return m_progress; }
    AnalyticsIconButton* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPage();
    void showSlide();
    std::unique_ptr<QWidget> buildSlidesPage();
    std::unique_ptr<QWidget> buildSlide(SurveyModel::Slide slide);
    std::unique_ptr<QWidget> buildCustomProfessionPage();
    std::unique_ptr<QWidget> buildAccountPage(const std::function<void()>& onSuccess);
    // The welcome's first change would otherwise build, lay out, shape and draw the next slide and the
    // header for the first time in one frame: they are made and drawn off screen while the welcome shows,
    // each in an idle turn of its own.
    void prepareAfterWelcome();
    void prepareHeader();
    // The first question, whose tiles would otherwise be laid out and drawn for the first time in the click
    // that leaves the prompt.
    void prepareFirstQuestion();
    // `slide` built, hidden in the slide slot at its size, in place of one made for it before.
    QWidget& prepareSlide(SurveyModel::Slide slide);
    // The slide made ahead for `slide`, or none; those made for it or for slides before it go.
    std::unique_ptr<QWidget> takePrepared(SurveyModel::Slide slide);

    const ViewContext& m_context;
    const AuthManager& m_loginStatusProvider;
    // The model's throttle measures on the app's clock, forward only, so a clock set back holds nothing.
    ForwardSteadyClock m_steadyClock;
    SurveyModel* m_model;
    // The expectation's preset, queued to run after the tap.
    Cancellable m_preset;
    ui::TransitionSlot* m_pageSlot;
    ui::TransitionSlot* m_slideSlot = nullptr;
    QWidget* m_header = nullptr;
    ProgressBar* m_progress = nullptr;
    AnalyticsIconButton* m_back = nullptr;
    // Set when a slides page is built: its first paint starts the preparation.
    bool m_prepareOnPaint = false;
    Cancellable m_prepare;
    // Hidden in the slide slot until their slides are shown.
    struct Prepared
    {
        SurveyModel::Slide slide;
        QPointer<QWidget> widget;
    };
    std::vector<Prepared> m_prepared;
};

} // namespace kairu
