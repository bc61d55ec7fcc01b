# The fixture's cases, one per layering rule, each with the one finding the check must report for it;
# "clean" must pass.
set(GRAPH_FIXTURE_CASES clean cycle widgets widgets_through gui types layer conditional include nolayer)
set(GRAPH_FIXTURE_clean "")
set(GRAPH_FIXTURE_cycle [[cycle: kairu_model -> kairu_sync_types -> kairu_model]])
set(GRAPH_FIXTURE_widgets [[app library links Qt Widgets: kairu_sync -> Qt6::Widgets]])
set(GRAPH_FIXTURE_widgets_through [[app library links Qt Widgets: kairu_sync -> platform_tray -> Qt6::Widgets]])
set(GRAPH_FIXTURE_gui [[app library links gui: kairu_settings -> kairu_gui_sync]])
set(GRAPH_FIXTURE_types
    [[types library links beyond platform, model and types: kairu_sync_types -> kairu_store (store)]])
set(GRAPH_FIXTURE_layer [[lower layer links higher: kairu_settings (settings) -> kairu_sync (sync, account)]])
set(GRAPH_FIXTURE_conditional [[conditional link: kairu_store -> $<TARGET_NAME_IF_EXISTS:kairu_sync_types>]])
set(GRAPH_FIXTURE_include
    [[include without link: kairu_store -> kairu_sync_types (app/store/StoreReadsEvents.cpp includes "app/sync/types/EventObject.h")]])
set(GRAPH_FIXTURE_nolayer [[folder without a layer: kairu_extra in 'extra']])
