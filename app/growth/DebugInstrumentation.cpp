/*
 * Prints usage calls as framed text blocks on one text stream, which the constructor binds to the
 * given device or to standard output. The overrides build a title and an optional body and pass
 * both to printWithSection.
 */
#include "app/growth/DebugInstrumentation.h"

#include "app/growth/UsageLog.h"

#include <cstdio>

namespace kairu {

namespace {

std::optional<QString> describe(const std::optional<QVariantMap>& properties)
{
    return properties ? std::optional(describeProperties(*properties)) : std::nullopt;
}

} // namespace

DebugInstrumentation::DebugInstrumentation(QIODevice* output)
{
    // The fallback file is a member declared before the stream, so it is destroyed after it and
    // the stream can still flush into it.
    if (!output) {
        m_standardOutput.open(stdout, QIODevice::WriteOnly);
        output = &m_standardOutput;
    }
    m_out.setDevice(output);
}

void DebugInstrumentation::printWithSection(const QString& section, const std::optional<QString>& body)
{
    const QString rule(38, u'=');
    m_out << rule << '\n' << section << '\n' << rule << '\n';
    if (body)
        m_out << *body << '\n';
    // Qt::endl also flushes, so a block shows as soon as the call is made.
    m_out << rule << Qt::endl;
}

void DebugInstrumentation::track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties)
{
    printWithSection(u"TRACKING "_qs + toString(name), describe(properties));
    // The tracking block comes first; an event for which trackIncrement holds gets a second block
    // without a body.
    if (UsageInstrumentation::trackIncrement(name))
        printWithSection(u"INCREMENT "_qs + toString(name), std::nullopt);
}

void DebugInstrumentation::identify(const QString& userId)
{
    printWithSection(u"IDENTIFY "_qs + userId, std::nullopt);
}

void DebugInstrumentation::reset(std::function<void()>)
{
    printWithSection(u"RESET"_qs, std::nullopt);
}

void DebugInstrumentation::setUserIdentity(std::optional<QVariantMap> properties)
{
    printWithSection(u"SET USER IDENTITY"_qs, describe(properties));
}

void DebugInstrumentation::setUserProperty(const UserProperty& properties)
{
    const auto dictionary = toDictionary(properties);
    // Properties that cannot be turned into a map give one unframed error line and no block.
    if (!dictionary) {
        m_out << "Error: " << dictionary.error() << Qt::endl;
        return;
    }
    printWithSection(u"SET USER PROPERTY"_qs, describe(*dictionary));
}

void DebugInstrumentation::increment(UsageInstrumentation::EventName name)
{
    printWithSection(u"INCREMENT"_qs, toString(name));
}

} // namespace kairu
