/*
 * Stacks an optional header, the scrolling page and an optional footer, once, in the constructor.
 * The header and footer parts are made without a parent and get one from the layout; a part that
 * is left out keeps its null pointer.
 */
#include "gui/preferences/SettingPageScrolling.h"

#include "gui/design/Divider.h"
#include "gui/design/PlainScrollArea.h"
#include "gui/preferences/SettingPage.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

SettingPageScrolling::SettingPageScrolling(const AppState& appState,
                                           const MainWindowObserver& mainWindowObserver, QWidget* header,
                                           QWidget* footer, const QList<QWidget*>& content, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (header) {
        m_header = new SettingPageColumn({header}, headerPadding);
        column->addWidget(m_header);
        column->addWidget(new Divider);
    }
    // Without a header no padding is passed, which leaves the choice to SettingPage's default of
    // 48.
    m_page = new SettingPage(appState, mainWindowObserver, content,
                             header ? std::optional<int>(pagePaddingWithHeader) : std::nullopt);
    m_page->setAutoFillBackground(false);
    // The page's own background shows through.
    m_scrollArea = plainScrollArea(m_page);
    // The stretch gives the spare height to the scroll area, so header and footer stay at the
    // edges.
    column->addWidget(m_scrollArea, 1);
    if (footer) {
        column->addWidget(new Divider);
        m_footer = new SettingPageColumn({footer}, footerPadding);
        column->addWidget(m_footer);
    }
}

} // namespace kairu
