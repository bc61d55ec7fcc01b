#pragma once

#include "app/growth/types/Instrumentable.h"

#include <QFile>
#include <QTextStream>

class QIODevice;

namespace kairu {

// A stand-in for the usage sink while developing: every call is printed as a framed block instead of being
// sent. The app does not build it.
class DebugInstrumentation final : public Instrumentable
{
public:
    // Prints to standard output, or to `output` when given.
    explicit DebugInstrumentation(QIODevice* output = nullptr);

    using Instrumentable::reset;
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override;
    void identify(const QString& userId) override;
    // Prints the block only: the completion is never called.
    void reset(std::function<void()> completion) override;
    void setUserIdentity(std::optional<QVariantMap> properties) override;
    void setUserProperty(const UserProperty& properties) override;
    void increment(UsageInstrumentation::EventName name) override;

private:
    // A rule of 38 "=", the section, a rule, the body when there is one, and a rule.
    void printWithSection(const QString& section, const std::optional<QString>& body);

    QFile m_standardOutput;
    QTextStream m_out;
};

} // namespace kairu
