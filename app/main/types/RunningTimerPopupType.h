#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kairu {

// The pop-up over the running timer: any view, made on demand by whoever raises it.
struct RunningTimerPopupType
{
    // Builds the pop-up's content under the given parent.
    using View = std::function<QWidget*(QWidget* parent)>;

    static RunningTimerPopupType anyView(View view) { return RunningTimerPopupType{std::move(view)}; }

    // Every such pop-up is the same item to a presenter that keys on the id.
    QString id() const { return QStringLiteral("anyView"); }

    View view;

    // Views cannot be compared; a pop-up is only ever shown or cleared, so any two count as equal.
    friend bool operator==(const RunningTimerPopupType&, const RunningTimerPopupType&) { return true; }
};

} // namespace kairu
