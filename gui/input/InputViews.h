#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the intention field with its suggestions, the activity provider and the mini player's
// category typeahead are built.
void registerInputViews(ViewBuilders& builders);

} // namespace kairu
