#pragma once

// A test program started by kairu-test-fork with KAIRU_TEST_FORK_SERVER set serves forks: it loads its
// libraries once, and each test then runs in a child forked from it, as if started afresh with the launcher's
// arguments, environment, folder and standard streams. A test's start (the loader relocating the sanitised
// libraries) took most of a short test's time.

namespace kairu::testfork {

// Returns at once when the program was started to run a test. Otherwise it serves forks: in each forked child
// it returns with argc and argv replaced by that test's; the serving process itself ends once idle, never
// returning.
void serveForksIfAsked(int& argc, char**& argv);

} // namespace kairu::testfork
