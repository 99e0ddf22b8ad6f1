// Environment of the runner processes that the tests start.
//
// The runner loads the engine as a shared library; the engine's parallel
// loops give that library thread-local storage on worker threads. In the
// sanitizer build, LeakSanitizer's scan of such dynamic thread-local storage
// crashes inside the sanitizer runtime ("Tracer caught signal 11") after the
// run has completed, so a child runner is started with leak detection off.
// Address and undefined-behaviour checks stay on in the child, and the leak
// checks stay on in every test process itself.
#pragma once

#include <cstdlib>
#include <string>

namespace karvo::test {

// Shell command to put at the very start of a command line that starts the
// runner (before any cd, trap or exec of the line).
inline std::string runner_env() { return "export ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\"; "; }

// The same for a child process about to exec the runner.
inline void set_runner_env() {
  const char* cur = std::getenv("ASAN_OPTIONS");
  const std::string v = std::string(cur ? cur : "") + ":detect_leaks=0";
  ::setenv("ASAN_OPTIONS", v.c_str(), 1);
}

}  // namespace karvo::test
