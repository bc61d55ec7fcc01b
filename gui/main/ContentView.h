#pragma once

#include "app/design/AlertRender.h"
#include "app/main/RootRouting.h"
#include "platform/time/Scheduler.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace kairu {

class ActivityMenu;
class AlertPresenter;
class MainWindowObserver;
class PageArea;
class ReflectionViewModel;
class RootBackdrop;
class SheetPresenter;
class ToastView;
class ViewContext;

namespace ui {
template <typename T> class Animated;
class TransitionSlot;
} // namespace ui

// The shared models of the main window that the root view hands its screens, and what its alert needs.
struct RootModels
{
    MainWindowObserver& mainWindowObserver;
    ActivityMenu& activityMenu;
    ReflectionViewModel& reflectionViewModel;
    AlertServices alerts;
};

// The main window's root view. From the session state, the destination, the todo feature flag, the window's
// form and its width it decides what fills the window: the floating mini player, or the layers of the full
// window back to front (backdrop, the column of sidebar, page, toast, mini-player strip and tab bar, the
// expanded timer, the reflection, the breathing screen, the onboarding pages, the sync indicator), and it
// presents every sheet, alert, modal and pop-up the app state asks for. Its decisions are taken again once
// per event-loop turn after any change it follows, always left to right.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    // The context and the models outlive the view.
    ContentView(const ViewContext& context, RootModels models, QWidget* parent = nullptr);
    ~ContentView() override;

    const ViewContext& context() const { return m_context; }

    // Takes the decisions again at the next turn: for changes the view does not follow itself, such as the
    // window's form.
    void invalidate();

    // What is on screen, for tests and benchmarks.
    RootBody body() const { return m_body; }
    bool isDoublePane() const { return m_isDoublePane; }
    QWidget* miniPlayer() const { return m_floatingMiniPlayer; }
    QWidget* layersView() const { return m_layers; }
    QWidget* mainColumn() const { return m_mainColumn; }
    QWidget* sidebar() const;
    QWidget* tabBar() const { return m_tabBar; }
    QWidget* miniPlayerStrip() const;
    QWidget* page() const;
    QWidget* mainPage() const;
    QWidget* layer(RootLayer layer) const;
    ToastView* toast() const { return m_toast; }
    QWidget* syncIndicator() const { return m_syncIndicator; }
    SheetPresenter* sheets() const { return m_sheets; }
    AlertPresenter* alerts() const { return m_alerts; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    void syncBody();
    void syncLayers();
    void syncMainColumn(SessionState state, bool isTodoEnabled);
    void syncOverlays(SessionState state, bool isTodoEnabled);
    void placeLayers();
    void pageAreaShown();
    void attachPresentations();
    void widthChanged();
    QWidget* buildMainPage(bool isDoublePane);
    QWidget* buildTimerScreen(MainPageScreen screen, bool isDoublePane, QWidget* parent);
    QWidget* buildPage(DestinationPage page, bool isDoublePane);
    QWidget* buildBreathing();
    QWidget* buildOnboardingPage(SessionState state);
    QWidget* buildTutorialTip(TutorialItemKey key);
    void notificationPageNext();
    void endOnboarding();

    const ViewContext& m_context;
    RootModels m_models;
    RootBody m_body = RootBody::layers;
    bool m_isDoublePane = false;
    bool m_pageAreaPresent = false;
    double m_lastWidth = -1;

    QWidget* m_floatingMiniPlayer = nullptr;
    QWidget* m_layers = nullptr;
    RootBackdrop* m_backdrop = nullptr;
    QWidget* m_mainColumn = nullptr;
    ui::TransitionSlot* m_sidebar = nullptr;
    PageArea* m_pageArea = nullptr;
    ui::TransitionSlot* m_page = nullptr;
    ToastView* m_toast = nullptr;
    ui::TransitionSlot* m_strip = nullptr;
    QWidget* m_tabBar = nullptr;
    ui::TransitionSlot* m_expandedTimer = nullptr;
    ui::TransitionSlot* m_reflection = nullptr;
    ui::TransitionSlot* m_breathing = nullptr;
    QWidget* m_survey = nullptr;
    ui::TransitionSlot* m_surveySlot = nullptr;
    ToastView* m_surveyToast = nullptr;
    ui::TransitionSlot* m_onboardingPages = nullptr;
    QWidget* m_syncIndicator = nullptr;
    // The main column fades out under the screens that cover it.
    std::unique_ptr<ui::Animated<double>> m_columnOpacity;
    SheetPresenter* m_sheets = nullptr;
    AlertPresenter* m_alerts = nullptr;
    // The download pop-up's checks: each runs even when the page area is gone by then.
    std::vector<Cancellable> m_downloadChecks;
};

} // namespace kairu
