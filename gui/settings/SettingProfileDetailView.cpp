/*
 * Runs the sheet that edits one profile. A ProfileEditorModel holds the working profile, the
 * default settings and the alert being asked for; the menu picks which page edits them, and a
 * ConditionEditorModel serves the rule pages. Saving and closing are passed to the model, whose
 * signals come back to refreshChrome and followAlert. While the sheet is shown it also holds
 * AppState's dismiss guard, so an attempt to leave goes through the model first; hiding or
 * destroying the sheet gives the guard up.
 */
#include "gui/settings/SettingProfileDetailView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/types/ViewPopupType.h"
#include "app/preferences/ConditionEditorModel.h"
#include "app/preferences/ProfileEditorModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/design/AlertPresenter.h"
#include "gui/design/DSPicker.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/Tappable.h"
#include "gui/design/ToastView.h"
#include "gui/design/XButton.h"
#include "gui/preferences/ConditionNodeEditor.h"
#include "gui/preferences/LogicalConditionView.h"
#include "gui/preferences/SessionNotificationView.h"
#include "gui/preferences/SessionSettingView.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingPageScrolling.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"

#include <QMessageBox>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Gathers what the model needs to save or delete, afresh for each call, so the model is handed it
// only when it acts. The values are matched by position and must follow the order of Services.
ProfileEditorModel::Services editorServices(const ViewContext& context)
{
    const ViewServices& services = context.services();
    return {services.eventControllerRepository, services.appState, services.instr, services.toastQueue,
            services.popUpToastQueue};
}

} // namespace

// m_model must be declared before m_selectedMenu: members are initialised in declaration order,
// and the first menu is read from the model. The body then builds from the inside out, menu and
// page holder first, then the wrapper around them, and connects signals only when the widgets
// their handlers use exist.
SettingProfileDetailView::SettingProfileDetailView(const ViewContext& context,
                                                   const MainWindowObserver& mainWindowObserver,
                                                   const Profile& profile,
                                                   std::optional<SettingProfileDetailMenu> initialMenu,
                                                   QWidget* parent)
    : QWidget(parent), m_context(context),
      m_model(std::make_unique<ProfileEditorModel>(profile, initialMenu)),
      m_selectedMenu(m_model->firstPage())
{
    setObjectName(QStringLiteral("SettingProfileDetailView"));
    const ViewServices& services = context.services();
    AppState& appState = services.appState;
    // Given the working profile of m_model, the one whose changes refreshChrome follows.
    m_conditions = std::make_unique<ConditionEditorModel>(m_model->workingProfile(), appState,
                                                          services.projectService);

    // The menu heads the scrolling page; the page under it is swapped as the menu changes.
    m_menu = new DSPicker(DSPickerParams<SettingProfileDetailMenu>{
        .title = QString(),
        .selection = {[this] { return m_selectedMenu; },
                      [this](const SettingProfileDetailMenu& menu) { selectMenu(menu); }},
        .choices = m_model->menus(),
        .itemFormatter = [](const SettingProfileDetailMenu& menu) { return description(menu); },
        .variant = PickerStyle::Segmented});
    // A lasting holder between the scrolling frame and the page, so that changing the menu
    // replaces only the holder's child and leaves the frame and the menu alone.
    m_pageHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_pageHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    auto* scrolling =
        new SettingPageScrolling(appState, mainWindowObserver, m_menu, nullptr, {m_pageHolder});
    // The menu keeps its own height; the page takes the rest of the sheet.
    scrolling->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scrolling->headerPart()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Made before the wrapper, which takes it as a parameter. It is null for the default profile,
    // and the wrapper then gets no secondary button.
    m_delete = buildDeleteButton();
    const ChromeEnvironment chrome{context.animator(), services.appTheme, appState};
    m_wrapper = new FormSheetNavigationWrapper(
        chrome,
        {.topBarVariant = BarNavigationWrapperVariant::flexible,
         .bottomBarVariant = BarNavigationWrapperVariant::flexible,
         .pageTitle = QString(),
         .primaryButton =
             PrimaryButtonVariant::button(QStringLiteral("$save"), [this] { handleSubmit(); }, true),
         .secondaryButton = m_delete ? std::optional(SecondaryButtonVariant::content(m_delete)) : std::nullopt,
         .closeButton = {.disabled = false, .action = [this] { handleClose(); }},
         .background = nullptr,
         .content = scrolling},
        this);
    // Fills the sheet with the palette's window colour, so that what lies beneath does not show
    // through.
    m_wrapper->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wrapper);

    // Ctrl+Return saves from anywhere in the sheet; without changes the save does nothing.
    auto* saveKey = new QWidget(this);
    // A one-pixel widget that exists only to carry the key binding; it is not in the layout.
    saveKey->setObjectName(QStringLiteral("$save_profile"));
    saveKey->setFixedSize(1, 1);
    applyKS(KSModifier::KSCommandEnter, saveKey, appState, KSDisableList{}, [this] { handleSubmit(); });

    // The node editor of the rule tree, while the app state holds a node.
    m_nodeModal = modal<ViewSpecificPopupType>(
        context.animator(), appState, this,
        {[state = &appState] { return state->modalType(); },
         [state = &appState](std::optional<ViewSpecificPopupType> value) { state->setModalType(value); }},
        [this](const ViewSpecificPopupType&) -> std::unique_ptr<QWidget> {
            // A new editor each time the modal opens, over the same condition model as the General
            // page, so both work on the same rules.
            return std::make_unique<ConditionNodeEditor>(m_context.animator(), m_context.services().appTheme,
                                                         *m_conditions);
        });
    // The presenter reads the modal type through the getter above, and this signal tells it when
    // to look again.
    connect(&appState, &AppState::modalTypeChanged, m_nodeModal, &OverlayPresenter::update);
    // Shows the queue that is also handed to the session and notification pages and to the model's
    // save and delete, so their messages appear over the sheet.
    m_toasts = ToastHost::overForm(services.popUpToastQueue, context.animator(), this);

    connect(&m_model->workingProfile(), &WorkingProfile::changed, this, &SettingProfileDetailView::refreshChrome);
    connect(m_model.get(), &ProfileEditorModel::alertTypeChanged, this, &SettingProfileDetailView::followAlert);
    // Builds the first page. It needs m_pageHolder and m_menu, and so comes after both.
    selectMenu(m_selectedMenu);
    // No change has been signalled yet, so the title and the state of the save button are set once
    // by hand.
    refreshChrome();
}

// Clears what would otherwise outlast the sheet: the guard kept in AppState, and an alert box,
// which is opened on the window and not on this view. deleteLater lets a handler of the box that
// is still running finish first.
SettingProfileDetailView::~SettingProfileDetailView()
{
    resetGuard();
    if (m_alertBox)
        m_alertBox->deleteLater();
}

// Returns null for the default profile, which therefore offers no delete button.
QWidget* SettingProfileDetailView::buildDeleteButton()
{
    if (m_model->isDefault())
        return nullptr;
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.weight = ui::FontWeight::semibold;
    style.color = DSRed();
    style.lineLimit = 1;
    auto* label = new ui::Text(localizedString(QStringLiteral("$delete")), style);
    label->setObjectName(QStringLiteral("$delete"));
    // Only asks for the alert. followAlert opens the box, and the profile is deleted from its
    // confirm handler.
    tappable(label, [this] { m_model->setAlertType(SettingProfileDetailAlertType::confirmDeleteProfile); });
    return label;
}

// Replaces the page even when the menu is the one already selected; showEvent relies on this to
// rebuild a page with new defaults.
void SettingProfileDetailView::selectMenu(SettingProfileDetailMenu menu)
{
    m_selectedMenu = menu;
    // The old page is hidden at once, so it does not share the holder with the new one while it
    // waits for the event loop. It is deleted later because the call may come from a handler that
    // is still running.
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
    }
    m_page = buildPage(menu);
    // A menu without a page here leaves the holder empty.
    if (m_page) {
        m_pageHolder->layout()->addWidget(m_page);
        // Built inside a shown sheet, the page would otherwise be laid out hidden.
        if (m_pageHolder->isVisible())
            m_page->show();
    }
    // The picker reads its selection through a getter, so it has to be told after m_selectedMenu
    // changes, above all when the call did not come from the picker.
    m_menu->sync();
}

// Builds a new page under m_pageHolder. pageParams() is asked for at each build, so a page starts
// from the model's present values, and a page built earlier has to be built again to get new
// defaults.
QWidget* SettingProfileDetailView::buildPage(SettingProfileDetailMenu menu)
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    switch (menu) {
    case SettingProfileDetailMenu::General:
        return new LogicalConditionView(animator, *m_conditions, m_pageHolder);
    case SettingProfileDetailMenu::Session:
        return new SessionSettingView(animator, services.appTheme, m_model->pageParams(),
                                      services.popUpToastQueue, services.instr, m_pageHolder);
    case SettingProfileDetailMenu::Notification:
        return new SessionNotificationView(animator, services.appTheme, m_model->pageParams(),
                                           services.popUpToastQueue, m_pageHolder);
    case SettingProfileDetailMenu::WebBlocker:
        // The two blocker pages come from the context's builders, where the others are constructed
        // directly; they get the same parameters.
        return m_context.builders().settingWebBlocker.build(m_context, m_pageHolder, m_model->pageParams());
    case SettingProfileDetailMenu::AppBlocker:
        return m_context.builders().sessionAppBlocker.build(m_context, m_pageHolder, m_model->pageParams());
    case SettingProfileDetailMenu::iOSDistractionBlocker:
        // Has no page here, so the result is null and selectMenu shows nothing under the menu.
        break;
    }
    return nullptr;
}

// Runs once at construction and then on each change of the working profile, so the title follows
// the name as it is edited and the save button is enabled only while there are changes. The title
// is skipped if the wrapper's title content is not a Text.
void SettingProfileDetailView::refreshChrome()
{
    // The name is the user's own: shown as written, never looked up as a text key.
    if (auto* title = qobject_cast<ui::Text*>(m_wrapper->pageTitleContent()))
        title->setText(m_model->workingProfile().profile().name);
    m_wrapper->setPrimaryDisabled(!m_model->hasChanges());
}

// Shared by the save button and the Ctrl+Return binding, so both take the same path through the
// model.
void SettingProfileDetailView::handleSubmit()
{
    m_model->handleSubmit(editorServices(m_context));
}

// The model decides what closing means. If it asks for an alert, the answer is handled in
// followAlert and not here.
void SettingProfileDetailView::handleClose()
{
    m_model->handleClose(m_context.services().appState);
}

// Keeps the alert box in step with the model's alert type: no type closes an open box, and a type
// opens one if none is open. The buttons never close the sheet or delete the profile without first
// clearing the type.
void SettingProfileDetailView::followAlert()
{
    const std::optional<SettingProfileDetailAlertType> type = m_model->alertType();
    if (!type) {
        if (m_alertBox)
            m_alertBox->close();
        return;
    }
    // One box at a time: a type set while a box is open does not open a second.
    if (m_alertBox)
        return;
    // The handlers belong to the box, which may outlive this view, so they hold a QPointer and do
    // nothing once the view is gone.
    const QPointer<SettingProfileDetailView> self(this);
    const auto cancel = [self] {
        if (self)
            self->m_model->setAlertType(std::nullopt);
    };
    Alert alert;
    switch (*type) {
    case SettingProfileDetailAlertType::confirmCancelChanges:
        alert = AlertType::generateConfirmCancelChange(cancel, [self] {
            if (!self)
                return;
            // Cleared before the sheet is dismissed, because dismissing may destroy this view and
            // nothing may touch it afterwards.
            self->m_model->setAlertType(std::nullopt);
            self->m_context.services().appState.dismissSheet();
        });
        break;
    case SettingProfileDetailAlertType::confirmDeleteProfile:
        // The name as the user typed it, never read as a key or a format.
        alert = AlertType::generateDeleteItem(m_model->workingProfile().profile().name, cancel, [self] {
            if (!self)
                return;
            // Same order as above: the alert is withdrawn first, then the deletion runs as the
            // last use of the view.
            self->m_model->setAlertType(std::nullopt);
            self->m_model->deleteProfile(editorServices(self->m_context));
        });
        break;
    }
    // A box closed by any button leaves no alert asked for.
    m_alertBox = openAlertBox(alert, window(), [self] {
        // Forgetting the box is what lets followAlert open another, since it returns early while
        // m_alertBox is set.
        if (self)
            self->m_alertBox = nullptr;
    });
}

// Brings the defaults up to date and takes the dismiss guard each time the sheet appears, the
// first time included, so the page built by the constructor may be replaced here before it is
// used.
void SettingProfileDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The defaults beside each override are the stored default profile's own values, as they are now.
    const UserSettingOptional& stored = m_context.services().settingModelContainer.defaultProfile().setting;
    if (stored != m_model->defaultSetting()) {
        // Must come before the page is rebuilt, because buildPage reads the defaults through the
        // model. Equal settings skip both steps and keep the page as it was.
        m_model->setDefaultSetting(stored);
        // The page was built with the defaults it had then.
        selectMenu(m_selectedMenu);
    }
    installGuard();
}

void SettingProfileDetailView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden sheet must not hold up navigation; showEvent installs the guard again when it
    // returns.
    resetGuard();
}

// Makes AppState ask this sheet before it is dismissed. The navigation is passed to handleBack,
// which can run it or hold it back.
void SettingProfileDetailView::installGuard()
{
    AppState& appState = m_context.services().appState;
    // AppState keeps this function, so both objects are held by QPointer and checked when it is
    // called.
    appState.setDismissSheetGuard([self = QPointer<SettingProfileDetailView>(this),
                                   state = QPointer<AppState>(&appState)](std::function<void()> navigate) {
        // If either object is gone there is nothing left to ask about, so the navigation runs
        // directly. It is tested first because calling an empty std::function throws.
        if (self && state)
            self->m_model->handleBack(*state, navigate);
        else if (navigate)
            navigate();
    });
    m_guardInstalled = true;
}

void SettingProfileDetailView::resetGuard()
{
    // exchange reads the flag and clears it in one step, so of a hide followed by destruction only
    // the first resets the guard. The second call returns here and cannot remove a guard that
    // another sheet has set in between.
    if (!std::exchange(m_guardInstalled, false))
        return;
    m_context.services().appState.resetDismissSheetGuard();
}

} // namespace kairu
