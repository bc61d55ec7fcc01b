#pragma once

#include <QString>

namespace kairu {

// Makes a new id in the form of the event log's ids; every call gives a new one.
class IdGeneretable
{
public:
    virtual ~IdGeneretable() = default;
    virtual QString generateId() = 0;
};

// "test-1", "test-2", …: distinct ids for tests and previews.
class SequentialIdGenerator final : public IdGeneretable
{
public:
    QString generateId() override { return QStringLiteral("test-") + QString::number(++m_count); }

private:
    qint64 m_count = 0;
};

} // namespace kairu
