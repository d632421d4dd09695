#include "deep_stack.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace tarnwick::detail {
namespace {

// What one step may use before it checks again; generous, since sanitizer builds have large
// frames.
constexpr std::size_t kMargin = 512 * 1024;
// Each new stack is reserved whole but only touched pages take memory.
constexpr std::size_t kNewStackSize = 256 * 1024 * 1024;

std::uintptr_t current_stack_low() {
  thread_local std::uintptr_t low = [] {
    pthread_attr_t attr;
    void* addr = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstack(&attr, &addr, &size);
      pthread_attr_destroy(&attr);
    }
    return reinterpret_cast<std::uintptr_t>(addr);
  }();
  return low;
}

struct Body {
  void (*run)(void*);
  void* arg;
  std::exception_ptr failure;  // what the step threw (std::bad_alloc), for the caller's thread
};

void* thread_main(void* p) {
  auto* body = static_cast<Body*>(p);
  try {
    body->run(body->arg);
  } catch (...) {
    body->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

bool stack_is_low() {
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  std::uintptr_t low = current_stack_low();
  return low != 0 && here - low < kMargin;
}

void run_on_new_stack(void (*run)(void*), void* arg) {
  Body body{run, arg, nullptr};
  pthread_attr_t attr;
  pthread_t thread;
  bool started = pthread_attr_init(&attr) == 0 &&
                 pthread_attr_setstacksize(&attr, kNewStackSize) == 0 &&
                 pthread_create(&thread, &attr, thread_main, &body) == 0;
  pthread_attr_destroy(&attr);
  if (started) {
    pthread_join(thread, nullptr);
    if (body.failure) std::rethrow_exception(body.failure);
  } else {
    // No thread could be had: go on here and hope the margin suffices.
    run(arg);
  }
}

}  // namespace tarnwick::detail
