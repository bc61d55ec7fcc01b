#pragma once

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
}

class MainWindowObserver;
class PagedView;
class PeriodStripCell;
class TimeSlideShowGenerator;

// Where the cells of one row of a period strip go in a page `width` wide: padded 24 at the sides, 4 apart
// when compact and 8 otherwise, each as wide as the row allows between 50 and 120, centred, 1 from the top.
QList<QRect> periodStripRowGeometry(int width, int count, bool compact);

// The strip under the analytics header for the week, month and custom kinds: a page per row of the pager's
// periods, one cell per period, the selected one highlighted. A click selects its period and leaves the strip
// on its row; a sideways drag turns to the row before or after and selects a period of it. Everything it
// shows lives in the pager, which it only reads and commands.
class PeriodStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripHeight = 52;
    static constexpr int sidePadding = 24;
    static int cellSpacing(bool compact) { return compact ? 4 : 8; }

    // The pager and the observer outlive the strip.
    PeriodStrip(ui::Animator& animator, TimeSlideShowGenerator& slideShow, MainWindowObserver& observer,
                QWidget* parent = nullptr);

    PagedView* pager() const { return m_pager; }
    bool isCompact() const { return m_compact; }
    // The cells of every row built now, those of the row on show, and the cell of `date` among them.
    QList<PeriodStripCell*> cells() const;
    QList<PeriodStripCell*> rowOnShow() const;
    PeriodStripCell* cell(const QDateTime& date) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Row;

    QWidget* renderRow(const QDateTime& firstDate);
    void rowsChanged();
    void refreshSelection();
    void compactChanged();

    ui::Animator& m_animator;
    TimeSlideShowGenerator& m_slideShow;
    MainWindowObserver& m_observer;
    bool m_compact;
    PagedView* m_pager;
};

} // namespace kairu
