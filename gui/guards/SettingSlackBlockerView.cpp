/*
 * Shows one of four contents, offline, sign-in, loading or teams, chosen from the network, the
 * login and the view model, and draws it anew whenever one of these reports a change. Clicks go to
 * the model or the services and change no content directly; the result comes back as a change of
 * state and leads to rebuild(). The header's show and hide events drive the model's life: showing
 * loads, hiding ends the model, and the next showing makes a new one.
 */
#include "gui/guards/SettingSlackBlockerView.h"

#include "app/account/AuthMachineService.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/settings/appstate/AppState.h"
#include "app/sync/Reachable.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingTitle.h"
#include "gui/preferences/SettingToggle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace kairu {

namespace {

using EventName = UsageInstrumentation::EventName;

// Gives the widget a vertical layout without margins, so nested stacks add no indent of their own.
// The widget owns the layout.
QVBoxLayout* stack(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// Orders the teams by name in composed form and by code point, leaving the names themselves as
// they are. An "é" written as one character or as "e" plus an accent gives the same key. Teams
// with equal keys keep their incoming order, as the sort is stable. Case counts: "Zoo" (U+005A)
// comes before "apple" (U+0061).
QList<SlackSchema> SettingSlackBlockerView::sortedTeams(const QList<SlackSchema>& teams)
{
    QList<std::pair<QString, SlackSchema>> keyed;
    keyed.reserve(teams.size());
    for (const SlackSchema& team : teams)
        keyed.append({team.teamName.normalized(QString::NormalizationForm_C), team});
    // QString compares UTF-16 units, which for composed text orders as code points do outside the surrogate
    // range; the Unicode ordering compares code points.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // For example U+FF21 sorts before U+1F600 here. As UTF-16 the second starts with 0xD83D,
        // which is below 0xFF21, and the order would be reversed.
        return QStringView(a.first).toUcs4() < QStringView(b.first).toUcs4();
    });
    QList<SlackSchema> sorted;
    sorted.reserve(keyed.size());
    // Each team is moved out of the keyed list, which isn't used again.
    for (auto& [name, team] : keyed)
        sorted.append(std::move(team));
    return sorted;
}

// Members are initialised in the order of their declaration, so the services and the factory must
// be declared before the model and the widgets that use them. The refresh button looks up
// m_viewModel when it is clicked, and so reaches the current model even after a replacement.
SettingSlackBlockerView::SettingSlackBlockerView(Services services, MakeViewModel makeViewModel,
                                                 QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_makeViewModel(std::move(makeViewModel)),
      m_viewModel(m_makeViewModel()),
      m_header(new SettingTitle(DisplayText(QStringLiteral("$slack_will_be_muted_on_session")),
                                DisplayText(QStringLiteral("$slack_unmute_on_stop_working")))),
      m_contentHost(new QWidget),
      m_refresh(new SettingButton(m_services.animator, m_services.appTheme,
                                  DisplayText(QStringLiteral("$refresh_data")),
                                  SettingButton::Variant::Secondary, false, [this] { m_viewModel->load(); }))
{
    setObjectName(QStringLiteral("SettingSlackBlockerView"));
    auto* column = stack(this, SettingPageColumn::spacing);
    // Groups keep their own height however tall the page is.
    column->setAlignment(Qt::AlignTop);
    column->addWidget(m_header);
    stack(m_contentHost, SettingPageColumn::spacing);
    column->addWidget(m_contentHost);
    // Kept outside m_contentHost, so the button survives each rebuild and can be clicked whatever
    // content is shown.
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_refresh}));
    // The header is never replaced by rebuild(), so its show and hide events can stand for those
    // of the page.
    m_header->installEventFilter(this);

    // Connected once here and not in attachViewModel(), which runs again for each new model and
    // would add a further connection every time.
    connect(&m_services.authMachineService, &StateMachineServiceBase::stateChanged, this,
            [this] { rebuild(); });
    // Comes last because it draws the first content into the host laid out above. It doesn't load;
    // that waits until the header is shown.
    attachViewModel();
}

SettingSlackBlockerView::~SettingSlackBlockerView()
{
    // Disconnected first, so that a state change sent from onDisappear() can't call rebuild() on a
    // page being destroyed. After a hide this is the second onDisappear() for the same model,
    // which must allow for that.
    if (m_viewModel) {
        disconnect(m_viewModel.get(), nullptr, this, nullptr);
        m_viewModel->onDisappear();
    }
}

void SettingSlackBlockerView::attachViewModel()
{
    connect(m_viewModel.get(), &SettingSlackBlockerViewModel::viewStateChanged, this, [this] { rebuild(); });
    // Read while drawing; the model itself loads again when the network comes back.
    connect(&m_viewModel->reachable(), &Reachable::onlineStatusChanged, this, [this] { rebuild(); });
    // A new model starts with its own state, so what the previous one showed is replaced at once.
    rebuild();
}

bool SettingSlackBlockerView::eventFilter(QObject* watched, QEvent* event)
{
    // The first show finds the flag unset and just loads the model made by the constructor. After
    // a hide the flag is set: the next show clears it, makes and attaches a new model, then loads.
    if (watched == m_header && event->type() == QEvent::Show) {
        if (std::exchange(m_viewModelDropped, false)) {
            disconnect(m_viewModel.get(), nullptr, this, nullptr);
            // The Reachable can outlive the model, so its connection has to be cut by hand, or
            // each reopening would add another rebuild for one change. This must happen before the
            // assignment below, while the old model can still be asked for it.
            disconnect(&m_viewModel->reachable(), nullptr, this, nullptr);
            m_viewModel = m_makeViewModel();
            attachViewModel();
        }
        m_viewModel->load();
    } else if (watched == m_header && event->type() == QEvent::Hide && !m_viewModelDropped) {
        // The model is ended but kept, because a login change while the page is hidden still calls
        // rebuild(), which reads m_viewModel. The flag keeps a second hide from ending it twice.
        m_viewModel->onDisappear();
        m_viewModelDropped = true;
    }
    // The events are only observed, so the header still gets them.
    return QWidget::eventFilter(watched, event);
}

// The first match wins, so the order matters: someone both offline and logged out is told about
// the connection, not asked to sign in. Loading is shown only to someone online and logged in.
SettingSlackBlockerView::Content SettingSlackBlockerView::currentContent() const
{
    if (m_viewModel->reachable().onlineStatus() == u"offline")
        return Content::offline;
    if (m_services.authMachineService.state().currentCase() != AuthState::loggedIn)
        return Content::signIn;
    if (m_viewModel->viewState().isLoading)
        return Content::loading;
    return Content::teams;
}

QString SettingSlackBlockerView::registrationURL() const
{
    return m_services.baseAPIURL + QStringLiteral("/v1/slack/register-team?variant=apple");
}

void SettingSlackBlockerView::rebuild()
{
    // The refresh button lies outside the content replaced below, so its loading state has to be
    // set separately.
    m_refresh->setIsLoading(m_viewModel->viewState().isLoading);
    m_content = currentContent();
    // These point into the content about to be deleted. They are emptied first, and only the
    // branch taken below fills its own again, so the others stay empty or null.
    m_toggles.clear();
    m_removeButtons.clear();
    m_signIn = nullptr;
    m_register = nullptr;
    // The old content may hold the click that got here.
    if (m_shownContent) {
        // Hidden at once because the deletion comes later; both contents would otherwise be
        // visible until then.
        m_shownContent->hide();
        m_shownContent->deleteLater();
    }
    auto* content = new QWidget(m_contentHost);
    auto* layout = stack(content, SettingPageColumn::spacing);
    switch (m_content) {
    case Content::offline:
        layout->addWidget(new SettingAnyItem(
            m_services.animator, {.title = DisplayText(QStringLiteral("$slack_need_to_be_online"))}));
        break;
    case Content::signIn:
        m_signIn =
            new SettingButton(m_services.animator, m_services.appTheme, DisplayText(QStringLiteral("$login")),
                              SettingButton::Variant::Primary, false, [this] {
                                  m_services.appState.navigateToActiveMenu(MainMenuSelector::Account());
                              });
        layout->addWidget(
            new SettingGroup(std::nullopt, DisplayText(QStringLiteral("$slack_need_to_login")), {m_signIn}));
        break;
    case Content::loading: {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new ActivityIndicator(
            m_services.animator, {ActivityIndicatorSize::small, ActivityIndicatorColor::default_}));
        row->addStretch(1);
        layout->addLayout(row);
        break;
    }
    case Content::teams:
        // Without teams the list is left out, but the button to register one is still shown.
        if (!m_viewModel->viewState().data.isEmpty())
            layout->addWidget(buildTeams());
        m_register = new SettingButton(m_services.animator, m_services.appTheme,
                                       DisplayText(QStringLiteral("$register_new_team_workspace")),
                                       SettingButton::Variant::Primary, false, [this] {
                                           // Told before the address opens, so the callback is
                                           // already awaited when the browser can answer. This
                                           // hook may be left empty, while openURL must be set.
                                           if (m_services.registrationOpened)
                                               m_services.registrationOpened();
                                           m_services.openURL(registrationURL());
                                       });
        layout->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_register}));
        break;
    }
    m_contentHost->layout()->addWidget(content);
    m_shownContent = content;
}

// Adds to m_toggles and m_removeButtons in the same order, so one index means the same team in
// both. rebuild() has to clear them first. The closures copy what they need of the team, since the
// sorted list is gone after the loop.
QWidget* SettingSlackBlockerView::buildTeams()
{
    auto* list = new QWidget;
    auto* groups = stack(list, SettingPageColumn::spacing);
    const bool isLoading = m_viewModel->viewState().isLoading;
    for (const SlackSchema& team : sortedTeams(m_viewModel->viewState().data)) {
        // The name as the server sent it: never looked up as a key.
        auto* toggle = new SettingToggle(m_services.animator, m_services.appTheme,
                                         DisplayText::verbatim(team.teamName), std::nullopt,
                                         {[enabled = team.isEnabled] { return enabled; },
                                          [this, teamId = team.teamId](const bool& enabled) {
                                              // The getter above keeps the value of this drawing.
                                              // A changed one reaches the page only with the
                                              // rebuild that follows the model's new state.
                                              m_viewModel->updateSlack(UpdateSlackArguments{teamId, enabled});
                                          }});
        // This local variable hides the member function of the same name, which is why the closure
        // calls it through `this->`.
        auto* remove = new SettingButton(
            m_services.animator, m_services.appTheme, DisplayText(QStringLiteral("$remove")),
            SettingButton::Variant::Secondary, isLoading, [this, team] { this->remove(team); });
        m_toggles << toggle;
        m_removeButtons << remove;
        groups->addWidget(new SettingGroup(std::nullopt, std::nullopt, {toggle, remove}));
    }
    // The page's own frame scrolls; the list keeps its whole height within it.
    return list;
}

void SettingSlackBlockerView::remove(const SlackSchema& team)
{
    // Recorded before the question, so a cancelled removal counts too.
    m_services.instr.track(EventName::SetSlackBlocker, QVariantMap{{QStringLiteral("enabled"), false}});
    // The alert can outlive the page, so the action holds a guarded pointer and does nothing once
    // the page is gone. The id is copied because the team belongs to the clicked button, which a
    // rebuild may delete while the question is open. The model is looked up on confirmation, so a
    // newer one is used if it was replaced meanwhile.
    m_services.appState.displayAlert(AlertType::genericDestructiveErrorWithAction(
        DisplayText(LocalizedKey{QStringLiteral("$are_you_sure_remove_team %@?"), {team.teamName}}),
        std::nullopt, [page = QPointer(this), teamId = team.teamId] {
            if (page)
                page->m_viewModel->deleteSlack(teamId);
        }));
}

} // namespace kairu
