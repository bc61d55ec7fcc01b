/*
 * Shows the default profile and the added ones as two groups on a scrolling page. The constructor
 * sets up what lasts: the header, the frame and an empty holder for each group. rebuild() then
 * replaces the groups inside the holders, at first and after every change the model signals, so
 * the order on the page stays fixed. Taps go to the model, and their effect comes back through
 * that signal.
 */
#include "gui/preferences/SettingProfileView.h"

#include "app/design/Palette.h"
#include "app/preferences/ProfileListModel.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/Checkmark.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPage.h"
#include "gui/preferences/SettingPageScrolling.h"
#include "gui/preferences/SettingTitle.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The entries are text keys, resolved through DisplayText, unlike the profile names further down,
// which are shown verbatim.
QWidget* profileExampleList(const QStringList& examples)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("profileExamples"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingProfileView::exampleSpacing);
    ui::TextStyle style;
    style.size = SettingProfileView::exampleSize;
    style.color = DSGray();
    style.fixedSizeVertical = true;
    for (const QString& key : examples) {
        auto* row = new QHBoxLayout;
        row->setSpacing(SettingProfileView::exampleSpacing);
        row->addWidget(new Checkmark(DisplayText()), 0, Qt::AlignVCenter);
        // Stretch 1 leaves the text all the width beside the checkmark.
        row->addWidget(new ui::Text(DisplayText(key).text(), style), 1, Qt::AlignVCenter);
        column->addLayout(row);
    }
    return list;
}

// Has no margins or spacing of its own, so the distance between groups comes from the page's
// column alone.
QVBoxLayout* profileGroupHolder(QWidget* holder)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

SettingProfileView::SettingProfileView(const Services& services, std::unique_ptr<ProfileListModel> model,
                                       const QStringList& examples, QWidget* parent)
    : QWidget(parent), m_services(services), m_model(std::move(model))
{
    setObjectName(QStringLiteral("SettingProfileView"));
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(headerSpacing);
    headerColumn->addWidget(new SettingTitle(QStringLiteral("$profile"),
                                             QStringLiteral("$profile_header_subtitle"),
                                             Qt::AlignLeading | Qt::AlignVCenter));
    m_examples = profileExampleList(examples);
    headerColumn->addWidget(m_examples);

    auto* defaultPart = new QWidget;
    m_defaultHolder = profileGroupHolder(defaultPart);
    auto* profilesPart = new QWidget;
    m_profilesHolder = profileGroupHolder(profilesPart);

    // The title goes in with the content rather than as the frame's header, so it scrolls along
    // and the page keeps its default padding.
    m_frame = new SettingPageScrolling(services.appState, services.mainWindowObserver, nullptr, nullptr,
                                       {header, defaultPart, profilesPart}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // Needs the examples, both holders and the frame, so it comes after all of them are set.
    rebuild();
    connect(m_model.get(), &ProfileListModel::changed, this, &SettingProfileView::rebuild);
}

// ProfileListModel is a complete type here, as deleting it through a unique_ptr requires.
SettingProfileView::~SettingProfileView() = default;

// Makes every row anew instead of comparing old with new, so row pointers taken earlier must not
// be used after a change.
void SettingProfileView::rebuild()
{
    m_examples->setVisible(m_model->showsExamples());
    // The handlers below capture this plain pointer, not the page.
    ProfileListModel* model = m_model.get();

    const Profile& defaultProfile = model->defaultProfile();
    // The default profile takes tint position 0; the other rows use the position the model gives
    // them, not their place in this loop.
    m_defaultRow = new SettingAnyItem(m_services.animator,
                                      {.title = DisplayText::verbatim(defaultProfile.name),
                                       .subtitle = DisplayText::verbatim(model->defaultProfileSummary()),
                                       .systemName = rowSymbol,
                                       .tintColor = ProfileListModel::tintColor(0),
                                       .itemType = SettingItemType::Modal});
    m_defaultRow->setObjectName(QStringLiteral("defaultProfileRow"));
    tappable(m_defaultRow, [model] { model->openDefaultProfile(); });
    replaceGroup(m_defaultHolder, m_defaultGroup,
                 new SettingGroup(std::nullopt, std::nullopt, {m_defaultRow}));

    // Emptied before the old group goes, since the list holds plain pointers to that group's rows.
    m_profileRows.clear();
    QList<QWidget*> rows;
    for (const ProfileListModel::Row& item : model->items()) {
        // The name and the rules are the user's own words: shown as written, never looked up.
        auto* row = new SettingAnyItem(
            m_services.animator, {.title = DisplayText::verbatim(item.profile.name),
                                  .subtitle = DisplayText::verbatim(generateProfileDescription(item.profile)),
                                  .systemName = rowSymbol,
                                  .tintColor = ProfileListModel::tintColor(item.position),
                                  .itemType = SettingItemType::Modal});
        row->setObjectName(item.profile.id);
        // The profile is copied into the handler, because the item it comes from need not last
        // until the tap.
        tappable(row, [model, profile = item.profile] { model->openProfile(profile); });
        m_profileRows << row;
        rows << row;
    }
    m_addButton = new SettingButton(m_services.animator, m_services.appTheme, QStringLiteral("$add_profile"),
                                    SettingButton::Variant::Primary, false, [model] { model->addProfile(); });
    // The button closes the group, so the group still has one row when no profile has been added.
    rows << m_addButton;
    replaceGroup(m_profilesHolder, m_profilesGroup, new SettingGroup(std::nullopt, std::nullopt, rows));
    // Both groups were swapped, so the column is measured and placed again at once for its new
    // height.
    m_frame->page()->relayout();
}

// `current` refers to the caller's member, which ends up pointing to the new group; it is null on
// the first build. The old group leaves the layout immediately and takes up no room, but is
// deleted later, since a tap on one of its rows may have led here.
void SettingProfileView::replaceGroup(QVBoxLayout* holder, SettingGroup*& current, SettingGroup* group)
{
    if (current) {
        holder->removeWidget(current);
        current->hide();
        current->deleteLater();
    }
    current = group;
    holder->addWidget(group);
}

} // namespace kairu
