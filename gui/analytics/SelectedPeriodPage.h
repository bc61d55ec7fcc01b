#pragma once

#include "platform/color/NamedColor.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace kairu {

namespace ui {
class Animator;
}

// One page of a pager of periods. Only the selected period's page holds its content, which is costly (a live
// fetch and everything drawn from it); every other page shows the small spinner, so paging never keeps more
// than one content alive. It paints its whole area in its background colour beneath its content, so the
// pager can slide it as a picture.
class SelectedPeriodPage : public QWidget
{
    Q_OBJECT

public:
    // Builds the content of the period starting at `date` into `parent`.
    using ContentFactory = std::function<QWidget*(const QDateTime& date, QWidget* parent)>;

    // The factory is kept and called each time the page becomes the selected one.
    SelectedPeriodPage(ui::Animator& animator, const QDateTime& date, ContentFactory factory, bool selected,
                       ui::NamedColor background, QWidget* parent = nullptr);

    const QDateTime& date() const { return m_date; }
    bool isSelected() const { return m_selected; }
    // The period's content or the spinner.
    QWidget* content() const { return m_content; }

    // The content when `selected`, else the spinner; nothing changes when the page already shows that.
    void setSelected(bool selected);
    // Selects the page of `date` among `pages` and unselects the others, the others first: the page left
    // falls back to the spinner before the new one builds its content, so two contents are never alive at
    // once.
    static void selectOnly(const QList<SelectedPeriodPage*>& pages, const QDateTime& date);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    ui::Animator& m_animator;
    QDateTime m_date;
    ContentFactory m_factory;
    bool m_selected;
    ui::NamedColor m_background;
    QWidget* m_content = nullptr;
};

} // namespace kairu
