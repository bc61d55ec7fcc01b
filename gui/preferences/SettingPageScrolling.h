#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;

namespace kairu {

class AppState;
class MainWindowObserver;
class SettingPage;
class SettingPageColumn;

// A settings page that scrolls: the page in a vertical scroll area, with an optional header above it (32
// points round it, a divider below) and an optional footer below it (a divider above, 24 points above and
// below it). Header and footer stay put while the page scrolls. A header brings the page's own top and
// bottom margins down to 32.
class SettingPageScrolling : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerPadding = 32;
    static constexpr int footerPadding = 24;
    static constexpr int pagePaddingWithHeader = 32;

    // No header or footer: null. Takes ownership of every view it is given.
    SettingPageScrolling(const AppState& appState, const MainWindowObserver& mainWindowObserver,
                         QWidget* header, QWidget* footer, const QList<QWidget*>& content,
                         QWidget* parent = nullptr);

    SettingPageColumn* headerPart() const { return m_header; }
    SettingPageColumn* footerPart() const { return m_footer; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    SettingPage* page() const { return m_page; }

private:
    SettingPageColumn* m_header = nullptr;
    SettingPageColumn* m_footer = nullptr;
    QScrollArea* m_scrollArea;
    SettingPage* m_page;
};

} // namespace kairu
