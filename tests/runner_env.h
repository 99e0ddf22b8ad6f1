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

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "runctl/rundir.h"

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

// Runs the runner with the arguments (shell words), its standard output and
// standard error apart in the files runner.out and runner.err of the current
// directory; returns its exit code, or -1 when it did not exit.
inline int run_runner_apart(const std::string& args, std::string& out, std::string& err) {
  const std::string cmd = runner_env() + KARVO_RUNNER + " " + args + " > runner.out 2> runner.err";
  const int st = std::system(cmd.c_str());
  out = read_file("runner.out");
  err = read_file("runner.err");
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace karvo::test
