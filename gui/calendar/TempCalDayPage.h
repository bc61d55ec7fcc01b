#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace kairu {

namespace ui {
class Animator;
}

// One page of the calendar day screen's pager. Only the selected day's page holds a day calendar, which is
// costly (a live fetch and a whole day of blocks); every other page shows the small spinner, so paging never
// keeps more than one calendar alive. It paints its whole area, the screen's card colour beneath its
// content, so the pager can slide it as a picture.
class TempCalDayPage : public QWidget
{
    Q_OBJECT

public:
    // Builds the calendar of `date` into `parent`.
    using CalendarFactory = std::function<QWidget*(const QDateTime& date, QWidget* parent)>;

    // The factory is kept and called each time the page becomes the selected one.
    TempCalDayPage(ui::Animator& animator, const QDateTime& date, CalendarFactory factory, bool selected,
                   QWidget* parent = nullptr);

    const QDateTime& date() const { return m_date; }
    bool isSelected() const { return m_selected; }
    // The calendar or the spinner.
    QWidget* content() const { return m_content; }

    // The calendar when `selected`, else the spinner; nothing changes when the page already shows that.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    ui::Animator& m_animator;
    QDateTime m_date;
    CalendarFactory m_factory;
    bool m_selected;
    QWidget* m_content = nullptr;
};

} // namespace kairu
