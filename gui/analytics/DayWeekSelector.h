#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class AnalyticsMenu;
class Clock;
class DayItem;
class PagedView;
class ProjectService;
class TimeSlideShowGenerator;

// The strip of the daily report: the seven days of one week as small buttons, a page per week. A click
// selects its day and leaves the strip on its week; a sideways drag turns to the week before or after and
// selects a day of it. Everything it shows lives in the day generator, which it only reads and commands.
class DayWeekSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripHeight = 54;
    static constexpr int itemSpacing = 4;

    DayWeekSelector(ui::Animator& animator, const Clock& clock, const ProjectService& projectService,
                    TimeSlideShowGenerator& daySlideShow, QWidget* parent = nullptr);
    // Over the day generator of the analytics menu.
    DayWeekSelector(ui::Animator& animator, const Clock& clock, const ProjectService& projectService,
                    AnalyticsMenu& menu, QWidget* parent = nullptr);

    PagedView* pager() const { return m_pager; }
    // The items of every week built now, and the item of `day` among them.
    QList<DayItem*> dayItems() const;
    DayItem* dayItem(const QDateTime& day) const;

    // One day's button with its today dot, styled for the generator's selection now.
    DayItem* renderDayItem(const QDateTime& day);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* renderPage(const QDateTime& firstDay);
    void pagesChanged();
    void refreshItems();
    void refresh(DayItem* item) const;
    void refresh(DayItem* item, const QDate& today) const;

    ui::Animator& m_animator;
    const Clock& m_clock;
    const ProjectService& m_projectService;
    TimeSlideShowGenerator& m_daySlideShow;
    PagedView* m_pager;
};

} // namespace kairu
