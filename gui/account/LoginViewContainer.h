#pragma once

#include "app/account/LoginScreenRules.h"
#include "app/account/LoginViewModel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;

namespace kairu {

class KairuNewsletterAPIRepository;
class NewsletterMachineService;
class ViewContext;

namespace ui {
class TransitionSlot;
}

// Every account screen: the sign-in form, the expired sign-in, the signed-in account, the sync-strategy
// step, and the onboarding's account step. Builds one view model and one newsletter machine of its own from
// the app's services, picks the content from the view model's state, and wires each control to it. A content
// that leaves runs its removal through the kit's slot: the form starts over, the page stops following.
class LoginViewContainer : public QWidget
{
    Q_OBJECT

public:
    // The label of the sync-strategy step's one button, exactly as it has always read.
    inline static const QString immediateSuccessSyncLabel = QStringLiteral("Imediate Success Sync");
    static constexpr int contentSpacing = 12;
    static constexpr int onboardingEndSpacing = 32;
    static constexpr int onboardingIconSide = 120;
    static constexpr qreal onboardingDotsRadius = 10;

    LoginViewContainer(const ViewContext& context, LoginViewModel::ViewVariant variant,
                       QWidget* parent = nullptr);
    ~LoginViewContainer() override;

    LoginViewModel& viewModel() const { return *m_viewModel; }
    LoginContent content() const { return m_content; }
    // The current content's widget.
    QWidget* contentWidget() const;
    QWidget* column() const { return m_column; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    // Places the column in the scrolled canvas: as tall as the window, or as its content when that is more.
    void layoutColumn();
    std::unique_ptr<QWidget> buildContent(LoginContent content);
    QWidget* needPasswordView(const NeedPasswordViewState& state, QWidget* parent);
    QWidget* accountHeader(const LoggedInOrExpiredViewState& state, QWidget* parent);
    QWidget* accountPage(const LoggedInViewState& state, QWidget* parent);
    std::function<void()> onInsert(LoginContent content);
    std::function<void()> onRemove(LoginContent content);

    const ViewContext& m_context;
    std::unique_ptr<KairuNewsletterAPIRepository> m_newsletterRepository;
    std::unique_ptr<NewsletterMachineService> m_newsletterMachineService;
    std::unique_ptr<LoginViewModel> m_viewModel;
    QScrollArea* m_scroll;
    QWidget* m_canvas;
    QWidget* m_column;
    ui::TransitionSlot* m_slot;
    LoginContent m_content = LoginContent::form;
    // Re-reads the view model into the content on screen.
    std::function<void()> m_refreshContent;
};

} // namespace kairu
