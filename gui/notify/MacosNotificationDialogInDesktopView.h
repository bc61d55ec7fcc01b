#pragma once

#include <QRectF>
#include <QWidget>
#include <functional>

namespace kairu {

class MacosNotificationDialogView;

namespace ui {
class Animator;
class AnimationSettings;
} // namespace ui

// Where the imitated menu bar's parts go when the view is `width` wide: the three symbols and the clock at
// the trailing end.
struct DesktopMenuBarGeometry
{
    QRectF bar;
    QList<QRectF> symbols;
    QRectF clock;
};
DesktopMenuBarGeometry desktopMenuBarGeometry(qreal width);

// The notification banner as it appears on a desktop: under an imitated menu bar, at the trailing side,
// with its menu closed at first. The clock in the bar never moves.
class MacosNotificationDialogInDesktopView final : public QWidget
{
    Q_OBJECT

public:
    static inline const QStringList barSymbols{QStringLiteral("battery.100"), QStringLiteral("wifi"),
                                               QStringLiteral("magnifyingglass")};
    static inline const QString clockText = QStringLiteral("Mon Jul 1 00:00");
    static constexpr qreal trailingPadding = 24;

    MacosNotificationDialogInDesktopView(ui::Animator& animator, const ui::AnimationSettings& settings,
                                         std::function<void()> onAllowClick,
                                         std::function<void()> onDontAllowClick, QWidget* parent = nullptr);

    MacosNotificationDialogView& dialog() const { return *m_dialog; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MacosNotificationDialogView* m_dialog;
};

} // namespace kairu
