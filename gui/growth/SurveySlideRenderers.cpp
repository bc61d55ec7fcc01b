/*
 * Builds the welcome, text and summary slides of the survey as widget trees, with small helpers
 * for stacked columns, the shell around them and the legal line. The wording is fixed when a slide
 * is built, and the buttons only call the model, so a change in the model shows once the slide is
 * built again. A null in the list given to framed is a flexible space, which is how the slides
 * push their buttons to the bottom. The buttons hold the model by reference, so it has to stay
 * alive as long as they can be clicked.
 */
#include "gui/growth/SurveySlideRenderers.h"

#include "Environment/ProcessEnvironment.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/LinkOpener.h"
#include "app/model/Localization.h"
#include "app/model/WebsitePage.h"
#include "gui/account/NeedPasswordView.h"
#include "gui/design/DSButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/TextStyles.h"
#include "gui/growth/SurveyShellView.h"
#include "gui/main/TimerView.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu::surveyslides {

namespace {

constexpr int introTitleSpacing = 12;
constexpr int introFooterSpacing = 20;
constexpr int buttonsSpacing = 8;
constexpr int legalRowSpacing = 4;
constexpr int summarySpacing = 16;
constexpr int appIconSide = 180;
constexpr double introDialProgress = 0.4;

ui::TextStyle centred(ui::TextStyle style)
{
    style.alignment = ui::TextAlignment::center;
    return style;
}

ui::TextStyle legalStyle()
{
    return centred(textStyle(CONSTANT::FONT_SIZE::XS, DSGray()));
}

// An underlined word of the legal line that opens its page.
class LegalLink : public ui::Text
{
public:
    LegalLink(const QString& text, QUrl url, QWidget* parent = nullptr)
        : ui::Text(text, lineStyle(CONSTANT::FONT_SIZE::XS, DSGray()), parent), m_url(std::move(url))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base class draws the text first and the line is added with a painter of its own. The
    // colour is resolved at each paint, so it follows the light or dark appearance of that moment.
    void paintEvent(QPaintEvent* event) override
    {
        ui::Text::paintEvent(event);
        QPainter painter(this);
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        painter.setPen(QPen(DSGray().resolved(dark), 1));
        const QFontMetricsF metrics(textStyle().font());
        // The half pixel centres the 1-wide pen on a pixel row, and the cap keeps the line inside
        // the widget: an ascent of 11 and an underline position of 1 give 12.5, but a height of 12
        // limits it to 11.5.
        const qreal y = std::min<qreal>(height() - 0.5, metrics.ascent() + metrics.underlinePos() + 0.5);
        painter.drawLine(QPointF(0, y),
                         QPointF(std::min<qreal>(width(), metrics.horizontalAdvance(text())), y));
    }
    // A pressed widget keeps receiving the mouse when the pointer leaves it, so the rect check
    // lets the user drag off the word to cancel.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            openURL(m_url.toString());
    }

private:
    QUrl m_url;
};

// Puts the children under each other in a new parentless group, which the caller has to place in a
// shell or another layout. Without an alignment a child fills the column's width; with one it
// keeps its preferred size. Null is no flexible space here, so a missing child must be left out of
// the list.
QWidget* column(const QList<QWidget*>& children, int spacing, Qt::Alignment alignment = {})
{
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, alignment);
    return group;
}

// The caller owns the shell until the slide is handed over, and the shell is the parent of the
// children.
std::unique_ptr<QWidget> framed(const QList<QWidget*>& children)
{
    auto shell = std::make_unique<SurveyShellView>(children, SURVEY_SHELL_DEFAULT_SPACING);
    return shell;
}

// The sentence names both pages, so when either address can't be made the whole line is left out
// and null is returned.
QWidget* legalLine(const QString& website)
{
    const auto privacy = privacyPolicyUrl(website);
    const auto terms = termsConditionsUrl(website);
    if (!privacy || !terms)
        return nullptr;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("legalLinks"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(legalRowSpacing);
    // Equal stretches at both ends keep the two links and the word between them together in the
    // middle.
    layout->addStretch(1);
    auto* privacyLink = new LegalLink(localizedString(QStringLiteral("Privacy Policy")), *privacy);
    privacyLink->setObjectName(QStringLiteral("privacyPolicy"));
    auto* termsLink = new LegalLink(localizedString(QStringLiteral("Terms and Conditions")), *terms);
    termsLink->setObjectName(QStringLiteral("termsConditions"));
    layout->addWidget(privacyLink, 0, Qt::AlignVCenter);
    layout->addWidget(
        new ui::Text(localizedString(QStringLiteral("and")), lineStyle(CONSTANT::FONT_SIZE::XS, DSGray())), 0,
        Qt::AlignVCenter);
    layout->addWidget(termsLink, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return column(
        {new ui::Text(localizedString(QStringLiteral("By moving forward, you agree to our")), legalStyle()),
         row},
        0);
}

} // namespace

std::optional<QUrl> privacyPolicyUrl(const QString& website)
{
    return websitePageUrl(website, QStringLiteral("/privacy-policy"));
}

std::optional<QUrl> termsConditionsUrl(const QString& website)
{
    return websitePageUrl(website, QStringLiteral("/terms"));
}

// The keys are the English texts themselves, which textSlide looks up for display; a slide that
// isn't one of the three gets an empty string.
QString textSlideKey(SurveyModel::Slide slide)
{
    switch (slide) {
    case SurveyModel::Slide::questionPrompt:
        return QStringLiteral("Before we start, answer a few questions to start personalizing Kairu.");
    case SurveyModel::Slide::profileIntroduction:
        return QStringLiteral("Kairu is highly configurable. We have various strategies to block you from "
                              "distraction and keep you focused.");
    case SurveyModel::Slide::personalizationFinished:
        return QStringLiteral("We will create a profile that we believe fits you best based on your answers. "
                              "But don't worry, nothing is final. You can change them later on settings.");
    default:
        return {};
    }
}

std::unique_ptr<QWidget> intro(const ViewContext& context, SurveyModel& model)
{
    ui::Animator& animator = context.animator();
    const AppTheme& theme = context.services().appTheme;

    auto* titles = column(
        {new ui::Text(localizedString(QStringLiteral("Welcome to Kairu!")), centred(onboardingTitleStyle())),
         new ui::Text(localizedString(QStringLiteral("Kairu helps you focus and be more mindful by blocking "
                                                     "distractions and tracking your progress")),
                      centred(onboardingSubtitleStyle()))},
        introTitleSpacing);

    // Decorative: the dial of the timer screens at 0.4, which takes drags and does nothing with them.
    auto* dial = new TimerView(
        theme,
        {.gesture = {
             .minimumDistance = 10, .onChanged = [](const QPointF&) {}, .onEnded = [](const QPointF&) {}},
         .face = {.progress = introDialProgress, .baseProgress = std::nullopt, .type = BaseType::session},
         .timerString = std::nullopt,
         .renderRemainingTime = true,
         .isWhite = false});
    dial->setObjectName(QStringLiteral("introDial"));
    // The shell can stretch a child to the full content width, so a row around the dial keeps it
    // at its preferred size in the centre.
    auto* dialRow = new QWidget;
    auto* dialLayout = new QHBoxLayout(dialRow);
    dialLayout->setContentsMargins(0, 0, 0, 0);
    dialLayout->addWidget(dial, 0, Qt::AlignCenter);

    auto* journey = new DSButton(
        animator, theme,
        {.text = QStringLiteral("Start your focus journey"), .action = [&model] { model.startJourney(); }});
    journey->setObjectName(QStringLiteral("startJourney"));
    // The label is chosen once, here, while the click leaves it to the model what to do at that
    // moment.
    auto* second = new SecondaryButton(animator, theme,
                                       {.text = model.introSecondaryIsSkip()
                                                    ? QStringLiteral("Skip onboarding")
                                                    : QStringLiteral("I already have an account"),
                                        .action = [&model] { model.introSecondary(); }});
    second->setObjectName(QStringLiteral("introSecondary"));
    QList<QWidget*> footer{column({journey, second}, buttonsSpacing, Qt::AlignHCenter)};
    // A null from legalLine must not reach column; without the legal line the footer is just the
    // two buttons.
    if (QWidget* legal = legalLine(ProcessEnv::infoValue(QStringLiteral("WEBSITE_URL")).value_or(QString())))
        footer.append(legal);

    // The two nulls share the spare height around the dial and hold the footer at the bottom: of
    // 101 spare, the upper one gets 50 and the lower one 51.
    auto slide = framed({titles, nullptr, dialRow, nullptr, column(footer, introFooterSpacing)});
    slide->setObjectName(QStringLiteral("introSlide"));
    return slide;
}

std::unique_ptr<QWidget> textSlide(const ViewContext& context, SurveyModel& model, SurveyModel::Slide slide)
{
    auto* next =
        new DSButton(context.animator(), context.services().appTheme,
                     {.text = QStringLiteral("Next"), .action = [&model, slide] { model.textNext(slide); }});
    next->setObjectName(QStringLiteral("next"));
    // The heading floats between two equal spaces with the button below them. A translation that
    // wraps to 40 more in height takes 20 from each space, and the button doesn't move as long as
    // there is room.
    auto built =
        framed({nullptr, new ui::Text(localizedString(textSlideKey(slide)), centred(onboardingTitleStyle())),
                nullptr, next});
    built->setObjectName(QStringLiteral("textSlide"));
    return built;
}

std::unique_ptr<QWidget> summary(const ViewContext& context, SurveyModel& model)
{
    ui::Animator& animator = context.animator();
    const AppTheme& theme = context.services().appTheme;
    // Asked once, so that the heading, the message and the buttons belong to the same case
    // although they are chosen in separate places.
    const bool welcomeBack = model.summaryIsWelcomeBack();

    auto* icon = new AppIconView(appIconSide);
    // The column gives its children their full width, so the icon is centred by a row around it.
    auto* iconRow = new QWidget;
    auto* iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);
    auto* group = column(
        {new ui::Text(localizedString(welcomeBack ? QStringLiteral("Welcome back!")
                                                  : QStringLiteral("Profile created!")),
                      centred(onboardingTitleStyle())),
         new ui::Text(localizedString(welcomeBack
                                          ? QStringLiteral("We're excited to help you stay focused and "
                                                           "achieve your goals. Thank you for being with us.")
                                          : QStringLiteral("Your personalized profile is ready.")),
                      centred(onboardingSubtitleStyle())),
         iconRow},
        summarySpacing);

    QWidget* buttons = nullptr;
    // One case has a single button and the other has two, but the main button calls summaryPrimary
    // in both: the model, not this slide, decides where it leads.
    if (welcomeBack) {
        buttons = new DSButton(animator, theme, {.text = QStringLiteral("Start focus"), .action = [&model] {
                                                     model.summaryPrimary();
                                                 }});
        buttons->setObjectName(QStringLiteral("startFocus"));
    } else {
        auto* create = new DSButton(
            animator, theme,
            {.text = QStringLiteral("Create account"), .action = [&model] { model.summaryPrimary(); }});
        create->setObjectName(QStringLiteral("createAccount"));
        auto* later = new SecondaryButton(animator, theme,
                                          {.text = QStringLiteral("Create account later"),
                                           .action = [&model] { model.createAccountLater(); }});
        later->setObjectName(QStringLiteral("createAccountLater"));
        // Grouped so that the shell sees one child, and the two buttons stand 8 apart instead of
        // by the shell's own spacing.
        buttons = column({create, later}, buttonsSpacing, Qt::AlignHCenter);
    }
    auto slide = framed({nullptr, group, nullptr, buttons});
    slide->setObjectName(QStringLiteral("summarySlide"));
    return slide;
}

} // namespace kairu::surveyslides
