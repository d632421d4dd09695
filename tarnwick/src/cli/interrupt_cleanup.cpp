#include "cli/interrupt_cleanup.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace tarnwick::cli {
namespace {

// Recursive: a temporary file is remembered while interrupts are held off.
std::recursive_mutex pending_mutex;
std::unordered_set<std::string>& pending() {
  static std::unordered_set<std::string> paths;
  return paths;
}

sigset_t interrupts() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
  return set;
}

}  // namespace

void remove_temporaries_on_interrupt() {
  const sigset_t set = interrupts();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  std::thread([set] {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    // Held to the end: no thread renames or forgets a file meanwhile.
    pending_mutex.lock();
    for (const std::string& path : pending()) ::unlink(path.c_str());
    // Ended by the signal itself, as the shell expects of an interrupted command.
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal);
    _exit(128 + signal);
  }).detach();
}

void hold_interrupts(const std::function<void()>& work) {
  const std::lock_guard lock(pending_mutex);
  work();
}

void remember_temporary(const std::string& path) {
  const std::lock_guard lock(pending_mutex);
  pending().insert(path);
}

void forget_temporary(const std::string& path) {
  const std::lock_guard lock(pending_mutex);
  pending().erase(path);
}

}  // namespace tarnwick::cli
