#include "deep_stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace tarnwick {

const char* StackRoomExhausted::what() const noexcept {
  return "no memory left for a deeper stack";
}

namespace detail {
namespace {

// What one step may use before it checks again; generous, since sanitizer builds have large
// frames.
constexpr std::size_t kMargin = 512 * 1024;
// A new stack is reserved whole (address space) but only touched pages take memory. Each new
// thread that allocates also gets a malloc arena (64 MiB of address space), so a few large
// stacks take less address space than many small ones; smaller ones are tried only when a
// large one cannot be had. Each must hold well more than a margin.
constexpr std::size_t kNewStackSize = 256 * 1024 * 1024;
constexpr std::size_t kSmallestStackSize = 2 * 1024 * 1024;

// The current thread's stack as far as stack_is_low() needs it.
struct Stack {
  std::uintptr_t low = 0;  // its lowest address; 0 when unknown
  // The kernel grows the main thread's stack as it is touched, and when the address space is
  // limited that growth can fail, which kills the thread. Such a stack is used only as far as
  // it is already in place.
  bool growth_may_fail = false;
  std::uintptr_t in_place = UINTPTR_MAX;  // the lowest address found mapped so far
};

// The lowest address of the stack of a thread that run_on_thread started, as the thread noted
// it; 0 on other threads. pthread_getattr_np allocates, and fails when memory is short, which
// is when the deepest nesting starts threads.
thread_local constinit std::uintptr_t started_low = 0;

Stack& current_stack() {
  thread_local Stack stack = [] {
    Stack s;
    pthread_attr_t attr;
    if (started_low != 0) {
      s.low = started_low;
    } else if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      std::size_t size = 0;
      pthread_attr_getstack(&attr, &addr, &size);
      pthread_attr_destroy(&attr);
      s.low = reinterpret_cast<std::uintptr_t>(addr);
    }
    rlimit address_space;
    s.growth_may_fail = gettid() == getpid() && getrlimit(RLIMIT_AS, &address_space) == 0 &&
                        address_space.rlim_cur != RLIM_INFINITY;
    return s;
  }();
  return stack;
}

// True when the page holding `address` is mapped.
bool mapped(std::uintptr_t address) {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char resident;
  return mincore(reinterpret_cast<void*>(address & ~(page - 1)), 1, &resident) == 0;
}

struct Body {
  void (*run)(void*);
  void* arg;
  std::exception_ptr thrown;  // what run threw, to be rethrown on the waiting thread
};

void run_body(void* p) {
  auto* body = static_cast<Body*>(p);
  try {
    body->run(body->arg);
  } catch (...) {
    body->thrown = std::current_exception();
  }
}

struct Main {
  void (*run)(void*);
  void* arg;
  std::size_t stack_size;
};

// The top of a thread's stack block holds its descriptor and thread-locals, far less than this.
constexpr std::size_t kStackTop = 64 * 1024;

void* thread_main(void* p) {
  auto* main = static_cast<Main*>(p);
  // This frame stands near the top of the block, which is stack_size bytes long.
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  started_low = here - (main->stack_size - kStackTop);
  main->run(main->arg);
  return nullptr;
}

}  // namespace

bool run_on_thread(std::size_t stack_size, void (*main)(void*), void* arg) {
  Main call{main, arg, stack_size};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  bool started = pthread_attr_setstacksize(&attr, stack_size) == 0 &&
                 pthread_create(&thread, &attr, thread_main, &call) == 0;
  pthread_attr_destroy(&attr);
  if (started) pthread_join(thread, nullptr);
  return started;
}

thread_local constinit std::uintptr_t roomy_above = UINTPTR_MAX;

bool stack_is_low_here(std::uintptr_t here) {
  Stack& stack = current_stack();
  if (stack.low == 0) {
    roomy_above = 0;
    return false;
  }
  // A frame this high passes both tests below without a look (none before a mapped page was
  // found on a stack whose growth may fail).
  const std::uintptr_t floor =
      stack.growth_may_fail ? std::max(stack.low, stack.in_place) : stack.low;
  roomy_above = floor > UINTPTR_MAX - kMargin ? UINTPTR_MAX : floor + kMargin;
  if (here - stack.low < kMargin) return true;
  if (!stack.growth_may_fail) return false;
  const std::uintptr_t needed = here - kMargin;
  if (needed >= stack.in_place) return false;
  if (!mapped(needed)) return true;
  stack.in_place = needed;
  roomy_above = needed + kMargin;
  return false;
}

void run_on_new_stack(void (*run)(void*), void* arg, ThreadRunner runner) {
  Body body{run, arg, nullptr};
  for (std::size_t size = kNewStackSize; size >= kSmallestStackSize; size /= 4) {
    if (runner(size, run_body, &body)) {
      if (body.thrown) std::rethrow_exception(body.thrown);
      return;
    }
  }
  // Going on here would overflow the stack.
  throw StackRoomExhausted();
}

}  // namespace detail
}  // namespace tarnwick
