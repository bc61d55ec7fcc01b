/*
 * Builds the account header in one go, from the look that loggedInOrExpiredLook() derives from the
 * state. The parts stand in one column of up to three groups: the address, the log-out button with
 * its warning, and the device id with its hint. A part the look leaves out is not made and its
 * pointer stays null. The view has no way to take in another state later, so a changed state needs
 * a new view.
 */
#include "gui/account/LoggedInOrExpiredView.h"

#include "app/account/LoginScreenRules.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/account/SmallDesc.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// `parent` owns the new layout once it is added; the widgets put into it belong to the view.
QVBoxLayout* accountHeaderGroup(QVBoxLayout* parent, int spacing)
{
    auto* group = new QVBoxLayout;
    group->setSpacing(spacing);
    parent->addLayout(group);
    return group;
}

ui::TextStyle centred(ui::TextStyle style)
{
    style.alignment = ui::TextAlignment::center;
    return style;
}

} // namespace

LoggedInOrExpiredView::LoggedInOrExpiredView(ui::Animator& animator, const AppTheme& theme,
                                             const LoggedInOrExpiredViewState& state,
                                             std::function<void()> onLogoutButtonTapped,
                                             const QString& actorId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoggedInOrExpiredView"));
    const LoggedInOrExpiredLook look = loggedInOrExpiredLook(state);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    // Without the address its group is not made either, so no empty group takes up the column's
    // spacing of 40.
    if (look.showsEmail) {
        m_email =
            new ui::Text(state.user.email, centred(textStyle(CONSTANT::FONT_SIZE::XXXL, DSBlack())), this);
        accountHeaderGroup(column, 8)->addWidget(m_email);
    }

    QVBoxLayout* logout = accountHeaderGroup(column, 8);
    m_logout = new SecondaryButton(
        animator, theme,
        {.text = QStringLiteral("$logout"), .action = std::move(onLogoutButtonTapped), .extended = true},
        this);
    logout->addWidget(m_logout, 0, Qt::AlignHCenter);
    if (look.showsWarning) {
        m_warning = new ui::Text(localizedString(QStringLiteral("$logout_and_remove_unsynced_data")),
                                 centred(textStyle(CONSTANT::FONT_SIZE::SM, DSGray())), this);
        logout->addWidget(m_warning);
    }

    // The id and the hint stand 40 apart, not 8 as in the groups above.
    QVBoxLayout* device = accountHeaderGroup(column, spacing);
    m_deviceId = new SmallDesc(QStringLiteral("Device ID"), actorId, this);
    device->addWidget(m_deviceId);
    if (look.showsHint) {
        // Not passed through centred(), unlike the warning, so the hint keeps the alignment
        // textStyle() gives.
        ui::TextStyle style = textStyle(CONSTANT::FONT_SIZE::BASE, DSGray());
        style.lineSpacing = 2;
        m_hint = new ui::Text(localizedString(QStringLiteral("$after_login_app_unresponsive_please_wait")),
                              style, this);
        device->addWidget(m_hint);
    }
}

} // namespace kairu
