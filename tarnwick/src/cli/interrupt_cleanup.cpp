#include "cli/interrupt_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

namespace tarnwick::cli {
namespace {

// Never destroyed: the waiting thread may use them while the program exits. Recursive: a
// temporary file is remembered while interrupts are held off.
std::recursive_mutex& pending_mutex = *new std::recursive_mutex;
std::unordered_set<std::string>& pending = *new std::unordered_set<std::string>;

// The interrupt signals not ignored: one that the command was started ignoring (SIGHUP under
// nohup, SIGINT in a shell's background job) stays ignored, as a blocked signal is not.
sigset_t interrupts() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
      sigaddset(&set, signal);
  }
  return set;
}

// Waits for an interrupt, then removes the temporary files and ends the program by it.
void waiter(sigset_t set) {
  int signal = 0;
  if (sigwait(&set, &signal) != 0) return;
  // Held to the end: no thread renames or forgets a file meanwhile.
  pending_mutex.lock();
  for (const std::string& path : pending) ::unlink(path.c_str());
  // Ended by the signal itself, as the shell expects of an interrupted command.
  std::signal(signal, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  std::raise(signal);
  _exit(128 + signal);
}

}  // namespace

void remove_temporaries_on_interrupt() {
  const sigset_t set = interrupts();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  try {
    std::thread(waiter, set).detach();
  } catch (const std::system_error&) {
    // No memory for the thread's stack: the signals end the program as they always do.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
}

void hold_interrupts(const std::function<void()>& work) {
  const std::lock_guard lock(pending_mutex);
  work();
}

void remember_temporary(const std::string& path) {
  const std::lock_guard lock(pending_mutex);
  pending.insert(path);
}

void forget_temporary(const std::string& path) {
  const std::lock_guard lock(pending_mutex);
  pending.erase(path);
}

}  // namespace tarnwick::cli
