/*
 * Builds two cards: links for changing the language and helping to translate, then one row per
 * contributor. What the services provide decides which links exist, and the first card is hidden
 * when there are none. Both link rows come from linkRow, and translatorRow assembles a
 * contributor's row with its icons and mark. Clicks act on copies of the commands and addresses,
 * so nothing depends on the services structure after construction.
 */
#include "gui/preferences/SettingLanguageView.h"

#include "app/design/Palette.h"
#include "app/model/LinkOpener.h"
#include "app/model/project/SettingColorTheme.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextStyles.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/TemplateImageView.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int linkIconSize = 18;
constexpr int linkSpacing = 12;
constexpr int markSize = 10;
constexpr int markSpacing = 4;
constexpr qreal markTextSize = 10; // CONSTANT.FONT_SIZE.XS

// The desktop's own yellow, which the palette does not name.
const ui::NamedColor& markYellow()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const ui::NamedColor yellow{QColor(0xFF, 0xCC, 0x00), QColor(0xFF, 0xD6, 0x0A)};
    return yellow;
}

SettingAnyItem* linkRow(ui::Animator& animator, const QString& title, const QString& subtitle,
                        const QString& symbol, QStringView tint, std::function<void()> action)
{
    // Created without a parent; the group that receives the row takes ownership of it.
    auto* row = new SettingAnyItem(animator, {.title = DisplayText(title),
                                              .subtitle = DisplayText(subtitle),
                                              .systemName = symbol,
                                              .tintColor = settingColorTheme(tint),
                                              .itemType = SettingAnyItem::ItemType::ExternalLink,
                                              .variant = SettingAnyItem::Variant::Base,
                                              .withHover = false});
    tappable(row, std::move(action));
    return row;
}

} // namespace

SettingLanguageView::SettingLanguageView(Services services, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingLanguageView"));
    QList<QWidget*> general;
    // Both parts are needed: without a command there is nothing to start, and calling an empty
    // std::function throws.
    if (services.regionSettings && services.launch) {
        // The action holds its own copies of the command and the launcher, because `services` is a
        // by-value parameter that is gone when a click arrives.
        m_changeLanguage = linkRow(
            services.animator, QStringLiteral("$change_language"),
            QStringLiteral("Click here to open System Preferences > Language & Region > Choose Apps Tab > "
                           "Click (+) icon > Kairu > And set to your preferred language"),
            QStringLiteral("quote.bubble"), u"purple500",
            [command = *services.regionSettings, launch = services.launch] { launch(command); });
        general << m_changeLanguage;
    }
    // The address is likewise copied into the action. Without a site, m_helpTranslate stays null.
    if (services.translationSite) {
        m_helpTranslate =
            linkRow(services.animator, QStringLiteral("Help translate Kairu!"),
                    QStringLiteral(
                        "Do you want to see Kairu in your language? Find translations that you think could "
                        "be better? Help translate Kairu!"),
                    QStringLiteral("doc.append.fill"), u"purple600",
                    [url = *services.translationSite] { openURL(url); });
        general << m_helpTranslate;
    }

    QList<QWidget*> translators;
    for (const Contributor& contributor : services.contributors) {
        // The rows are kept in two lists because a QList of SettingAnyItem pointers does not
        // convert to the QList of QWidget pointers the group takes.
        m_translatorRows << translatorRow(services.animator, contributor);
        translators << m_translatorRows.last();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    // Created even when it has no rows, so general() never returns null after construction.
    m_general = new SettingGroup(DisplayText(QStringLiteral("General")), std::nullopt, general, this);
    m_translators = new SettingGroup(std::nullopt, std::nullopt, translators, this);
    column->addWidget(m_general);
    column->addWidget(m_translators);
    // Both of its rows depend on this desktop and this build: without either, no empty card under a title.
    m_general->setHidden(general.isEmpty());
}

// Puts the profile icons, and below them the mark of a principal translator, into one trailing
// widget that becomes the row's content.
SettingAnyItem* SettingLanguageView::translatorRow(ui::Animator& animator, const Contributor& contributor)
{
    auto* trailing = new QWidget;
    auto* stack = new QVBoxLayout(trailing);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* links = new QHBoxLayout;
    links->setSpacing(linkSpacing);
    // Pairs each optional address with its icon so one loop handles them all; the order here is
    // the order on screen. The pointers refer into `contributor` and are used only during this
    // call.
    const std::pair<const std::optional<QString>*, const ImageResource*> profiles[] = {
        {&contributor.twitter, &ImageResource::twitter()},
        {&contributor.instagram, &ImageResource::instagram()},
        {&contributor.website, &ImageResource::globe()},
    };
    for (const auto& [address, image] : profiles) {
        // One star gives the optional, two give the address in it. A contributor with only a
        // website gets a single icon and no gaps for the others.
        if (!*address)
            continue;
        auto* icon = new TemplateImageView(*image, DSGray(), linkIconSize);
        icon->setObjectName(image->name);
        // The field holds the whole address; it is opened as it is.
        tappable(icon, [url = **address] { openURL(url); });
        links->addWidget(icon, 0, Qt::AlignVCenter);
    }
    stack->addLayout(links);
    // Has to follow addLayout: QLayout looks the nested layout up among its items and changes
    // nothing if it is not there.
    stack->setAlignment(links, Qt::AlignTrailing);
    if (contributor.isPrincipal) {
        auto* mark = new QHBoxLayout;
        mark->setSpacing(markSpacing);
        auto* label = new ui::Text(DisplayText(QStringLiteral("$initial_translator")).text(),
                                   textStyle(markTextSize, DSGray()));
        label->setObjectName(QStringLiteral("initialTranslator"));
        mark->addWidget(label, 0, Qt::AlignVCenter);
        auto* star = new TemplateImageView(ImageResource::star(), markYellow(), markSize);
        star->setObjectName(QStringLiteral("star"));
        mark->addWidget(star, 0, Qt::AlignVCenter);
        stack->addLayout(mark);
        stack->setAlignment(mark, Qt::AlignTrailing);
    }
    // Name and language are passed verbatim so that they are shown as written and not looked up as
    // keys.
    auto* row = new SettingAnyItem(
        animator, {.title = DisplayText::verbatim(contributor.name),
                   .subtitle = DisplayText::verbatim(stringLocale(contributor.countryLanguage)),
                   .itemType = SettingAnyItem::ItemType::Base,
                   .content = trailing});
    // The contributor's id as object name tells the rows apart in a search by name.
    row->setObjectName(contributor.id());
    return row;
}

} // namespace kairu
