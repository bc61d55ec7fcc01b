/*
 * Shows one account screen at a time and swaps it when the view model's state asks for another.
 * The view model's signals schedule sync, which maps the state to a content kind: a new kind goes
 * to the transition slot with its build, insert and remove callbacks, while an unchanged kind is
 * updated in place through m_refreshContent. Controls write back to the view model through
 * lambdas, and its signals lead to sync again. Those lambdas hold plain references to the view
 * model, so the content has to be gone before it is destroyed.
 */
#include "gui/account/LoginViewContainer.h"

#include "app/account/AuthMachineService.h"
#include "app/account/KairuNewsletterAPIRepository.h"
#include "app/account/NewsletterMachineService.h"
#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/account/LoggedInOrExpiredView.h"
#include "gui/account/LoggedInView.h"
#include "gui/account/NeedPasswordView.h"
#include "gui/design/PulsingDotsView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace kairu {

namespace {

QVBoxLayout* loginStack(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

LoginViewContainer::LoginViewContainer(const ViewContext& context, LoginViewModel::ViewVariant variant,
                                       QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("LoginViewContainer"));
    const ViewServices& services = context.services();
    // Built in order of dependence: the repository goes into the machine service, and that into
    // the view model. The members are declared in the same order, so they are destroyed in
    // reverse, the view model first.
    m_newsletterRepository = std::make_unique<KairuNewsletterAPIRepository>(services.kairuNetworkManager);
    m_newsletterMachineService = std::make_unique<NewsletterMachineService>(*m_newsletterRepository);
    m_viewModel = std::make_unique<LoginViewModel>(
        std::move(variant), services.authMachineService, *m_newsletterMachineService, services.appState,
        services.eventControllerRepository, services.accountSettingManager, services.instr);

    // A screen taller than the window scrolls.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Needs no parent here, since setWidget hands it to the scroll area. The scroll area's
    // widgetResizable stays at Qt's default of false, so the canvas keeps the size that
    // layoutColumn gives it.
    m_canvas = new QWidget;
    m_scroll->setWidget(m_canvas);
    // Set after: the scroll area turns a new page's fill on, which would hide the screen's background.
    m_canvas->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    auto* outer = loginStack(this, 0);
    outer->addWidget(m_scroll);
    m_column = new QWidget(m_canvas);
    m_column->setObjectName(QStringLiteral("loginColumn"));
    m_slot = new ui::TransitionSlot(context.animator(), m_column);
    loginStack(m_column, 0)->addWidget(m_slot);

    LoginViewModel& vm = *m_viewModel;
    // Whatever changed, the answer is the same: a sync that reads the view model afresh. The loop
    // compiles because these signals share one member-pointer type; a signal with other parameters
    // needs its own connect.
    for (auto signal : {&LoginViewModel::viewStateChanged, &LoginViewModel::newsletterViewStateChanged,
                        &LoginViewModel::emailChanged, &LoginViewModel::passwordChanged,
                        &LoginViewModel::showDeleteAccountPromptChanged,
                        &LoginViewModel::deletePromptFieldChanged, &LoginViewModel::professionChanged,
                        &LoginViewModel::ageGroupChanged, &LoginViewModel::accountSettingManagerChanged})
        connect(&vm, signal, this, [this] { ui::scheduleSync(this); });
    ui::onSync(this, [this] { sync(); });
    // Called directly, so that the first content exists before the constructor returns. The user
    // check comes after this and after the connects, so a change it causes arrives through the
    // signals.
    sync();
    // The screen is built as it comes on screen: the stored user is checked again, if signed in.
    vm.invalidateUser();
}

// Qt deletes child widgets in the QWidget destructor, which runs after this class's unique_ptr
// members are gone. The removal callbacks and bindings refer to the view model, so the content is
// taken down by hand here.
LoginViewContainer::~LoginViewContainer()
{
    // The content goes first, running its removal while the view model it calls still exists.
    m_refreshContent = {};
    m_slot->hide();
    m_slot->clear();
    // The canvas, column and slot go with it as its descendants. The exchange nulls m_scroll
    // before the deletion starts, so an event filtered meanwhile fails the first test in
    // eventFilter and m_slot is not touched.
    delete std::exchange(m_scroll, nullptr);
    m_viewModel->onDisappear();
}

QWidget* LoginViewContainer::contentWidget() const
{
    return m_slot->currentWidget();
}

// A viewport resize changes the room available; a layout request from the content means its own
// size needs changed, as when the password field appears. Comparing with the current widget
// ignores earlier contents, whose filter is not removed. The event is passed on, not consumed.
bool LoginViewContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && ((watched == m_scroll->viewport() && event->type() == QEvent::Resize) ||
                     (watched == m_slot->currentWidget() && event->type() == QEvent::LayoutRequest)))
        layoutColumn();
    return QWidget::eventFilter(watched, event);
}

// The column is as tall as its geometry or its content, whichever is more. With a column at top 20
// and height 560, content needing 900 gives a canvas 920 high; content needing 300 leaves the
// column at 560 and the canvas at 580.
void LoginViewContainer::layoutColumn()
{
    const QSize viewport = m_scroll->viewport()->size();
    const LoginColumnGeometry geometry = loginColumnGeometry(QSizeF(viewport));
    const QRect column = geometry.content.toAlignedRect();
    int needed = 0;
    if (QWidget* content = m_slot->currentWidget()) {
        // Wrapped text grows taller as the column narrows, so the height is asked for at the
        // actual column width where the content supports it. The minimum hint below is a floor
        // under either answer.
        needed = content->hasHeightForWidth() ? content->heightForWidth(column.width())
                                              : content->sizeHint().height();
        needed = std::max(needed, content->minimumSizeHint().height());
    }
    const int height = std::max(column.height(), needed);
    m_canvas->resize(viewport.width(), column.top() + height);
    m_column->setGeometry(column.x(), column.top(), column.width(), height);
}

void LoginViewContainer::paintEvent(QPaintEvent*)
{
    // The onboarding's own background shows through.
    if (m_viewModel->variant().kind == LoginViewModel::ViewVariant::Kind::onboarding)
        return;
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

// Rebuilds only when the kind of content changes. A state change within one kind, such as a
// request starting on the form, keeps the widgets and with them the focus and caret.
void LoginViewContainer::sync()
{
    const bool onboarding = m_viewModel->variant().kind == LoginViewModel::ViewVariant::Kind::onboarding;
    const LoginContent content = loginContent(m_viewModel->viewState(), onboarding);
    // m_content starts out as form, so on the first run the comparison alone would see no change
    // for a form and nothing would be built. The missing widget forces that first build.
    if (!m_slot->currentWidget() || content != m_content) {
        m_content = content;
        // Cleared before setContent because building may fill it again: needPasswordView and
        // accountPage set it. Cleared afterwards, the new content would lose its refresh; not
        // cleared, a content without one would inherit its predecessor's.
        m_refreshContent = {};
        m_slot->setContent({.key = loginContentKey(content),
                            .build = [this, content] { return buildContent(content); },
                            .onInsert = onInsert(content),
                            .onRemove = onRemove(content)});
        m_slot->currentWidget()->installEventFilter(this);
        layoutColumn();
    } else if (m_refreshContent) {
        m_refreshContent();
    }
}

std::function<void()> LoginViewContainer::onInsert(LoginContent content)
{
    LoginViewModel& vm = *m_viewModel;
    switch (content) {
    case LoginContent::headerAndPage:
        return [&vm] { vm.fetchNewsletters(); };
    case LoginContent::onboardingEnd:
        // Held by value: the end comes even when this screen has gone by then.
        return [&scheduler = m_context.scheduler(), end = vm.variant().onEndOnboarding] {
            scheduleEndOfOnboarding(scheduler, end);
        };
    default:
        break;
    }
    return {};
}

// The callback refers to the view model, which is why the destructor clears the slot while the
// view model still exists. An empty function means that leaving this content resets nothing.
std::function<void()> LoginViewContainer::onRemove(LoginContent content)
{
    if (!loginContentResetsForm(content))
        return {};
    LoginViewModel& vm = *m_viewModel;
    return [&vm] { vm.resetData(); };
}

// The optional parts of the state are dereferenced unchecked. This relies on loginContent having
// chosen the kind from a state that holds them, so a new kind must keep rule and case in step.
std::unique_ptr<QWidget> LoginViewContainer::buildContent(LoginContent content)
{
    LoginViewModel& vm = *m_viewModel;
    // A copy, so the parts read below stay put even if setEmail changes the view model's state
    // halfway through the build.
    const LoginViewState state = vm.viewState();
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(loginContentKey(content));
    QWidget* parent = widget.get();
    switch (content) {
    case LoginContent::form: {
        auto* stack = loginStack(parent, contentSpacing);
        stack->addWidget(needPasswordView(*state.needPassword, parent));
        // The column is at least as tall as its geometry asks; the stretch takes the spare height
        // and keeps the form at the top.
        stack->addStretch(1);
        break;
    }
    case LoginContent::formAndHeader: {
        // The expired account's address fills the form from the start; the form keeps it locked.
        vm.setEmail(state.loggedInOrExpired->user.email);
        auto* stack = loginStack(parent, contentSpacing);
        stack->addWidget(needPasswordView(*state.needPassword, parent));
        stack->addWidget(accountHeader(*state.loggedInOrExpired, parent));
        stack->addStretch(1);
        break;
    }
    case LoginContent::headerAndPage: {
        auto* stack = loginStack(parent, contentSpacing);
        stack->addWidget(accountHeader(*state.loggedInOrExpired, parent));
        stack->addWidget(accountPage(*state.loggedIn, parent));
        stack->addStretch(1);
        break;
    }
    case LoginContent::chooseSyncStrategy: {
        auto* stack = loginStack(parent, contentSpacing);
        auto* button = new QPushButton(immediateSuccessSyncLabel, parent);
        button->setObjectName(QStringLiteral("immediateSuccessSync"));
        AuthMachineService& auth = m_context.services().authMachineService;
        // Capturing the reference by reference binds to the service itself, not to the local name,
        // so the handler can run after this method returns. With parent as context, the connection
        // ends with the content.
        connect(button, &QPushButton::clicked, parent, [&auth] {
            auth.send(AuthMachineCommand::loggedInTransition(
                LoggedInTransitionCommand::of(LoggedInTransitionCommand::Kind::TEMPORARY_IMMEDIATE_SUCCESS)));
        });
        stack->addWidget(button, 0, Qt::AlignHCenter);
        stack->addStretch(1);
        break;
    }
    case LoginContent::onboardingForm: {
        auto* stack = loginStack(parent, contentSpacing);
        stack->addWidget(needPasswordView(*state.needPassword, parent));
        // Placed between the form and the button, the stretch pushes Back to the bottom of the
        // column.
        stack->addStretch(1);
        auto* back = new SecondaryButton(
            m_context.animator(), m_context.services().appTheme,
            {.text = QStringLiteral("Back"), .action = vm.variant().backToOnboardingView, .extended = true},
            parent);
        back->setObjectName(QStringLiteral("backButton"));
        stack->addWidget(back, 0, Qt::AlignHCenter);
        stack->addSpacing(24);
        break;
    }
    case LoginContent::onboardingEnd: {
        auto* stack = loginStack(parent, onboardingEndSpacing);
        // One stretch above and two below split the spare height 1:2, so 300 spare points put 100
        // above the icon and 200 below the dots, which seats the group above the middle.
        stack->addStretch(1);
        stack->addWidget(new AppIconView(onboardingIconSide, parent), 0, Qt::AlignHCenter);
        stack->addWidget(new PulsingDotsView(m_context.animator(), onboardingDotsRadius, parent), 0,
                         Qt::AlignHCenter);
        stack->addStretch(1);
        stack->addStretch(1);
        break;
    }
    }
    return widget;
}

QWidget* LoginViewContainer::needPasswordView(const NeedPasswordViewState& state, QWidget* parent)
{
    LoginViewModel& vm = *m_viewModel;
    auto* view = new NeedPasswordView(
        m_context.animator(), m_context.services().appTheme,
        {.state = state,
         .email = {[&vm] { return vm.email(); }, [&vm](const QString& text) { vm.setEmail(text); }},
         .password = {[&vm] { return vm.password(); }, [&vm](const QString& text) { vm.setPassword(text); }},
         .onRequestOTP = [&vm] { vm.requestOTP(); },
         .onLoginWithOTP = [&vm] { vm.requestLogin(); }},
        parent);
    // m_refreshContent can outlive the view, which the slot deletes, so it holds a guarded
    // pointer. The optional is tested as well, because the state may no longer carry a form when
    // the refresh runs.
    QPointer<NeedPasswordView> guard(view);
    m_refreshContent = [this, guard] {
        if (guard && m_viewModel->viewState().needPassword)
            guard->apply(*m_viewModel->viewState().needPassword);
    };
    return view;
}

// Leaves m_refreshContent alone, so next to the expired form the refresh set by needPasswordView
// stays in force.
QWidget* LoginViewContainer::accountHeader(const LoggedInOrExpiredViewState& state, QWidget* parent)
{
    LoginViewModel& vm = *m_viewModel;
    return new LoggedInOrExpiredView(
        m_context.animator(), m_context.services().appTheme, state, [&vm] { vm.onLogoutButtonTapped(); },
        m_context.services().eventController.actorId(), parent);
}

QWidget* LoginViewContainer::accountPage(const LoggedInViewState& state, QWidget* parent)
{
    LoginViewModel& vm = *m_viewModel;
    // Serves both the first build and each refresh, so the two read the same values. The
    // initialiser is positional and ends in three bools: reordering the fields of State would
    // still compile but mix them up.
    const auto pageState = [&vm] {
        const NewsletterViewState& newsletters = vm.newsletterViewState();
        return LoggedInView::State{newsletters.data, newsletters.isLoading, vm.showDeleteAccountPrompt(),
                                   vm.deleteAccountButtonEnabled()};
    };
    auto* page = new LoggedInView(
        m_context.animator(), m_context.services().appTheme,
        {.state = state,
         .deletePromptField = {[&vm] { return vm.deletePromptField(); },
                               [&vm](const QString& text) { vm.setDeletePromptField(text); }},
         .onDeleteButtonAccountTapped = [&vm] { vm.onDeleteAccountButtonTapped(); },
         .onToggleNewsletter = [&vm](const QString& token,
                                     bool subscribe) { vm.handleToggleNewsletter(token, subscribe); },
         .professionBinding = {[&vm] { return vm.profession(); },
                               [&vm](const QString& text) { vm.setProfession(text); }},
         .ageGroupBinding = {[&vm] { return vm.ageGroup(); },
                             [&vm](const QString& text) { vm.setAgeGroup(text); }},
         .professionChoices = vm.professionChoices(),
         .ageGroupChoices = vm.ageGroupChoices()},
        pageState(), parent);
    QPointer<LoggedInView> guard(page);
    m_refreshContent = [guard, pageState] {
        if (guard)
            guard->apply(pageState());
    };
    // While the page is shown, every new account state asks for the newsletters again; a state written
    // again unchanged does not.
    AuthMachineService& auth = m_context.services().authMachineService;
    // The page is the connection's context, so following stops when the page is deleted. The last
    // state starts as the current one, leaving the first fetch to onInsert. It sits behind a
    // shared_ptr because the lambda is not mutable and its captures are const. States A, A, B
    // after an initial A cause one fetch.
    connect(&auth, &StateMachineServiceBase::stateChanged, page,
            [&vm, &auth, last = std::make_shared<AuthMachine>(auth.state())] {
                if (auth.state() == *last)
                    return;
                *last = auth.state();
                vm.fetchNewsletters();
            });
    return page;
}

} // namespace kairu
