#pragma once

#include "platform/color/NamedColor.h"

#include <QUrl>
#include <QWidget>
#include <optional>

namespace kairu {

class AppChannel;

// A surface that opens its link when clicked; with no link (none given, or no valid one) a click does
// nothing.
class ProjectLinkArea : public QWidget
{
    Q_OBJECT

public:
    ProjectLinkArea(AppChannel& channel, std::optional<QUrl> link, QWidget* parent = nullptr);

    std::optional<QUrl> link() const { return m_link; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppChannel& m_channel;
    std::optional<QUrl> m_link;
    bool m_pressed = false;
};

// The whole widget: its white background, and for the small family the widget's one link.
class ProjectWidgetSurface final : public ProjectLinkArea
{
    Q_OBJECT

public:
    ProjectWidgetSurface(QSize size, AppChannel& channel, std::optional<QUrl> link,
                         QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A category row: a rounded rectangle in its colour with the title in white, leading, inset on every edge;
// a click anywhere on it follows its link.
class ProjectRowView final : public ProjectLinkArea
{
    Q_OBJECT

public:
    ProjectRowView(QString title, ui::NamedColor fill, AppChannel& channel, std::optional<QUrl> link,
                   QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    ui::NamedColor m_fill;
};

} // namespace kairu
