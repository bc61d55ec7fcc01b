/*
 * Builds the sign-in card once and then adjusts it in place. Outside changes enter through apply,
 * which stores the state and syncs the fields with their bindings, and typing enters through the
 * fields' onEdited; both end in refresh. There needPasswordLook turns the state and the two texts
 * into opacity, enabled flags and visibility. The password field and its button are created the
 * first time that look asks for them.
 */
#include "gui/account/NeedPasswordView.h"

#include "app/account/LoginScreenRules.h"
#include "app/design/Constant.h"
#include "app/design/ImageResource.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/account/TextFieldPill.h"
#include "gui/design/AssetImages.h"
#include "gui/design/DSButton.h"
#include "gui/design/PillShell.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle centredText(ui::TextStyle style)
{
    style.alignment = ui::TextAlignment::center;
    return style;
}

DSButton* formButton(ui::Animator& animator, const AppTheme& theme, const QString& key,
                     std::function<void()> action, QWidget* parent)
{
    return new DSButton(
        animator, theme,
        {.text = key, .type = ButtonType::main, .action = std::move(action), .extended = true}, parent);
}

} // namespace

AppIconView::AppIconView(int side, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appicon"));
    setFixedSize(side, side);
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAsset(painter, QRectF(rect()), ImageResource::appicon(), QColor());
}

NeedPasswordView::NeedPasswordView(ui::Animator& animator, const AppTheme& theme, Props props,
                                   QWidget* parent)
    : QWidget(parent), m_animator(animator), m_theme(theme), m_props(std::move(props))
{
    setObjectName(QStringLiteral("NeedPasswordView"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(groupSpacing);

    auto* header = new QVBoxLayout;
    header->setSpacing(headerSpacing);
    header->addWidget(new AppIconView(iconSide, content), 0, Qt::AlignHCenter);
    // Decided once, from the state at construction; apply does not revisit it. One of m_expired
    // and m_welcome therefore stays null for the life of the view.
    if (m_props.state.isExpired) {
        ui::TextStyle style = centredText(textStyle(CONSTANT::FONT_SIZE::XL, DSGray()));
        style.fixedSizeVertical = true;
        m_expired = new ui::Text(localizedString(QStringLiteral("$login_expired")), style, content);
        header->addWidget(m_expired);
    } else {
        auto* welcome = new QVBoxLayout;
        m_welcome = new ui::Text(localizedString(QStringLiteral("$welcome_to_kairu")),
                                 centredText(titleStyle(DSBlack())), content);
        welcome->addWidget(m_welcome);
        welcome->addWidget(
            new ui::Text(localizedString(QStringLiteral("$synchronize_your_data_between_devices")),
                         centredText(descriptionStyle(DSGray())), content));
        header->addLayout(welcome);
    }
    column->addLayout(header);

    auto* address = new QVBoxLayout;
    address->setSpacing(fieldSpacing);
    // Committing the field does the same as pressing the button below. The callback is tested
    // first because calling an empty std::function throws. Each edit runs refresh, since the look
    // depends on the text as well as on the state.
    m_email = new TextFieldPill({.placeholder = QStringLiteral("$email"),
                                 .text = m_props.email,
                                 .onCommit =
                                     [this] {
                                         if (m_props.onRequestOTP)
                                             m_props.onRequestOTP();
                                     },
                                 .onEdited = [this] { refresh(); }},
                                content);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_otpButton = formButton(
        animator, theme, QStringLiteral("$get_one_time_password"),
        [this] {
            if (m_props.onRequestOTP)
                m_props.onRequestOTP();
        },
        content);
    address->addWidget(m_email, 0, Qt::AlignHCenter);
    address->addWidget(m_otpButton, 0, Qt::AlignHCenter);
    column->addLayout(address);

    // An empty, hidden holder that keeps the group's place at the end of the column. Qt layouts
    // skip hidden widgets, so until it is shown it adds neither height nor group spacing.
    m_passwordGroup = new QWidget(content);
    auto* password = new QVBoxLayout(m_passwordGroup);
    password->setContentsMargins(0, 0, 0, 0);
    password->setSpacing(fieldSpacing);
    column->addWidget(m_passwordGroup);
    m_passwordGroup->hide();
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_card = new PillShell({content}, this);
    // The form is the card itself, so the opacity and enabled state that refresh sets cover
    // everything inside it.
    m_form = m_card;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    // Comes last because refresh uses the email field, the button, the password holder and m_form
    // without null checks.
    apply(m_props.state);
}

void NeedPasswordView::apply(const NeedPasswordViewState& state)
{
    // In the constructor's call the argument is m_props.state itself, so the assignment changes
    // nothing there.
    m_props.state = state;
    m_email->sync();
    if (m_password)
        m_password->sync();
    refresh();
}

// Derives the whole look anew each time, so it can be called in any state and after any edit. A
// binding without a getter counts as empty text.
void NeedPasswordView::refresh()
{
    const QString email = m_props.email.get ? m_props.email.get() : QString();
    const QString password = m_props.password.get ? m_props.password.get() : QString();
    const NeedPasswordLook look = needPasswordLook(m_props.state, email, password);
    ui::layer(m_form)->setOpacity(look.opacity);
    // In Qt a child of a disabled widget stays disabled whatever its own flag says. With the form
    // disabled and the address editable, the email field is therefore still inert until the form
    // is enabled again.
    m_form->setEnabled(look.enabled);
    m_email->setEnabled(look.addressEditable);
    m_otpButton->setIsLoading(look.otpButtonLoading);
    m_otpButton->setIsDisabled(!look.otpButtonEnabled);
    // Built before the visibility and login button steps, so that a new group is shown and its
    // button gets its disabled state in the same pass. Later passes find m_password set and only
    // show or hide the group.
    if (look.showsPasswordGroup && !m_password)
        buildPasswordGroup();
    m_passwordGroup->setVisible(look.showsPasswordGroup);
    if (m_loginButton)
        m_loginButton->setIsDisabled(!look.loginButtonEnabled);
}

// Runs at most once, as refresh tests m_password first. The holder is still hidden at that point,
// and showing it afterwards shows both children.
void NeedPasswordView::buildPasswordGroup()
{
    // A one-time code has no content type of its own here: a plain field, typed in clear, Return commits.
    m_password = new TextFieldPill({.placeholder = QStringLiteral("$one_time_password"),
                                    .text = m_props.password,
                                    .onCommit =
                                        [this] {
                                            if (m_props.onLoginWithOTP)
                                                m_props.onLoginWithOTP();
                                        },
                                    .onEdited = [this] { refresh(); }},
                                   m_passwordGroup);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_loginButton = formButton(
        m_animator, m_theme, QStringLiteral("Login"),
        [this] {
            if (m_props.onLoginWithOTP)
                m_props.onLoginWithOTP();
        },
        m_passwordGroup);
    // The cast holds because the constructor gave the holder a QVBoxLayout; another layout type
    // there would need a change here too.
    auto* layout = static_cast<QVBoxLayout*>(m_passwordGroup->layout());
    layout->addWidget(m_password, 0, Qt::AlignHCenter);
    layout->addWidget(m_loginButton, 0, Qt::AlignHCenter);
}

} // namespace kairu
