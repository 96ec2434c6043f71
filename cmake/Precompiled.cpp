// The target that compiles the shared precompiled headers (see VORLANE_PRECOMPILED); it has no code.
