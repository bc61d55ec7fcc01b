#pragma once

#include "app/growth/types/UserViewMenuItem.h"

#include <QWidget>

class QScrollArea;

namespace kairu {

class LoginViewContainer;
class ViewContext;

namespace ui {
class Animator;
}

// The user's page of the main window: the account view, in a scroll view across the full width. The page's
// tabs and their contents are defined beside it; the page itself shows only the account view.
class UserView : public QWidget
{
    Q_OBJECT

public:
    using MenuItems = UserViewMenuItem;
    static constexpr int progressSpacing = 12;
    static constexpr int progressPadding = 24;

    explicit UserView(const ViewContext& context, QWidget* parent = nullptr);

    LoginViewContainer* accountView() const { return m_account; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // The content of one tab: the checklist's sections as collapsed cards, a plain red fill, or nothing.
    static QWidget* SelectedView(MenuItems menuItem, ui::Animator& animator, QWidget* parent = nullptr);

private:
    QScrollArea* m_scroll;
    LoginViewContainer* m_account;
};

} // namespace kairu
