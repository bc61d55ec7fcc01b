#pragma once

#include "app/main/types/BaseType.h"
#include "app/main/types/IdleDurationIncrementable.h"
#include "platform/time/Throttler.h"

#include <QObject>
#include <QString>
#include <chrono>

namespace kairu {

class Scheduler;

// What the user prepares on the idle screen before anything runs: the intention, the duration on the dial,
// whether it is for a focus or a break, and the dial hand's geometry. One for the process. One dial turn is
// 3600 seconds; a break is drawn counter-clockwise and encoded by negative turn counts. Every property
// announces each assignment, also when the value stays the same.
class IdleViewModel : public QObject, public IdleDurationIncrementable
{
    Q_OBJECT
    Q_PROPERTY(bool isDragging READ isDragging WRITE setIsDragging NOTIFY isDraggingChanged)
    Q_PROPERTY(kairu::BaseType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString forceRefreshID READ forceRefreshID CONSTANT)
    Q_PROPERTY(QString taskName READ taskName WRITE setTaskName NOTIFY taskNameChanged)
    Q_PROPERTY(qint64 totalSecond READ totalSecond NOTIFY totalSecondChanged)
    Q_PROPERTY(double revolution READ revolution WRITE setRevolution NOTIFY revolutionChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString rotateTo READ rotateTo WRITE setRotateTo NOTIFY rotateToChanged)

public:
    static constexpr qint64 SECONDS_PER_TURN = 3600;
    // Drag values reach `totalSecond` at most once per interval, the latest of it.
    static constexpr std::chrono::milliseconds DRAG_THROTTLE{200};

    explicit IdleViewModel(Scheduler& scheduler, QObject* parent = nullptr);

    bool isDragging() const { return m_isDragging; }
    void setIsDragging(bool dragging);
    BaseType type() const { return m_type; }
    void setType(BaseType type);
    // The identity given to the idle dial's view; nothing changes it.
    QString forceRefreshID() const { return m_forceRefreshID; }
    QString taskName() const { return m_taskName; }
    void setTaskName(const QString& taskName);
    // Never negative.
    qint64 totalSecond() const { return m_totalSecond; }
    // Whole turns: 0 or more for a focus, negative for a break (−0 for a break of 0 seconds).
    double revolution() const { return m_revolution; }
    void setRevolution(double revolution);
    // The fraction of the current turn, 0 to 1.
    double progress() const { return m_progress; }
    void setProgress(double progress);
    // "Q1" to "Q4"; "XX" until the first update.
    QString rotateTo() const { return m_rotateTo; }
    void setRotateTo(const QString& quadrant);

    // The drag subject: the dial reports the dragged duration on every pointer move. Only values delivered
    // while a drag is on reach `totalSecond`.
    void sendDrag(qint64 second);

    // Sets the duration (its absolute value) and its kind and recomputes the dial.
    void updateTotalSecond(qint64 second, BaseType variant);
    // Moves the duration by a signed step, a focus as +c and a break as −c on one line; crossing zero
    // changes the kind and gives c + |step|.
    void incrementBySecond(qint64 step) override;

    // "Q1" for 0 to 0.25, "Q2" up to 0.5, "Q3" up to 0.75, "Q4" up to 1 (upper bounds included); any
    // other value gives "Invalid input".
    static QString getQuadrantLabel(double progress);

Q_SIGNALS:
    void isDraggingChanged(bool dragging);
    void typeChanged(kairu::BaseType type);
    void taskNameChanged(const QString& taskName);
    void totalSecondChanged(qint64 totalSecond);
    void revolutionChanged(double revolution);
    void progressChanged(double progress);
    void rotateToChanged(const QString& quadrant);

private:
    void setTotalSecond(qint64 second);
    void DUMBTIMERinvalidateTimerStateInSecond(double second, bool isSession);

    bool m_isDragging = false;
    BaseType m_type = BaseType::session;
    QString m_forceRefreshID = QStringLiteral("INIT");
    QString m_taskName;
    qint64 m_totalSecond = 1500;
    double m_revolution = 0;
    double m_progress = 0;
    QString m_rotateTo = QStringLiteral("XX");
    Throttler<qint64> m_dragSubject;
};

} // namespace kairu
