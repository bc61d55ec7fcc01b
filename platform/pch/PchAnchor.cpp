// The one source the precompiled-header libraries need to exist; everything they provide is the header itself.
