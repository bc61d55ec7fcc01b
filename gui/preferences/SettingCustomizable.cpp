/*
 * Builds a settings row whose look follows the callbacks in its shape. The constructor lays out
 * the optional check box beside a body with the title, the control and the optional default text.
 * `sync` then reads the callbacks again and updates the parts in place; it runs once at
 * construction, after the check box changes the setting, and on a scheduled sync.
 */
#include "gui/preferences/SettingCustomizable.h"

#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/CheckmarkToggleStyle.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle textStyle(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = size;
    style.color = color;
    return style;
}

} // namespace

SettingCustomizable::SettingCustomizable(ui::Animator& animator, const AppTheme& appTheme, Shape shape,
                                         QWidget* trailingView, QWidget* parent)
    : SettingShell(ui::NamedColor::fixed(Qt::transparent), true, nullptr, parent), m_shape(std::move(shape)),
      m_trailingView(trailingView)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    if (!m_shape.isDefaultSetting) {
        // The change is stored before `sync` runs, since `sync` asks `isEnabled` again and would
        // otherwise show the old state.
        m_checkbox = new CheckmarkToggleStyle(animator, appTheme,
                                              {[this] { return m_shape.isEnabled(); },
                                               [this](const bool& on) {
                                                   m_shape.setCustom(on);
                                                   sync();
                                               }});
        m_checkbox->setObjectName(QStringLiteral("custom"));
        m_checkbox->setAccessibleName(localizedString(QStringLiteral("$custom")));
        line->addWidget(m_checkbox, 0, Qt::AlignVCenter);
    }

    // The body is a widget of its own, beside the check box, so that its layer can be dimmed while
    // the check box stays at full opacity.
    m_body = new QWidget;
    auto* bodyLine = new QHBoxLayout(m_body);
    bodyLine->setContentsMargins(0, 0, 0, 0);
    bodyLine->setSpacing(spacing);
    m_title = new ui::Text(localizedString(m_shape.title), textStyle(titleSize, DSBlack()));
    bodyLine->addWidget(m_title, 0, Qt::AlignVCenter);
    bodyLine->addStretch(1);
    auto* trailing = new QVBoxLayout;
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->setSpacing(spacing);
    trailing->addWidget(m_trailingView, 0, Qt::AlignRight | Qt::AlignVCenter);
    if (!m_shape.isDefaultSetting) {
        ui::TextStyle style = textStyle(defaultTextSize, DSGray());
        style.alignment = ui::TextAlignment::trailing;
        m_defaultText =
            new ui::Text(localized(QStringLiteral("Default is %@"), m_shape.defaultValue()), style);
        m_defaultText->setMaximumWidth(defaultTextMaxWidth);
        trailing->addWidget(m_defaultText, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    bodyLine->addLayout(trailing);
    line->addWidget(m_body, 1);
    setShellContent(content);

    ui::onSync(this, [this] { sync(); });
    // Sets the first visibility and opacity. During this constructor the virtual `syncControl`
    // resolves to the empty one here, so a subclass's control, whose pointer is not set yet, is
    // not touched.
    sync();
}

double SettingCustomizable::bodyOpacity() const
{
    return ui::layer(m_body)->state().opacity;
}

void SettingCustomizable::sync()
{
    const bool enabled = m_shape.isEnabled();
    // Null on the default profile, as is the default text below.
    if (m_checkbox)
        m_checkbox->sync();
    m_trailingView->setVisible(enabled);
    ui::layer(m_body)->setOpacity(enabled ? 1.0 : inheritedOpacity);
    // The default is read again because it may have changed since the text was built.
    if (m_defaultText)
        m_defaultText->setText(localized(QStringLiteral("Default is %@"), m_shape.defaultValue()));
    // Comes last, so a subclass finds the row's own parts already up to date.
    syncControl();
}

} // namespace kairu
