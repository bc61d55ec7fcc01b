#pragma once

#include "app/main/types/BaseType.h"
#include "app/main/types/IdleDurationIncrementable.h"

#include <QObject>
#include <QString>

namespace kairu {

// The idle screen's model: the intention being typed and the duration dial. The screen itself joins with the
// timer screens' issue; until then only what the session engine and the profile switch use is here.
class IdleViewModel : public QObject, public IdleDurationIncrementable
{
    Q_OBJECT
    Q_PROPERTY(QString taskName READ taskName WRITE setTaskName NOTIFY taskNameChanged)
    Q_PROPERTY(qint64 totalSecond READ totalSecond NOTIFY totalSecondChanged)

public:
    explicit IdleViewModel(QObject* parent = nullptr) : QObject(parent) {}

    QString taskName() const { return m_taskName; }
    // Announces every assignment, like every published value.
    void setTaskName(const QString& taskName);

    qint64 totalSecond() const { return m_totalSecond; }
    BaseType variant() const { return m_variant; }
    // Sets the dial's total seconds for a focus or a break.
    void updateTotalSecond(qint64 totalSecond, BaseType variant);
    // Moves the dial by `seconds` (may be negative).
    void incrementBySecond(qint64 seconds) override;

Q_SIGNALS:
    void taskNameChanged(const QString& taskName);
    void totalSecondChanged(qint64 totalSecond);

private:
    QString m_taskName;
    qint64 m_totalSecond = 1500;
    BaseType m_variant = BaseType::session;
};

} // namespace kairu
