#pragma once

namespace kairu {

// Writes every settings assignment and stored value still waiting for its write (every defaults domain and
// on-disk value file open in this process) and waits for them. False when a write failed.
bool flushEveryPendingWrite();

// Makes sure that writes still waiting reach the disk when the process ends: when the application quits
// (whether the application object is made before or after the first write), at exit(), and on SIGTERM,
// SIGINT and SIGHUP, after which the signal takes the course it had before (the process ends, or the handler
// installed earlier runs). Idempotent; domains and value files call it when their writer first starts.
void flushOnQuitAndTermination();

} // namespace kairu
