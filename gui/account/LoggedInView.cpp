/*
 * Shows the account page of a signed-in user: profile pickers, a newsletter card and the block for
 * deleting the account, in one column. The constructor builds the parts that stay and ends in
 * apply(), which takes in a state: it stores it, builds or drops the card, adds the deletion
 * prompt once it is needed and brings the controls up to date. Edits leave through the bindings
 * and callbacks in m_props; the newsletter switches read their values back from m_state.
 */
#include "gui/account/LoggedInView.h"

#include "app/account/LoginScreenRules.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/DSToggle.h"
#include "gui/design/FormStyles.h"
#include "gui/design/PillShell.h"
#include "gui/design/TextStyles.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPicker.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kairu {

namespace {

SettingPicker* profilePicker(ui::Animator& animator, const QString& title, ui::Binding<QString> selection,
                             const QStringList& choices)
{
    // The choices are the survey's titles, looked up as keys like every choice a picker shows.
    return new SettingPicker(
        animator, DSPicker::Params<QString>{.title = title,
                                            .selection = std::move(selection),
                                            .choices = choices,
                                            .itemFormatter = [](const QString& choice) { return choice; }});
}

} // namespace

LoggedInView::LoggedInView(ui::Animator& animator, const AppTheme& theme, Props props, const State& state,
                           QWidget* parent)
    : QWidget(parent), m_animator(animator), m_theme(theme), m_props(std::move(props)), m_state(state),
      m_column(new QVBoxLayout(this)), m_deleteBlock(new QVBoxLayout)
{
    setObjectName(QStringLiteral("LoggedInView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);

    m_profession = profilePicker(animator, QStringLiteral("$profession"), m_props.professionBinding,
                                 m_props.professionChoices);
    m_ageGroup = profilePicker(animator, QStringLiteral("$age_group"), m_props.ageGroupBinding,
                               m_props.ageGroupChoices);
    // Stands at index 0 of the column; buildNewsletterCard() counts on that when it inserts the
    // card at index 1.
    m_column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_profession, m_ageGroup}, this));

    m_deleteBlock->setContentsMargins(blockPadding, blockPadding, blockPadding, blockPadding);
    m_deleteBlock->setSpacing(blockSpacing);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_deleteButton = new QPushButton(localizedString(QStringLiteral("$delete_account")), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteAccountButton"));
    // The callback may be empty, and calling an empty std::function throws, so it is tested at
    // each click.
    connect(m_deleteButton, &QPushButton::clicked, this, [this] {
        if (m_props.onDeleteButtonAccountTapped)
            m_props.onDeleteButtonAccountTapped();
    });
    buttonRow->addWidget(m_deleteButton);
    m_deleteBlock->addLayout(buttonRow);
    m_column->addLayout(m_deleteBlock);
    // Comes last because apply() uses the pickers, the delete button and the deletion block made
    // above.
    apply(state);
}

void LoggedInView::apply(const State& state)
{
    // Compared before m_state is overwritten, or no change would ever be seen. In the
    // constructor's call both lists are already equal, so it is the missing card that causes the
    // first build; the same holds after the card was dropped.
    const bool listChanged = state.newsletters != m_state.newsletters || !m_card;
    m_state = state;
    const LoggedInPageLook look =
        loggedInPageLook(state.newsletters, state.newsletterLoading, state.showDeleteAccountPrompt,
                         state.deleteAccountButtonEnabled);

    if (!look.showsNewsletterCard) {
        // The labels and switches go with the card that holds them, so both lists are emptied too;
        // otherwise they would keep dangling pointers.
        delete m_card;
        m_card = nullptr;
        m_toggles.clear();
        m_labels.clear();
    } else if (listChanged) {
        buildNewsletterCard();
    }
    // Done for a kept card as well as a new one, since the loading state can change while the list
    // stays the same. The switches sync after m_state is set, because their getters read it.
    if (m_card) {
        ui::layer(m_card)->setOpacity(look.newsletterOpacity);
        m_card->setEnabled(look.newsletterEnabled);
        for (DSToggle* toggle : std::as_const(m_toggles))
            toggle->sync();
    }

    if (look.showsDeletePrompt && !m_prompt)
        buildDeletePrompt();
    // The field exists only once the prompt has been built. From then on both stay, even if a
    // later state does not ask for the prompt.
    if (m_deleteField)
        showBoundText(m_deleteField, m_props.deletePromptField);
    m_deleteButton->setEnabled(look.deleteButtonEnabled);
    m_profession->picker()->sync();
    m_ageGroup->picker()->sync();
}

// Makes all the rows anew from m_state.newsletters, so the state must be stored before the call. A
// previous card is deleted first; on the first call the pointer is null and the delete does
// nothing.
void LoggedInView::buildNewsletterCard()
{
    delete m_card;
    m_toggles.clear();
    m_labels.clear();

    // Has no parent until it is handed to the shell below.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(blockPadding, blockPadding, blockPadding, blockPadding);
    stack->setSpacing(blockSpacing);
    stack->addWidget(new ui::Text(localizedString(QStringLiteral("$newsletter")),
                                  textStyle(CONSTANT::FONT_SIZE::XL, DSBlack()), content));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(newsletterRowSpacing);
    for (const Newsletter& newsletter : std::as_const(m_state.newsletters)) {
        auto* row = new QWidget(content);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The variant is the server's text: shown as it is, only its first letter raised.
        ui::TextStyle labelStyle = textStyle(13, DSBlack());
        labelStyle.lineLimit = 1;
        auto* label = new ui::Text(newsletterLabel(newsletter.variant), labelStyle, row);
        // Copied for the closures below: they outlive the loop, and the reference into the list
        // does not survive the next change of m_state.
        const QString variant = newsletter.variant;
        const QString token = newsletter.token;
        // The switch shows the list's value; a flip only asks, and the list answers.
        auto* toggle = new DSToggle(m_animator, m_theme, label->text(),
                                    {[this, variant] {
                                         // Looks the newsletter up at each read, so it follows the
                                         // current state. With "news" on and "tips" off, the row
                                         // for "tips" reads false; a variant no longer in the list
                                         // also reads false, and of two equal variants the first
                                         // one counts.
                                         for (const Newsletter& item : std::as_const(m_state.newsletters))
                                             if (item.variant == variant)
                                                 return item.subscribed;
                                         return false;
                                     },
                                     [this, token](const bool& subscribe) {
                                         // The request names the newsletter by its token, while
                                         // the getter finds it by its variant. m_state is left
                                         // alone here; only apply() changes it.
                                         if (m_props.onToggleNewsletter)
                                             m_props.onToggleNewsletter(token, subscribe);
                                     }},
                                    row);
        line->addWidget(label, 1, Qt::AlignVCenter);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        // The taller part sets the height: a label of 16 beside a switch of 22 gives a row of 22,
        // with no margins to add.
        row->setFixedHeight(std::max(label->sizeHint().height(), toggle->sizeHint().height()));
        rows->addWidget(row);
        m_labels << label;
        m_toggles << toggle;
    }
    stack->addLayout(rows);
    ui::TextStyle note = textStyle(CONSTANT::FONT_SIZE::BASE, DSGray());
    note.lineSpacing = 2;
    stack->addWidget(
        new ui::Text(localizedString(QStringLiteral(
                         "$kairu_will_send_you_an_email_update_whenever_major_change_is_released")),
                     note, content));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_card = new PillShell({content}, this);
    m_card->setObjectName(QStringLiteral("newsletterCard"));
    // Between the profile group and the deletion block.
    m_column->insertWidget(1, m_card);
}

void LoggedInView::buildDeletePrompt()
{
    m_prompt = new ui::Text(deleteAccountPromptText(), textStyle(13, DSBlack()), this);
    m_deleteField = new QLineEdit(this);
    m_deleteField->setObjectName(QStringLiteral("deletePromptField"));
    m_deleteField->setPlaceholderText(QString());
    // textEdited fires for the user's typing but not for setText(), so text set by the program is
    // not sent back through the binding.
    connect(m_deleteField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_props.deletePromptField.set)
            m_props.deletePromptField.set(text);
    });
    // The constructor has already put the button row into this block, so indexes 0 and 1 place the
    // prompt and then the field above the button.
    m_deleteBlock->insertWidget(0, m_prompt);
    m_deleteBlock->insertWidget(1, m_deleteField);
}

} // namespace kairu
