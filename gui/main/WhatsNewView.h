#pragma once

#include <QUrl>
#include <QWidget>
#include <optional>

namespace kairu {

class AppTheme;
class SmallButton;

namespace ui {
class Animator;
}

// The "what's new" sheet: a short text and a button that opens the changelog page in the desktop's browser.
// A build that names no website has no page to open: the button is not shown.
class WhatsNewView : public QWidget
{
    Q_OBJECT

public:
    WhatsNewView(ui::Animator& animator, const AppTheme& theme, std::optional<QUrl> changelog,
                 QWidget* parent = nullptr);

    SmallButton* openButton() const { return m_open; }

private:
    SmallButton* m_open = nullptr;
};

} // namespace kairu
