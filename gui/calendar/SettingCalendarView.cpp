/*
 * Shows the calendar settings in one of two forms: a single row asking for access, or the full set
 * of switches and the list of calendars. rebuild() picks the form and notes in m_builtWithAccess
 * and m_builtWithDisplay what it was built for; the signal handlers compare against these to tell
 * whether a new build is needed or only the list or a label has to change. The row pointers refer
 * to widgets of the current content and are null for rows it lacks. The sheet for choosing the
 * default calendar belongs to the view itself, apart from that content.
 */
#include "gui/calendar/SettingCalendarView.h"

#include "app/calendar/types/CalendarManager.h"
#include "app/design/Palette.h"
#include "app/preferences/CalendarSettingsModel.h"
#include "app/settings/appstate/AppState.h"
#include "gui/calendar/CalendarDot.h"
#include "gui/calendar/GroupedCalendarItems.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/AppStateToggle.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingShell.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/ui/Text.h"

#include <QDialog>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Takes `widget` out of its layout at once and deletes it once the events under way are done: it may be the
// very switch whose click led here.
void retire(QWidget* widget)
{
    // Null is accepted because the first rebuild() has no content to replace.
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

SettingCalendarView::SettingCalendarView(ui::Animator& animator, const AppTheme& appTheme,
                                         CalendarSettingsModel& model, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_appTheme(appTheme), m_model(model),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("SettingCalendarView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    CalendarManager& manager = model.calendarManager();
    // Announced at every store change, changed or not.
    connect(&manager, &CalendarManager::authorizationStatusChanged, this, [this] {
        // Only a change of access alters the form of the page. With access unchanged, the
        // calendars themselves may still differ, so the list alone is made again and the other
        // rows stay as they are.
        if (m_model.hasFullCalendarAccess() != m_builtWithAccess) {
            rebuild();
            return;
        }
        refreshShownGroup();
    });
    AppState& appState = model.appState();
    connect(&appState, &AppState::showUserCalendarChanged, this, [this](bool shown) {
        // Without access the page has no rows that depend on this setting, so there is nothing to
        // rebuild; the next build reads the value itself. A signal that repeats the value already
        // built for is dropped.
        if (m_builtWithAccess && shown != m_builtWithDisplay)
            rebuild();
    });
    connect(&appState, &AppState::defaultCalendarIdentifierChanged, this, [this] {
        // The label exists only while access is given and calendars are displayed.
        if (m_defaultCalendarLabel)
            m_defaultCalendarLabel->setText(m_model.defaultCalendarTitle());
    });
    rebuild();
}

SettingCalendarView::~SettingCalendarView()
{
    // The sheet's callbacks capture this view, so it is closed while the view's members still
    // exist.
    closePicker();
}

void SettingCalendarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // rebuild() may have taken a follower already, as it does in the constructor, so one is taken
    // only if the list is there and none is held.
    if (m_shownGroup && !m_storeFollower)
        m_storeFollower = m_model.followStore();
    // A folder changed while the app ran shows at once.
    m_model.refreshStatus();
}

void SettingCalendarView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Lets go of the store while the page is hidden; showEvent() takes it up again.
    m_storeFollower.reset();
}

// Forgets the pointers without deleting anything. The widgets belong to the retired content and go
// with it, after which these pointers would dangle. m_content is left out because rebuild()
// assigns it straight away.
void SettingCalendarView::clearRows()
{
    m_accessRow = nullptr;
    m_sessionToggle = nullptr;
    m_displayToggle = nullptr;
    m_defaultCalendarRow = nullptr;
    m_defaultCalendarLabel = nullptr;
    m_durationPicker = nullptr;
    m_durationToggle = nullptr;
    m_hideAll = nullptr;
    m_shownGroup = nullptr;
    m_contentLayout = nullptr;
    m_sourceHeaders.clear();
    m_calendarRows.clear();
}

// The order matters. The old content is retired and its pointers cleared first, since each build
// function sets only the pointers of its own form. Both flags are stored before building, because
// buildFullContent() reads m_builtWithDisplay to decide which rows to make.
void SettingCalendarView::rebuild()
{
    retire(m_content);
    clearRows();
    m_builtWithAccess = m_model.hasFullCalendarAccess();
    m_builtWithDisplay = m_model.appState().showUserCalendar();
    m_content = m_builtWithAccess ? buildFullContent() : buildAccessContent();
    m_column->addWidget(m_content);
    // The list follows the store only while it is on the page.
    m_storeFollower.reset();
    // m_shownGroup is set exactly when the row that opens the sheet is present. If that row is
    // gone, an open sheet is closed too; otherwise the sheet outlasts the rebuild, being a child
    // of the view and not of the content.
    if (m_shownGroup)
        m_storeFollower = m_model.followStore();
    else
        closePicker();
}

// The click only asks for access. The page changes later, when the manager announces its status
// and the constructor's handler finds that access differs from what was built. The content is made
// without a parent and gets one when rebuild() adds it to the column.
QWidget* SettingCalendarView::buildAccessContent()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_accessRow = new SettingAnyItem(
        m_animator, {.title = DisplayText(QStringLiteral("$tap_here_to_configure_kairu_permission")),
                     .subtitle = DisplayText(QStringLiteral("$give_kairu_permission_to_access_calendar")),
                     .itemType = SettingAnyItem::ItemType::ExternalLink,
                     .variant = SettingAnyItem::Variant::Base,
                     .withHover = false});
    tappable(m_accessRow, [this] { m_model.askForFullAccess(); });
    layout->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_accessRow}));
    return content;
}

// Builds up to four groups from top to bottom: the session switch, the display settings, the
// button that hides all calendars, and the list. With the display switched off only the first two
// are made, and the second holds just its switch.
QWidget* SettingCalendarView::buildFullContent()
{
    AppState& appState = m_model.appState();
    // Capturing this reference in the callbacks below binds them to the model object itself, so
    // they stay valid after the function returns, as long as the model lives. The same holds for
    // appState.
    CalendarSettingsModel& model = m_model;
    auto* content = new QWidget;
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(SettingPageColumn::spacing);

    m_sessionToggle = appStateToggle(
        m_animator, m_appTheme, appState, QStringLiteral("$calendar_show_session_on_calendar"),
        &AppState::syncSessionEventOnUserCalendar,
        [&model](bool on) { model.setSyncSessionEventOnUserCalendar(on); },
        &AppState::syncSessionEventOnUserCalendarChanged);
    m_contentLayout->addWidget(new SettingGroup(
        std::nullopt, DisplayText(QStringLiteral("$calendar_show_session_on_calendar_details")),
        {m_sessionToggle}));

    m_displayToggle = appStateToggle(
        m_animator, m_appTheme, appState, QStringLiteral("$calendar_show_calendar_on_session"),
        &AppState::showUserCalendar, [&model](bool on) { model.setShowUserCalendar(on); },
        &AppState::showUserCalendarChanged);
    // The switch is in the group whatever its value, so the display can be turned on again from
    // here.
    QList<QWidget*> displayRows{m_displayToggle};
    if (m_builtWithDisplay) {
        m_defaultCalendarLabel = new PreferenceLabel(DisplayText::verbatim(model.defaultCalendarTitle()),
                                                     DSBlack(), ui::TextAlignment::trailing);
        m_defaultCalendarRow =
            new SettingAnyItem(m_animator, {.title = DisplayText(QStringLiteral("$default_calendar")),
                                            .itemType = SettingAnyItem::ItemType::Modal,
                                            .variant = SettingAnyItem::Variant::Base,
                                            .withHover = false,
                                            .content = m_defaultCalendarLabel});
        tappable(m_defaultCalendarRow, [this] { openPicker(); });

        auto* duration = new SettingPicker(
            m_animator, DSPicker::Params<int>{
                            .title = QStringLiteral("$default_calendar_duration_minute"),
                            .selection = {[&appState] { return appState.defaultCalendarDurationMinute(); },
                                          [&appState](const int& minutes) {
                                              appState.setDefaultCalendarDurationMinute(minutes);
                                          }},
                            .choices = CalendarSettingsModel::durationChoices(),
                            .itemFormatter = [](const int& minutes) { return QString::number(minutes); }});
        m_durationPicker = duration->picker();
        // The picker reads and writes through the two functions above, so the value lives in
        // AppState and this connection brings in changes made elsewhere. With the picker as
        // receiver, Qt drops the connection when a rebuild deletes it.
        connect(&appState, &AppState::defaultCalendarDurationMinuteChanged, m_durationPicker,
                &DSPicker::sync);

        m_durationToggle = appStateToggle(
            m_animator, m_appTheme, appState, QStringLiteral("$use_calendar_duration_for_session_start"),
            &AppState::useCalendarDurationWhenStartingSessionFromCalendar,
            [&appState](bool on) { appState.setUseCalendarDurationWhenStartingSessionFromCalendar(on); },
            &AppState::useCalendarDurationWhenStartingSessionFromCalendarChanged);
        displayRows << m_defaultCalendarRow << duration << m_durationToggle;
    }
    m_contentLayout->addWidget(new SettingGroup(std::nullopt, std::nullopt, displayRows));

    if (m_builtWithDisplay) {
        m_hideAll =
            new SettingButton(m_animator, m_appTheme, DisplayText(QStringLiteral("$calendar_hide_all")),
                              SettingButton::Variant::Secondary, false, [&model] { model.hideAll(); });
        m_contentLayout->addWidget(new SettingGroup(std::nullopt, std::nullopt, {m_hideAll}));
        // Built last to stand at the bottom. The pointer is kept because refreshShownGroup() later
        // finds the group's place in the layout by it.
        m_shownGroup = buildShownGroup();
        m_contentLayout->addWidget(m_shownGroup);
    }
    return content;
}

// Called for a full build and for a refresh of the list alone. The refresh does not pass through
// clearRows(), so the two lists are emptied here, or they would keep rows of the retired group.
// Each source gives a header followed by its calendars, all in one flat list of rows.
SettingGroup* SettingCalendarView::buildShownGroup()
{
    m_sourceHeaders.clear();
    m_calendarRows.clear();
    CalendarSettingsModel& model = m_model;
    QList<QWidget*> rows;
    for (const CalendarSourceGroup& group : model.sourceGroups()) {
        ui::TextStyle headerStyle;
        headerStyle.size = sourceHeaderSize;
        headerStyle.weight = ui::FontWeight::bold;
        headerStyle.color = DSGray();
        headerStyle.lineLimit = 1;
        // The account's name as the store has it.
        auto* header = new SettingShell(ui::NamedColor::fixed(Qt::transparent), false,
                                        new ui::Text(group.title, headerStyle));
        m_sourceHeaders.append(header);
        rows.append(header);
        for (const UserCalendar& calendar : group.calendars) {
            // Copied because the callbacks outlive the loop and the list of groups it runs over.
            const QString id = calendar.calendarIdentifier;
            auto* toggle =
                new DSToggle(m_animator, m_appTheme, calendar.title,
                             {[&model, id] { return model.isCalendarShown(id); },
                              [&model, id](const bool& shown) { model.setCalendarShown(id, shown); }});
            // Every switch listens to the shared set of identifiers, so a change made outside it
            // reaches it as well.
            connect(&model.appState(), &AppState::shownCalendarIdentifiersChanged, toggle, &DSToggle::sync);
            auto* row = new SettingAnyItem(m_animator, {.title = DisplayText::verbatim(calendar.title),
                                                        .iconView = new CalendarDot(calendar),
                                                        .itemType = SettingAnyItem::ItemType::Base,
                                                        .variant = SettingAnyItem::Variant::Base,
                                                        .withHover = false,
                                                        .content = toggle});
            rows.append(row);
            m_calendarRows.append({row, toggle, calendar});
        }
    }
    return new SettingGroup(DisplayText(QStringLiteral("$calendar_shown")), std::nullopt, rows);
}

// Replaces the list in its place, leaving the rest of the page alone. The label is renewed first,
// as a change in the store can also alter the default calendar's title.
void SettingCalendarView::refreshShownGroup()
{
    if (m_defaultCalendarLabel)
        m_defaultCalendarLabel->setText(m_model.defaultCalendarTitle());
    if (!m_shownGroup || !m_contentLayout)
        return;
    // Has to be read before retire() takes the group out of the layout; afterwards indexOf() would
    // give -1. With session, display and hide-all groups at 0, 1 and 2, the list is at 3, and the
    // new one goes in at 3 again.
    const int at = m_contentLayout->indexOf(m_shownGroup);
    retire(m_shownGroup);
    m_shownGroup = buildShownGroup();
    m_contentLayout->insertWidget(at, m_shownGroup);
}

void SettingCalendarView::openPicker()
{
    // One sheet at a time: a further click on the row does nothing while a sheet is held.
    if (m_pickerSheet)
        return;
    auto* sheet = new QDialog(this, Qt::Sheet | Qt::Dialog);
    sheet->setObjectName(QStringLiteral("CalendarPickerSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setFixedSize(pickerWidth, pickerHeight);
    CalendarSettingsModel& model = m_model;
    auto* picker = new GroupedCalendarItems(
        m_animator, m_appTheme, model.calendarManager(),
        GroupedCalendarItems::Params{.selectedCalendar = model.defaultCalendar(),
                                     .onCancel = [this] { closePicker(); },
                                     .onCalendarClick =
                                         [this, &model](const UserCalendar& calendar) {
                                             // If this changes the stored identifier, the
                                             // constructor's handler puts the new title in the
                                             // label, so nothing has to be updated here.
                                             model.chooseDefaultCalendar(calendar);
                                             closePicker();
                                         }},
        sheet);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picker);
    // Escape answers as the cancel button does.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // Stored before opening. open() returns at once instead of waiting for an answer, so the
    // result arrives later through the callbacks above.
    m_pickerSheet = sheet;
    sheet->open();
}

// Looked up among the sheet's children on each call, so no second pointer has to be kept in step;
// null when no sheet is held.
GroupedCalendarItems* SettingCalendarView::picker() const
{
    return m_pickerSheet ? m_pickerSheet->findChild<GroupedCalendarItems*>() : nullptr;
}

// Does nothing when no sheet is held, so the destructor and rebuild() can call it without asking.
void SettingCalendarView::closePicker()
{
    if (!m_pickerSheet)
        return;
    QDialog* sheet = m_pickerSheet;
    // Cleared before close(), so that a call arriving while the sheet closes stops at the check
    // above, and openPicker() can make a new sheet without waiting for the old one's deletion.
    m_pickerSheet = nullptr;
    // Closed now, deleted once the click that closed it is done.
    sheet->close();
}

} // namespace kairu
