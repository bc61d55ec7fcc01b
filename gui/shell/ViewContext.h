#pragma once

namespace kairu {

struct ViewBuilders;

// What every view of the main window is given at construction, in place of reaching for the composition root.
// The app shell adds the observed services; so far it carries the builder table.
class ViewContext
{
public:
    explicit ViewContext(const ViewBuilders& builders) : m_builders(builders) {}

    const ViewBuilders& builders() const { return m_builders; }

private:
    const ViewBuilders& m_builders;
};

} // namespace kairu
