/*
 * Builds a page of two groups, one per phase, whose rows and site lists read and write the same
 * working overrides through bindings. An edit is written to the overrides, and the notification
 * that follows leads to refresh(), which has the rows read their values again. The widgets whose
 * shape depends on a value are replaced there: the break group when its extra row comes or goes, a
 * text area when the effective kind of list changes. The two Group members record what is built at
 * the moment, and refresh() compares the settings with them, so both must be filled before it
 * first runs.
 */
#include "gui/guards/SettingWebBlockerView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/guards/WebsiteBlocker.h"
#include "gui/design/TextArea.h"
#include "gui/preferences/SettingCustomizablePicker.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SyncingParams.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

using P = SettingWebBlockerView::Phase;

// The fields of one phase's row of the settings.
struct PhaseFields
{
    // Member pointers name a field without holding its value, so one key can be applied with .* to
    // the overrides as well as to the defaults.
    UserSettingKeyPath<bool> enable;
    UserSettingKeyPath<WebsiteBlockerType> type;
    UserSettingKeyPath<QString> allow;
    UserSettingKeyPath<QString> deny;
};

PhaseFields fields(P phase)
{
    if (phase == P::session)
        return {&UserSettingOptional::enableSessionWebsiteBlocker,
                &UserSettingOptional::sessionWebsiteBlockerType, &UserSettingOptional::sessionWebsiteToAllow,
                &UserSettingOptional::sessionWebsiteToDeny};
    return {&UserSettingOptional::enableBreakWebsiteBlocker, &UserSettingOptional::breakWebsiteBlockerType,
            &UserSettingOptional::breakWebsiteToAllow, &UserSettingOptional::breakWebsiteToDeny};
}

// The site list's frame: white, or black in the dark, with a light grey line inside its edge.
class TextAreaFrame : public QWidget
{
public:
    // The layout makes the area a child of this frame; refresh() relies on that when it reaches
    // the frame through the area's parent. The one-pixel margin keeps the area from covering the
    // painted line.
    explicit TextAreaFrame(TextArea* area)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(area);
        setMinimumSize(SettingWebBlockerView::textAreaMinWidth, SettingWebBlockerView::textAreaMinHeight);
        setMaximumHeight(SettingWebBlockerView::textAreaMaxHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Asks for the full 300 pixels of height; the Preferred policy lets a short window squeeze the
    // frame down to its minimum of 200.
    QSize sizeHint() const override
    {
        return {SettingWebBlockerView::textAreaMinWidth, SettingWebBlockerView::textAreaMaxHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        painter.fillRect(rect(), dark ? Qt::black : Qt::white);
        painter.setPen(QPen(DSLightGray().resolved(dark), 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen is centred on its path, so the path is moved in by half a pixel. At a
        // width of 300 it runs from 0.5 to 299.5 and covers exactly the outermost pixels.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

// The parameters are wrapped before any row is made, because the rows and lists take their
// bindings from m_params while they are being built.
SettingWebBlockerView::SettingWebBlockerView(Services services, ProfileDetailViewParams params,
                                             QWidget* parent)
    : QWidget(parent), m_services(services), m_params(syncingParams(std::move(params), this))
{
    setObjectName(QStringLiteral("SettingWebBlockerView"));
    // Every write of the rows and lists here comes back to the page, which shows what it changed.
    ui::onSync(this, [this] { refresh(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    column->setAlignment(Qt::AlignTop);
    if (m_services.blocker) {
        ui::TextStyle style;
        style.size = CONSTANT::FONT_SIZE::SM;
        style.color = DSMutedForeground();
        m_statusLine = new ui::Text(m_services.blocker->statusLine(), style);
        column->addWidget(m_statusLine);
        connect(m_services.blocker, &WebsiteBlocker::statusLineChanged, this,
                [this] { m_statusLine->setText(m_services.blocker->statusLine()); });
    }
    m_session = generateWebBlocker(Phase::session);
    m_break = generateWebBlocker(Phase::breakTime);
    column->addWidget(m_session.group);
    column->addWidget(m_break.group);
    // Both groups were just built from these overrides, so this first pass finds nothing to
    // replace and only syncs the rows.
    refresh();
}

// Returns the group without placing it in the column: the constructor appends it, while refresh()
// puts it where the old one stood.
SettingWebBlockerView::Group SettingWebBlockerView::generateWebBlocker(Phase phase)
{
    const PhaseFields f = fields(phase);
    Group group;
    group.enable = new SettingCustomizableToggle(
        m_services.animator, m_services.appTheme,
        m_params.toCustomParams(f.enable, QStringLiteral("$enable_website_blocker")));
    if (phase == Phase::breakTime && ownBreakBlocking())
        group.alsoOnSessionEnd = new SettingCustomizableToggle(
            m_services.animator, m_services.appTheme,
            m_params.toCustomParams(&UserSettingOptional::alsoBreakWebsiteBlockerOnSessionEnd,
                                    QStringLiteral("$also_enable_on_session_end")));
    group.type = new SettingCustomizablePicker(
        m_services.animator, m_services.appTheme, m_params.toCustomParams(f.type, QStringLiteral("$type")),
        QList<WebsiteBlockerType>{WebsiteBlockerType::DenyList, WebsiteBlockerType::AllowList},
        std::function<QString(const WebsiteBlockerType&)>([](const WebsiteBlockerType& type) {
            return type == WebsiteBlockerType::AllowList ? QStringLiteral("$allow_list")
                                                         : QStringLiteral("$deny_list");
        }));
    // The flag and the text area come from the same value. If they disagreed, refresh() would take
    // the wrong list for the right one and leave it showing.
    group.showsAllowList = effectiveAllowList(phase);
    group.text = makeTextArea(phase, group.showsAllowList);
    group.listGroup = new SettingGroup(std::nullopt, DisplayText(QStringLiteral("$website_to_block_details")),
                                       {new TextAreaFrame(group.text)});
    group.group = new SettingGroup(
        DisplayText(phase == Phase::session ? QStringLiteral("$session") : QStringLiteral("$break")),
        std::nullopt,
        group.alsoOnSessionEnd
            ? QList<QWidget*>{group.enable, group.alsoOnSessionEnd, group.type, group.listGroup}
            : QList<QWidget*>{group.enable, group.type, group.listGroup});
    return group;
}

// The area stays bound to one field for its whole life, which is why a change of kind needs a new
// area and leaves the other list's text untouched.
TextArea* SettingWebBlockerView::makeTextArea(Phase phase, bool allowList)
{
    const UserSettingKeyPath<QString> key = allowList ? fields(phase).allow : fields(phase).deny;
    const SettingOverridesBinding overrides = m_params.overrideSetting;
    // Stored as typed, an empty text too: it never goes back to unset from here.
    return new TextArea(m_services.scheduler,
                        {.placeholder = QString(),
                         .text = {[overrides, key] { return (overrides.get().*key).value_or(QString()); },
                                  [overrides, key](const QString& text) {
                                      // The overrides are written back as a whole, so they are
                                      // fetched anew at each edit; a copy kept from earlier would
                                      // undo what other rows wrote since.
                                      UserSettingOptional value = overrides.get();
                                      value.*key = text;
                                      overrides.set(value);
                                  }}});
}

// An unset override counts as off, even when the default turns break blocking on.
bool SettingWebBlockerView::ownBreakBlocking() const
{
    return m_params.overrideSetting.get().enableBreakWebsiteBlocker.value_or(false);
}

// The profile's own choice wins, then the default, then the deny list. With the override unset and
// AllowList as default the result is true; with both unset it is false.
bool SettingWebBlockerView::effectiveAllowList(Phase phase) const
{
    const UserSettingKeyPath<WebsiteBlockerType> key = fields(phase).type;
    const WebsiteBlockerType type =
        (m_params.overrideSetting.get().*key)
            .value_or((m_params.defaultSetting.*key).value_or(WebsiteBlockerType::DenyList));
    return type == WebsiteBlockerType::AllowList;
}

void SettingWebBlockerView::refresh()
{
    for (SettingCustomizable* row : findChildren<SettingCustomizable*>())
        row->sync();

    // The break group is made again with or without its extra row; what the user clicked goes once the
    // click has ended.
    if (ownBreakBlocking() != (m_break.alsoOnSessionEnd != nullptr)) {
        // For example, break blocking was just turned on while the extra row is still null: true
        // differs from false, so the group is rebuilt. Afterwards the two agree and later calls
        // skip this. The new group already shows the right list, so the loop below passes over it.
        const Group old = m_break;
        m_break = generateWebBlocker(Phase::breakTime);
        layout()->replaceWidget(old.group, m_break.group);
        old.group->hide();
        old.group->deleteLater();
    }

    for (auto [phase, group] :
         {std::pair{Phase::session, &m_session}, std::pair{Phase::breakTime, &m_break}}) {
        const bool allowList = effectiveAllowList(phase);
        // Typing in a list also leads here, so an area of unchanged kind must stay, or it would be
        // replaced under the user's cursor.
        if (allowList == group->showsAllowList)
            continue;
        group->showsAllowList = allowList;
        TextArea* old = group->text;
        group->text = makeTextArea(phase, allowList);
        auto* frame = old->parentWidget();
        frame->layout()->replaceWidget(old, group->text);
        old->hide();
        old->deleteLater();
    }
}

SettingCustomizableToggle* SettingWebBlockerView::enableToggle(Phase phase) const
{
    return phase == Phase::session ? m_session.enable : m_break.enable;
}

SettingCustomizablePicker* SettingWebBlockerView::typePicker(Phase phase) const
{
    return phase == Phase::session ? m_session.type : m_break.type;
}

// The result holds only until refresh() replaces the area, so ask again after a change of kind or
// of the break switch.
TextArea* SettingWebBlockerView::textArea(Phase phase) const
{
    return phase == Phase::session ? m_session.text : m_break.text;
}

} // namespace kairu
