/*
 * Builds one group of widgets for each phase out of the profile's overrides and the latest reading
 * of the installed applications. Nothing edits these widgets in place: removing a row or
 * confirming the chooser writes a new list to the overrides, and the sync that follows makes
 * refresh() replace both groups. The phase is turned into member pointers in one helper, so
 * reading, writing and drawing share their code for both phases. Widget pointers taken from the
 * page therefore last only until the next refresh.
 */
#include "gui/guards/SessionAppBlockerView.h"

#include "gui/design/AnalyticsIconButton.h"
#include "gui/guards/ApplicationChooser.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SyncingParams.h"
#include "platform/ui/Sync.h"

#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int appIconSize = 24;

// What differs between the phases: which two optional settings are edited and which text keys head
// the group. The key paths are applied to a UserSettingOptional with `.*`, so one function can
// read or write either phase's field.
struct AppBlockerFields
{
    UserSettingKeyPath<bool> enable;
    UserSettingKeyPath<QStringList> list;
    QString title;
    QString subtitle;
};

AppBlockerFields appBlockerFields(SessionAppBlockerView::Phase phase)
{
    if (phase == SessionAppBlockerView::Phase::session)
        return {&UserSettingOptional::enableSessionAppBlocker,
                &UserSettingOptional::sessionBundleIdentifiersToBlock, QStringLiteral("$session"),
                QStringLiteral("$app_blocker_block_on_session_subtitle")};
    // Reached for every phase other than session, so a further phase would silently edit the break
    // settings until it gets a branch of its own.
    return {&UserSettingOptional::enableBreakAppBlocker, &UserSettingOptional::breakBundleIdentifiersToBlock,
            QStringLiteral("$break"), QStringLiteral("$app_blocker_block_on_break_subtitle")};
}

// The application's icon, or an empty square of the same size so titles line up.
QLabel* applicationIconView(const std::optional<QString>& image)
{
    auto* label = new QLabel;
    label->setFixedSize(appIconSize, appIconSize);
    if (image && !image->isEmpty()) {
        // An absolute path is loaded as an image file, anything else is looked up as a name in the
        // icon theme: "/opt/x/icon.png" takes the first way, "firefox" the second.
        const QIcon icon = QFileInfo(*image).isAbsolute() ? QIcon(*image) : QIcon::fromTheme(*image);
        // A name the theme doesn't know gives a null icon. The label then stays blank but keeps
        // its fixed size.
        if (!icon.isNull())
            label->setPixmap(icon.pixmap(appIconSize, appIconSize));
    }
    return label;
}

} // namespace

SessionAppBlockerView::SessionAppBlockerView(Services services, ProfileDetailViewParams params,
                                             QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_params(syncingParams(std::move(params), this))
{
    setObjectName(QStringLiteral("SessionAppBlockerView"));
    // Never squeezed below what its rows need: the editor's scrolling sizes the page by its minimum, and a
    // long list would otherwise run under the sheet's edge, out of reach.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Every write of the rows comes back to the page, which builds itself again from the overrides.
    ui::onSync(this, [this] { refresh(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    column->setAlignment(Qt::AlignTop);

    // Asked once, while the page is built. refresh() replaces only the two phase groups, so this
    // row neither appears nor goes away later in the page's life. A missing function counts as no
    // reason.
    const QString reason = m_services.unavailableReason ? m_services.unavailableReason() : QString();
    if (!reason.isEmpty()) {
        m_unavailable = new SettingAnyItem(m_services.animator,
                                           {.title = DisplayText(QStringLiteral("$app_blocker_unavailable")),
                                            .subtitle = DisplayText::verbatim(reason)});
        m_unavailableGroup = new SettingGroup(std::nullopt, std::nullopt, {m_unavailable});
        column->addWidget(m_unavailableGroup);
    }
    m_session = generateAppBlocker(Phase::session);
    m_break = generateAppBlocker(Phase::breakTime);
    column->addWidget(m_session.container);
    column->addWidget(m_break.container);
}

SessionAppBlockerView::~SessionAppBlockerView() = default;

ApplicationChooser* SessionAppBlockerView::chooser() const
{
    return m_chooser;
}

// Reads the overrides afresh and returns new widgets in a container without a parent. The caller
// must put the container into the page's layout, which makes the page its owner.
SessionAppBlockerView::Group SessionAppBlockerView::generateAppBlocker(Phase phase)
{
    const AppBlockerFields f = appBlockerFields(phase);
    Group group;
    group.enable = new SettingCustomizableToggle(
        m_services.animator, m_services.appTheme,
        m_params.toCustomParams(f.enable, QStringLiteral("$enable_app_blocker")));
    // The break setting is read whichever phase is being built, but it matters only for the break
    // group. An unset override counts as off, so the extra switch appears only when the profile
    // itself holds true. Turning break blocking on or off shows or removes the switch through the
    // next refresh.
    const bool ownBreakBlocking = m_params.overrideSetting.get().enableBreakAppBlocker.value_or(false);
    if (phase == Phase::breakTime && ownBreakBlocking)
        group.alsoOnSessionEnd = new SettingCustomizableToggle(
            m_services.animator, m_services.appTheme,
            m_params.toCustomParams(&UserSettingOptional::alsoBreakAppBlockerOnSessionEnd,
                                    QStringLiteral("$also_enable_on_session_end")));

    // Only the profile's own list: an unset one shows nothing, whatever the default profile blocks.
    const QStringList list = ownList(phase);
    // Null while there is no reading yet. Holding the shared pointer here keeps the reading alive
    // while the items are built from the raw pointer.
    const std::shared_ptr<const DesktopApplications> applications =
        m_services.applications ? m_services.applications() : nullptr;
    // The namespace must be spelled out, because the member function of the same name hides the
    // free one.
    group.items = kairu::appBlockerItems(list, applications.get(), m_services.ownIdentifier);
    // The closure keeps the list these rows were built from. With rows a, b and c, the button on b
    // writes a and c, and the refresh that follows gives the new rows a new closure. Removing the
    // last row writes an empty list, which is still the profile's own and not the same as an unset
    // one.
    group.rows = appBlockerItems(group.items, [this, phase, list](const QString& id) {
        writeList(phase, removingApplication(list, id));
    });
    group.select = new SettingButton(
        m_services.animator, m_services.appTheme, DisplayText(QStringLiteral("$select_application_to_block")),
        SettingButton::Variant::Primary, false, [this, phase] { selectApplications(phase); });

    QList<QWidget*> switches{group.enable};
    if (group.alsoOnSessionEnd)
        switches.append(group.alsoOnSessionEnd);
    QList<QWidget*> listItems;
    for (SettingAnyItem* row : group.rows)
        listItems.append(row);
    // Added after the rows, so the group always has content: with an unset or empty list it holds
    // just this button.
    listItems.append(group.select);

    group.container = new QWidget;
    auto* layout = new QVBoxLayout(group.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SettingPageColumn::spacing);
    layout->addWidget(new SettingGroup(DisplayText(f.title), DisplayText(f.subtitle), switches));
    layout->addWidget(new SettingGroup(std::nullopt, std::nullopt, listItems));
    return group;
}

QList<SettingAnyItem*>
SessionAppBlockerView::appBlockerItems(const QList<ApplicationBlockModel>& items,
                                       const std::function<void(const QString&)>& onRemoveItem)
{
    QList<SettingAnyItem*> rows;
    for (const ApplicationBlockModel& item : items) {
        // Copied for the closure below, which outlives both the loop and the item it refers to.
        const QString id = item.bundleIdentifier;
        auto* remove = new AnalyticsIconButton(m_services.animator,
                                               {.variant = AnalyticsIconButton::Variant::X,
                                                .isWhite = false,
                                                .action = [onRemoveItem, id] { onRemoveItem(id); }});
        auto* row = new SettingAnyItem(m_services.animator, {.title = DisplayText(item.title),
                                                             .subtitle = DisplayText::verbatim(id),
                                                             .iconView = applicationIconView(item.image),
                                                             .content = remove});
        row->setObjectName(QStringLiteral("appBlockerRow:") + id);
        rows.append(row);
    }
    return rows;
}

// An unset list and an empty one both come back as empty. Code that must tell them apart has to
// look at the optional itself, as the chooser's handler does.
QStringList SessionAppBlockerView::ownList(Phase phase) const
{
    return (m_params.overrideSetting.get().*appBlockerFields(phase).list).value_or(QStringList());
}

// Takes the current overrides whole, changes one field and sets them whole again, so the other
// edits survive. The copy must be taken right before the write, as an older one would undo what
// was edited meanwhile.
void SessionAppBlockerView::writeList(Phase phase, const QStringList& list)
{
    UserSettingOptional value = m_params.overrideSetting.get();
    value.*appBlockerFields(phase).list = list;
    m_params.overrideSetting.set(value);
}

void SessionAppBlockerView::selectApplications(Phase phase)
{
    // An earlier chooser may still be open, perhaps for the other phase. It is closed first
    // because m_chooser follows only one dialog.
    if (m_chooser)
        m_chooser->close();
    const std::shared_ptr<const DesktopApplications> applications =
        m_services.applications ? m_services.applications() : nullptr;
    // Without a reading the chooser still opens, with an empty list.
    QList<DesktopEntry> entries = applications ? applications->visibleEntries() : QList<DesktopEntry>();
    // The app must not be offered for blocking itself.
    entries.removeIf([this](const DesktopEntry& entry) { return entry.id == m_services.ownIdentifier; });
    m_chooser = new ApplicationChooser(entries, this);
    connect(m_chooser, &ApplicationChooser::chosen, this, [this, phase](const QStringList& chosen) {
        // Read again now: the list may have changed while the chooser was open.
        const std::shared_ptr<const DesktopApplications> now =
            m_services.applications ? m_services.applications() : nullptr;
        const QStringList list = ownList(phase);
        // With an unset list and nothing chosen, both lists are empty and no value is set, so
        // nothing is written. With the list a and the choice b, the result is a, b and is written.
        // A list that is already set is written even when it comes out unchanged.
        const QStringList next =
            appendingChosenApplications(list, chosen, now.get(), m_services.ownIdentifier);
        // Choosing nothing new leaves an unset list unset.
        if (next != list || (m_params.overrideSetting.get().*appBlockerFields(phase).list).has_value())
            writeList(phase, next);
    });
    // Returns at once, so the choice arrives only through the connection made above.
    m_chooser->open();
}

void SessionAppBlockerView::refresh()
{
    // Both phases are made again; what the user clicked goes once the click has ended.
    for (auto [phase, group] :
         {std::pair{Phase::session, &m_session}, std::pair{Phase::breakTime, &m_break}}) {
        // The old pointers are copied before the assignment overwrites them, as the old container
        // is still needed for the swap.
        const Group old = *group;
        *group = generateAppBlocker(phase);
        // Swapping in place keeps the order of the page: the session group above the break group,
        // both below the unavailable row if there is one.
        layout()->replaceWidget(old.container, group->container);
        // Deletion waits for the event loop, and leaving the layout doesn't hide a widget. Without
        // this the old group could show over the new one until then.
        old.container->hide();
        old.container->deleteLater();
    }
}

SettingCustomizableToggle* SessionAppBlockerView::enableToggle(Phase phase) const
{
    return phase == Phase::session ? m_session.enable : m_break.enable;
}

// The reference stays valid as long as the page, but each refresh assigns new content to it.
const QList<ApplicationBlockModel>& SessionAppBlockerView::items(Phase phase) const
{
    return phase == Phase::session ? m_session.items : m_break.items;
}

// The list is a copy, yet the rows in it belong to the page and are deleted after the next
// refresh.
QList<SettingAnyItem*> SessionAppBlockerView::rows(Phase phase) const
{
    return phase == Phase::session ? m_session.rows : m_break.rows;
}

SettingButton* SessionAppBlockerView::selectButton(Phase phase) const
{
    return phase == Phase::session ? m_session.select : m_break.select;
}

} // namespace kairu
