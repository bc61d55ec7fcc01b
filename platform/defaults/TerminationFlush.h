#pragma once

namespace kairu {

// Makes sure that settings assignments still waiting for their write reach the disk when the process ends:
// on the application's aboutToQuit (when an application object exists), at exit(), and on SIGTERM, after
// which the signal takes the course it had before (the process ends, or the handler installed earlier runs).
// Idempotent; domains call it when their writer first starts.
void flushOnQuitAndTermination();

} // namespace kairu
