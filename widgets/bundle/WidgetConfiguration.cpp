/*
 * Builds a widget's description for the host as a plain value. A chain starts from one of the two
 * static makers, which set the kind and source factory; a modifier then copies the value, changes
 * one field and returns the copy. A partly built configuration can therefore be reused, but a
 * modifier's result must not be dropped.
 */
#include "widgets/bundle/WidgetConfiguration.h"

namespace kairu {

WidgetConfiguration WidgetConfiguration::staticConfiguration(QString kind, WidgetSourceFactory provider)
{
    WidgetConfiguration configuration;
    configuration.kind = std::move(kind);
    configuration.makeSource = std::move(provider);
    return configuration;
}

WidgetConfiguration WidgetConfiguration::intentConfiguration(QString kind, QString intent,
                                                             WidgetSourceFactory provider)
{
    // The static form leaves type and intent at their defaults, so both are set here to keep them
    // in agreement.
    WidgetConfiguration configuration = staticConfiguration(std::move(kind), std::move(provider));
    configuration.type = Type::intentConfiguration;
    configuration.intent = std::move(intent);
    return configuration;
}

WidgetConfiguration WidgetConfiguration::configurationDisplayName(QString key) const
{
    WidgetConfiguration copy = *this;
    copy.displayName = std::move(key);
    return copy;
}

WidgetConfiguration WidgetConfiguration::withDescription(QString key) const
{
    WidgetConfiguration copy = *this;
    copy.description = std::move(key);
    return copy;
}

WidgetConfiguration WidgetConfiguration::supportedFamilies(QList<WidgetFamily> list) const
{
    WidgetConfiguration copy = *this;
    // Replaces the list, so a second call drops the families of the first.
    copy.families = std::move(list);
    return copy;
}

WidgetConfiguration WidgetConfiguration::contentMarginsDisabledSet() const
{
    WidgetConfiguration copy = *this;
    // contentMargin() then gives 0 in place of the default 16.
    copy.contentMarginsDisabled = true;
    return copy;
}

} // namespace kairu
