// Temporary files that an interrupted run (Ctrl-C, SIGTERM, SIGHUP) removes before it ends, so
// that it leaves no half-done output behind.
#pragma once

#include <functional>
#include <string>

namespace tarnwick::cli {

// Blocks those signals in the calling thread, and so in every thread it starts after, and waits
// for them on a thread of its own, which removes the files then and ends the program by the
// same signal. Called once, before any other thread starts.
void remove_temporaries_on_interrupt();

// Runs `work` with interrupts held off: one that comes meanwhile takes effect once it is done.
// For making a temporary file and remembering it at once, or replacing a file whole.
void hold_interrupts(const std::function<void()>& work);

// Marks `path` for removal on an interrupt, until it is forgotten again (renamed or removed).
void remember_temporary(const std::string& path);
void forget_temporary(const std::string& path);

}  // namespace tarnwick::cli
