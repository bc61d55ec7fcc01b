/*
 * Shows the onboarding survey through two nested slots: the outer one switches between the account
 * pages, the custom profession page and the slides, the inner one between slides. Buttons call the
 * model, whose pageChanged and slideChanged signals lead to showPage and showSlide; those give a
 * slot a key and a function that builds the content. While the welcome is on screen, upcoming
 * slides and the header are built and drawn in short scheduler turns, to lighten their first real
 * frame. Pointers into the slides page are cleared when another page takes over, so m_slideSlot is
 * checked before use.
 */
#include "gui/growth/SurveyView.h"

#include "app/account/AuthManager.h"
#include "app/design/AppTheme.h"
#include "app/growth/OnboardingEnd.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/settings/appstate/AppState.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/DSButton.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/PillStyle.h"
#include "gui/design/TextStyles.h"
#include "gui/growth/CreatingProfileBasedOnView.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/SurveyQuestionSlide.h"
#include "gui/growth/SurveyShellView.h"
#include "gui/growth/SurveySlideRenderers.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/timeline/ProgressBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/TransitionSlot.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLayout>
#include <QVBoxLayout>
#include <chrono>

namespace kairu {

namespace {

using Slide = SurveyModel::Slide;

// The slides with the header laid over their top.
class SlidesPage : public QWidget
{
public:
    // Both widgets become children of the page, and the raised header is drawn above the slides
    // and gets the clicks there first.
    SlidesPage(ui::TransitionSlot* slides, QWidget* header) : m_slides(slides), m_header(header)
    {
        m_slides->setParent(this);
        m_header->setParent(this);
        m_header->raise();
    }

protected:
    // The two overlap on purpose, so no layout is used: the slides take the whole page and the
    // header its preferred height over them. Showing or hiding the header therefore doesn't move a
    // slide.
    void resizeEvent(QResizeEvent*) override
    {
        m_slides->setGeometry(rect());
        m_header->setGeometry(0, 0, width(), m_header->sizeHint().height());
    }

private:
    ui::TransitionSlot* m_slides;
    QWidget* m_header;
};

// Draws `widget` once into a picture that is thrown away, so that its polish, layout, text shaping and the
// glyphs and pictures it caches are done before its first frame on screen.
void drawOffScreen(QWidget& widget)
{
    if (widget.size().isEmpty())
        return;
    widget.ensurePolished();
    // The picture is made in device pixels and told its ratio, so glyphs are drawn at the size the
    // screen needs: a 500 by 600 widget at ratio 2 draws into 1000 by 1200.
    const qreal ratio = widget.devicePixelRatioF();
    QImage picture(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
}

// Lays out `widget` and the widgets in it while hidden, outer ones first, as showing it would: the measuring
// of their text, which drawing it off screen would otherwise do in the same turn.
void layOutOffScreen(QWidget& widget)
{
    widget.ensurePolished();
    if (QLayout* layout = widget.layout())
        layout->activate();
    // findChildren goes down through all levels and lists a widget before the ones inside it, so
    // an inner layout runs after the outer one has set its width.
    for (QWidget* inside : widget.findChildren<QWidget*>())
        if (QLayout* layout = inside->layout())
            layout->activate();
}

QString pageKey(SurveyModel::Page::Kind kind)
{
    switch (kind) {
    case SurveyModel::Page::Kind::loginView:
        return QStringLiteral("login");
    case SurveyModel::Page::Kind::createAccountView:
        return QStringLiteral("createAccount");
    case SurveyModel::Page::Kind::setCustomProfession:
        return QStringLiteral("customProfession");
    case SurveyModel::Page::Kind::onboarding:
        break;
    }
    // showPage compares with this key to tell whether the slides page, and with it the pointers
    // into that page, stays in use.
    return QStringLiteral("slides");
}

} // namespace

// The callbacks given to the model hold the services, the login provider and the context by
// reference, so these have to outlive the view.
SurveyView::SurveyView(const ViewContext& context, const AuthManager& loginStatusProvider,
                       std::function<void()> onEndAction, QDateTime lastNextSlidePressed, QWidget* parent)
    : QWidget(parent), m_context(context), m_loginStatusProvider(loginStatusProvider),
      m_steadyClock(context.clock())
{
    setObjectName(QStringLiteral("SurveyView"));
    const ViewServices& services = context.services();
    NotificationManager& notifications = services.notificationManager;
    m_model = new SurveyModel(
        {.clock = context.clock(),
         .steadyClock = m_steadyClock,
         .loginStatusProvider = loginStatusProvider,
         .authorizationStatus = [&notifications] { return notifications.authorizationStatus(); },
         .instr = services.instr,
         .onEndAction = std::move(onEndAction),
         .endAndWrite =
             [&services, &loginStatusProvider](const SurveyAnswers& answers,
                                               const std::function<void()>& onEnd) {
                 onEndOnboardingAndSetAccountSetting(answers, services.eventControllerRepository,
                                                     services.instr, loginStatusProvider, onEnd);
             },
         .applyPreset =
             [this, &services, &loginStatusProvider, &context](const QString& expectation) {
                 m_preset = applyExpectationPreset(expectation, loginStatusProvider, services.appState,
                                                   services.eventControllerRepository, context.scheduler());
             }},
        std::move(lastNextSlidePressed), this);

    m_pageSlot = new ui::TransitionSlot(context.animator(), this);
    m_pageSlot->setObjectName(QStringLiteral("surveyPage"));
    slideAnimationWrapper(*m_pageSlot);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageSlot);

    connect(m_model, &SurveyModel::pageChanged, this, &SurveyView::showPage);
    connect(m_model, &SurveyModel::slideChanged, this, &SurveyView::showSlide);
    // The signals only tell of changes, so the first page is put up by hand, once the slot exists.
    showPage();
}

SurveyView::~SurveyView() = default;

// Null while an account page or the profession page is shown, since showPage has cleared the slot
// pointer.
QWidget* SurveyView::slideWidget() const
{
    return m_slideSlot ? m_slideSlot->currentWidget() : nullptr;
}

void SurveyView::showPage()
{
    const SurveyModel::Page& page = m_model->page();
    std::function<std::unique_ptr<QWidget>()> build;
    switch (page.kind) {
    case SurveyModel::Page::Kind::loginView:
    case SurveyModel::Page::Kind::createAccountView:
        // The success action is copied into the closure, so it stays the one of this page even if
        // the model's page changes before the build runs.
        build = [this, onSuccess = page.onSuccess] { return buildAccountPage(onSuccess); };
        break;
    case SurveyModel::Page::Kind::setCustomProfession:
        build = [this] { return buildCustomProfessionPage(); };
        break;
    case SurveyModel::Page::Kind::onboarding:
        build = [this] { return buildSlidesPage(); };
        break;
    }
    const QString key = pageKey(page.kind);
    if (key != QStringLiteral("slides")) {
        // The slides page goes with its slot; forget the pointers into it first.
        m_prepare.cancel();
        m_slideSlot = nullptr;
        m_header = nullptr;
        m_progress = nullptr;
        m_back = nullptr;
    }
    m_pageSlot->setContent({.key = key, .build = std::move(build), .onInsert = {}, .onRemove = {}});
}

// Creates the slot, the header and its parts, then fills them through showSlide, which needs all
// of them in place. Coming back from another page builds them anew, as showPage has dropped the
// old pointers.
std::unique_ptr<QWidget> SurveyView::buildSlidesPage()
{
    ui::Animator& animator = m_context.animator();
    const AppTheme& theme = m_context.services().appTheme;

    m_slideSlot = new ui::TransitionSlot(animator);
    m_slideSlot->setObjectName(QStringLiteral("surveySlide"));
    slideAnimationWrapper(*m_slideSlot);

    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("surveyHeader"));
    auto* header = new QVBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(headerSidePadding, 0, headerSidePadding, 0);
    m_progress = new ProgressBar(theme.activeColor(), m_model->progressRatio(), headerBarHeight, 0, m_header);
    m_progress->setFixedHeight(headerBarHeight);
    barRow->addWidget(m_progress);
    header->addLayout(barRow);
    auto* backRow = new QHBoxLayout;
    backRow->setContentsMargins(headerSidePadding, headerRowVerticalPadding, headerSidePadding,
                                headerRowVerticalPadding);
    m_back = new AnalyticsIconButton(animator,
                                     {.variant = AnalyticsIconButton::Variant::ChevronLeft,
                                      .isWhite = false,
                                      .action = [this] { m_model->prevSlide(); }},
                                     m_header);
    m_back->setObjectName(QStringLiteral("surveyBack"));
    backRow->addWidget(m_back);
    backRow->addStretch(1);
    header->addLayout(backRow);
    // The closure uses its own pointer, because showPage sets m_progress to null while the old bar
    // may still be alive. With the bar as the connection's context, the connection ends when the
    // bar is deleted.
    ProgressBar* progress = m_progress;
    connect(&m_context.services().appTheme, &AppTheme::activeColorChanged, m_progress,
            [progress, &theme] { progress->setColor(theme.activeColor()); });

    auto page = std::make_unique<SlidesPage>(m_slideSlot, m_header);
    page->setObjectName(QStringLiteral("surveySlides"));
    // Only noted here: the preparing starts from paintEvent, so that it doesn't hold up the first
    // frame of the page.
    m_prepareOnPaint = true;
    showSlide();
    return page;
}

// std::exchange takes the flag down at the first paint, so later repaints don't start the chain
// again; the scheduled turn lets this paint finish first.
void SurveyView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (std::exchange(m_prepareOnPaint, false))
        m_prepare =
            m_context.scheduler().after(std::chrono::milliseconds(0), [this] { prepareAfterWelcome(); });
}

// First link of a chain: the next slide, then the header, then the first question, each in a turn
// of its own so that input and frames can come in between. m_prepare holds the latest turn, so one
// cancel stops all that would follow. When the survey stands on a slide other than the welcome,
// the chain ends here.
void SurveyView::prepareAfterWelcome()
{
    if (!m_slideSlot || m_model->currentSlide() != Slide::intro)
        return;
    const std::optional<Slide> next = SurveyModel::slideFromRaw(int(Slide::intro) + 1);
    if (!next)
        return;
    drawOffScreen(prepareSlide(*next));
    m_prepare = m_context.scheduler().after(std::chrono::milliseconds(0), [this] { prepareHeader(); });
}

void SurveyView::prepareHeader()
{
    // A visible header is painted on screen anyway; the question is prepared in either case.
    if (m_header && m_header->isHidden())
        drawOffScreen(*m_header);
    m_prepare = m_context.scheduler().after(std::chrono::milliseconds(0), [this] { prepareFirstQuestion(); });
}

void SurveyView::prepareFirstQuestion()
{
    // The first question is taken to be the slide right after questionPrompt in the enum's order,
    // so reordering the enum changes what is prepared here.
    const std::optional<Slide> question = SurveyModel::slideFromRaw(int(Slide::questionPrompt) + 1);
    if (!m_slideSlot || !question)
        return;
    // The slide can be deleted between the turns, so the closures hold a guarded pointer that
    // turns null with the widget.
    const QPointer<QWidget> built = &prepareSlide(*question);
    // Laid out and drawn in turns of their own: its tiles' emoji are loaded and shaped for the first time.
    m_prepare = m_context.scheduler().after(std::chrono::milliseconds(0), [this, built] {
        if (!built)
            return;
        layOutOffScreen(*built);
        m_prepare = m_context.scheduler().after(std::chrono::milliseconds(0), [built] {
            if (built)
                drawOffScreen(*built);
        });
    });
}

// Makes a slide ahead of time as a hidden child of the slide slot, at the slot's current size, so
// that it is laid out for the space it will be shown in. The caller must have checked m_slideSlot.
// As its parent the slot owns the widget; m_prepared only remembers it, and the returned reference
// passes on no ownership.
QWidget& SurveyView::prepareSlide(Slide slide)
{
    std::unique_ptr<QWidget> built = buildSlide(slide);
    built->setParent(m_slideSlot);
    // Hidden by hand: a child never hidden would show with the slot.
    built->hide();
    built->setGeometry(m_slideSlot->rect());
    // An older widget for the same slide is deleted inside the test, which erase_if runs once for
    // each entry, so at most one per slide is kept.
    std::erase_if(m_prepared, [slide](const Prepared& prepared) {
        if (prepared.slide != slide)
            return false;
        delete prepared.widget.data();
        return true;
    });
    m_prepared.push_back({slide, built.get()});
    return *built.release();
}

// Hands over the widget prepared for this slide, or null, in which case showSlide builds it
// afresh. With slides 1, 3 and 5 prepared, asking for 3 deletes 1, returns 3 and leaves 5 waiting.
std::unique_ptr<QWidget> SurveyView::takePrepared(Slide slide)
{
    std::unique_ptr<QWidget> taken;
    // Those made for this slide or one before it go: only slides ahead stay prepared.
    std::erase_if(m_prepared, [&](const Prepared& prepared) {
        if (prepared.slide == slide)
            taken.reset(prepared.widget.data());
        else if (int(prepared.slide) < int(slide))
            delete prepared.widget.data();
        else
            return false;
        return true;
    });
    return taken;
}

void SurveyView::showSlide()
{
    // A slide change can arrive while another page is shown and there is no header or slot to
    // update. Nothing is lost: buildSlidesPage calls this again and the current slide is read from
    // the model then.
    if (!m_slideSlot)
        return;
    const Slide slide = m_model->currentSlide();
    m_header->setVisible(m_model->headerVisible());
    m_progress->setRatio(m_model->progressRatio());
    // Whatever is still to be prepared is for the welcome, which is left or shown afresh.
    m_prepare.cancel();
    m_slideSlot->setContent({.key = QString::number(int(slide)),
                             .build =
                                 [this, slide] {
                                     // Looked up when the slot asks for its content, not before,
                                     // so a prepared slide stays in the list until it is really
                                     // used.
                                     std::unique_ptr<QWidget> prepared = takePrepared(slide);
                                     return prepared ? std::move(prepared) : buildSlide(slide);
                                 },
                             .onInsert = {},
                             .onRemove = {}});
}

// The switch has no default, so a slide added to the enum needs a case here; without one the
// result is null.
std::unique_ptr<QWidget> SurveyView::buildSlide(Slide slide)
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    std::unique_ptr<QWidget> built;
    switch (slide) {
    case Slide::intro:
        built = surveyslides::intro(m_context, *m_model);
        break;
    case Slide::questionPrompt:
    case Slide::profileIntroduction:
    case Slide::personalizationFinished:
        built = surveyslides::textSlide(m_context, *m_model, slide);
        break;
    case Slide::issueSelection:
    case Slide::goalSelection:
    case Slide::ageGroupSelection:
    case Slide::professionSelection:
    case Slide::familiaritySelection:
    case Slide::appExpectationSelection:
        built = std::make_unique<SurveyQuestionSlide>(animator, services.appTheme, *m_model, slide);
        break;
    // This step and the reminder step are given the services they use and a closure for moving on,
    // so they need no access to the survey model.
    case Slide::promptNotification: {
        NotificationManager& notifications = services.notificationManager;
        built = std::make_unique<OnboardingNotificationView>(
            animator, services.appTheme,
            OnboardingNotificationFlow::Services{
                .permission = notifications,
                .authorizationStatus = [&notifications] { return notifications.authorizationStatus(); },
                .alerts = services.appState,
                .auth = m_loginStatusProvider,
                .instr = services.instr,
                .openSettings = &NotificationManager::openOSSystemPreference},
            [this] { m_model->throttledNextSlide(); });
        break;
    }
    case Slide::reminderPrompt:
        built = std::make_unique<OnboardingReminderView>(
            animator, services.appTheme,
            OnboardingReminderModel::Services{.appState = services.appState,
                                              .auth = m_loginStatusProvider,
                                              .instr = services.instr,
                                              .clock = m_context.clock()},
            false, [this] { m_model->throttledNextSlide(); });
        break;
    case Slide::creatingProfile:
        built =
            std::make_unique<CreatingProfileBasedOnView>(animator, m_context.scheduler(), services.appTheme,
                                                         0, [this] { m_model->creatingProfileFinished(); });
        break;
    case Slide::profileSummary:
        built = surveyslides::summary(m_context, *m_model);
        break;
    case Slide::end:
        // An empty widget, so that the slot gets content for this slide too.
        built = std::make_unique<QWidget>();
        break;
    }
    return built;
}

std::unique_ptr<QWidget> SurveyView::buildCustomProfessionPage()
{
    const ViewServices& services = m_context.services();
    ui::TextStyle title = onboardingTitleStyle();
    title.alignment = ui::TextAlignment::center;
    // The field reads and writes the model directly, so the typed text lives there and
    // saveCustomProfession needs no argument.
    auto* field = new NativeTextField(
        m_context.scheduler(), {.text = {[this] { return m_model->customProfession(); },
                                         [this](const QString& text) { m_model->setCustomProfession(text); }},
                                .makeFirstResponder = true,
                                .placeholder = QStringLiteral("Profession"),
                                .textAlignment = ui::TextAlignment::leading,
                                .fontSize = CONSTANT::FONT_SIZE::LG});
    field->setObjectName(QStringLiteral("customProfessionField"));
    auto* save = new DSButton(
        m_context.animator(), services.appTheme,
        {.text = QStringLiteral("$save"), .action = [this] { m_model->saveCustomProfession(); }});
    save->setObjectName(QStringLiteral("saveCustomProfession"));
    // One null above and two below set the block higher than the middle: 300 of spare height
    // becomes 100 above it and 200 below.
    auto page = std::make_unique<SurveyShellView>(
        QList<QWidget*>{nullptr, new ui::Text(localizedString(QStringLiteral("Custom profession")), title),
                        pillStyle(field, false), save, nullptr, nullptr},
        SURVEY_SHELL_DEFAULT_SPACING);
    page->setObjectName(QStringLiteral("customProfessionPage"));
    return page;
}

std::unique_ptr<QWidget> SurveyView::buildAccountPage(const std::function<void()>& onSuccess)
{
    // Going back returns to the slides through the model, while success runs the action that came
    // with the page. A builder that returns null is replaced by an empty widget, so the slot still
    // gets content.
    QWidget* login = m_context.builders().onboardingLogin.build(m_context, nullptr, onSuccess,
                                                                [this] { m_model->backToOnboarding(); });
    return std::unique_ptr<QWidget>(login ? login : new QWidget);
}

} // namespace kairu
