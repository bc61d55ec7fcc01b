#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace kairu {

// A row of buttons floating over the bottom edge of its host's content: as wide as the host, as tall as it asks,
// above its siblings, and taking the pointer only where `interactive` says, so the content beneath gets the rest.
// It follows the host's size and the bar's layout by itself. The host owns it as a member, so it stops
// listening before the host's own parts are gone.
class FloatingBottomBar : public QObject
{
    Q_OBJECT

public:
    // `interactive` gives the bar's pointer region in the bar's own coordinates.
    FloatingBottomBar(QWidget* host, QWidget* bar, std::function<QRegion()> interactive);

    // The region is taken again when `widget` changes size or children (a slot whose button comes and goes).
    void watch(QWidget* widget);
    void place();
    void updateMask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_bar;
    std::function<QRegion()> m_interactive;
};

} // namespace kairu
