#pragma once

#include "app/growth/types/TutorialItemKey.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace kairu {

class TutorialBadge;
class TutorialManager;

// What a control carries while its tip is pending: the "?" badge beside its top-right corner, above its
// neighbours, and a click on the control (or anything in it) that opens the tip instead of doing what the
// control does. Either click only sets the shown tip; the popup marks it finished and records nothing here.
// Once the tip is finished the control is left exactly as it was. The badge takes the first place around the
// control (see tutorialBadgePlace) that covers no other control of the window, or around a row the control
// belongs to, when one is given, so that it covers none of the row's other controls either. It lives in the
// nearest ancestor that holds it, raised over that ancestor's children, and again whenever one of them is
// raised (screens restack their layers as their state changes). Lives as long as the control.
class TutorialTooltip final : public QObject
{
    Q_OBJECT

public:
    // `row`, when given, is the control itself or a widget that holds it.
    TutorialTooltip(QWidget* content, TutorialItemKey key, TutorialManager& manager, QWidget* row = nullptr);
    ~TutorialTooltip() override;

    TutorialItemKey key() const { return m_key; }
    // A control whose tip depends on the screen's state changes it here.
    void setKey(TutorialItemKey key);
    bool isPending() const;
    // Null while the tip is finished.
    TutorialBadge* badge() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void rehost();
    void watchInside(QObject* object);
    // The badge's neighbours in its host: raised over it, they would cover it.
    void watchSiblings();
    void forgetSiblings();
    void watchSibling(QObject* child);
    bool isSibling(const QObject* object) const;
    // The content or anything in it.
    bool isInside(const QObject* object) const;
    void place();
    // Again once the event loop is back: the neighbours of a laid-out control get their places after it.
    void placeSoon();
    // The hit areas of the shown controls of `window` that reach into `zone`, as far as they are not cut
    // away, in the window's coordinates. The control, its row and what holds them are not among them.
    QList<QRect> controlsAround(QWidget* window, const QRect& zone) const;
    void collectControls(QWidget* parent, const QPoint& origin, const QRect& clip, const QRect& zone,
                         QList<QRect>& areas) const;
    void raise();
    bool isAncestor(const QObject* object) const;
    bool catchClick(QObject* watched, QEvent* event);

    QWidget* m_content;
    // What the badge goes beside: the control or a row that holds it.
    QWidget* m_row;
    // The content's ancestors up to its window, which holds the badge: their moves move the badge.
    QList<QPointer<QWidget>> m_ancestors;
    QList<QPointer<QWidget>> m_siblings;
    TutorialItemKey m_key;
    TutorialManager& m_manager;
    QPointer<TutorialBadge> m_badge;
    bool m_pressed = false;
    bool m_placeQueued = false;
};

// Lets `widget` carry the tip `key` (see TutorialTooltip), its badge beside `row` when given; the returned
// object belongs to the widget.
TutorialTooltip* tutorial(QWidget* widget, TutorialItemKey key, TutorialManager& manager,
                          QWidget* row = nullptr);

} // namespace kairu
