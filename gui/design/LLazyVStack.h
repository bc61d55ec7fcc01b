#pragma once

#include "gui/design/TurnWork.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace kairu {

// A column of keyed sections whose widgets exist only while the section lies within one viewport height of
// the visible part of its scroll area (the enclosing one, found through the parents), built when they come
// near and released when they leave. Until a section is built its height is an estimate; the measured height
// replaces it without moving the topmost visible section. A section's header stays pinned to the top of the
// scroll area while its section scrolls under it. A released section's widgets are hidden at once and
// deleted over the next turns of the event loop, in the time the stack's work leaves them, unless the owner
// keeps them.
class LLazyVStack : public QWidget
{
    Q_OBJECT

public:
    struct Section
    {
        QString key;
        // None: the section has no header.
        std::function<QWidget*()> header;
        std::function<QWidget*()> body;
        qreal estimatedHeight = 0;
        // The owner keeps the widgets and its factories hand out the same ones again: out of reach they are
        // hidden, not deleted, they follow the stack's width, and those still in reach stay on screen through
        // `setSections`.
        bool kept = false;
    };

    explicit LLazyVStack(QWidget* parent = nullptr);
    ~LLazyVStack() override;

    void setSections(QList<Section> sections);
    qsizetype sectionCount() const { return m_sections.size(); }
    // The keys of the sections whose widgets exist now, top to bottom.
    QStringList builtKeys() const;
    QWidget* headerOf(const QString& key) const;
    QWidget* bodyOf(const QString& key) const;
    // Where a section starts in the stack, by the heights known now.
    qreal sectionTop(qsizetype index) const;
    // Rebuilds every built section (after a change of the width the rows are given).
    void rebuild();
    // Rebuilds one section from its factories if it is built (its content changed); the others stay.
    void rebuildSection(const QString& key);
    // Where sections do what they spread over turns: its time per turn is shared with the deletion of
    // released sections.
    TurnWork& work() { return m_work; }
    // The height of the part on screen: a section that fills in over turns needs this much of it at once.
    qreal visibleHeight() const { return visibleRect().height(); }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State
    {
        Section section;
        qreal height;
        bool measured = false;
        // Guarded: a kept widget is its owner's to delete.
        QPointer<QWidget> header = nullptr;
        QPointer<QWidget> body = nullptr;
    };

    void attachToScrollArea();
    // The part of the stack on screen, in the stack's coordinates.
    QRectF visibleRect() const;
    void refresh();
    void build(State& state);
    void release(State& state);
    // Hides the kept widgets of `shown` that no built section holds.
    void hideUnplaced(const QList<QPointer<QWidget>>& shown);
    void retire(QWidget* widget);
    // Whether widgets remain to be deleted on later turns.
    bool deleteRetired();
    static qreal measure(const State& state);
    // A turn also lays out and paints, and a scroll may be waiting.
    static constexpr qint64 turnBudgetNs = 2'000'000;
    void place();
    qreal totalHeight() const;

    QList<State> m_sections;
    QScrollArea* scrollArea() const;

    // Held as a plain widget: while the area is being destroyed it is no scroll area any more.
    QPointer<QWidget> m_scrollArea;
    bool m_refreshing = false;
    // Widgets of released sections waiting to be deleted, each after everything inside it.
    QList<QPointer<QWidget>> m_retired;
    bool m_deletionQueued = false;
    TurnWork m_work{turnBudgetNs};
};

} // namespace kairu
