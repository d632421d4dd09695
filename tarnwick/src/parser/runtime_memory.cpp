#include "parser/runtime_memory.h"

#include <tree_sitter/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "parser/runtime_alloc.h"

namespace tarnwick {
namespace {

// What precedes each block the runtime gets: its place in the list of the RuntimeMemory that
// holds it, or two null pointers when none does. Its size keeps the block aligned as malloc's.
struct alignas(std::max_align_t) Header {
  Header* prev;
  Header* next;
};

// This thread's part, in one thread-local: a shared library finds it with one call.
struct ThisThread {
  RuntimeMemory* holder = nullptr;  // the memory in use, if any
  std::uint64_t allocations = 0;
  std::uint64_t failing = 0;  // the allocation to fail; 0 for none
};
thread_local constinit ThisThread this_thread;

// The size to ask malloc for, for a block of `size` bytes. Counts the allocation about to be
// made, and throws when a test asked for it to fail.
std::size_t with_header(std::size_t size) {
  if (++this_thread.allocations == this_thread.failing || size > SIZE_MAX - sizeof(Header))
    throw std::bad_alloc();
  return sizeof(Header) + size;
}

Header* or_throw(void* raw) {
  if (raw == nullptr) throw std::bad_alloc();
  return static_cast<Header*>(raw);
}

Header* header_of(void* block) {
  return static_cast<Header*>(block) - 1;
}

}  // namespace

class RuntimeMemory {
 public:
  explicit RuntimeMemory(const TSLanguage* language) {
    // Records of the runtime's own version hold all of TSLanguage. Older ones end before the
    // primary states, which the runtime then never reads, and newer ones it refuses after
    // reading the version alone: those are copied as far as an old one goes.
    const std::size_t size = language->version == TREE_SITTER_LANGUAGE_VERSION
                                 ? sizeof(TSLanguage)
                                 : offsetof(TSLanguage, primary_state_ids);
    std::memcpy(&language_, language, size);
    scanner_create_ = language->external_scanner.create;
    scanner_destroy_ = language->external_scanner.destroy;
    if (scanner_create_ != nullptr) {
      language_.external_scanner.create = create_scanner;
      language_.external_scanner.destroy = destroy_scanner;
    }
  }
  RuntimeMemory(const RuntimeMemory&) = delete;
  RuntimeMemory& operator=(const RuntimeMemory&) = delete;
  ~RuntimeMemory() {
    if (scanner_ != nullptr && scanner_destroy_ != nullptr) scanner_destroy_(scanner_);
    for (Header* block = held_.next; block != &held_;) {
      Header* next = block->next;
      std::free(block);
      block = next;
    }
  }

  const TSLanguage* language() const { return &language_; }

  Header* hold(Header* block) {
    block->prev = &held_;
    block->next = held_.next;
    held_.next->prev = block;
    held_.next = block;
    return block;
  }

 private:
  // The runtime makes and destroys the scanner's state only while a RuntimeMemoryUse lives.
  static void* create_scanner() {
    RuntimeMemory& memory = *this_thread.holder;
    memory.scanner_ = memory.scanner_create_();
    return memory.scanner_;
  }
  static void destroy_scanner(void* scanner) {
    RuntimeMemory& memory = *this_thread.holder;
    if (memory.scanner_destroy_ != nullptr) memory.scanner_destroy_(scanner);
    memory.scanner_ = nullptr;
  }

  Header held_{&held_, &held_};  // the list's own end
  TSLanguage language_{};
  void* (*scanner_create_)();
  void (*scanner_destroy_)(void*);
  void* scanner_ = nullptr;
};

void RuntimeMemoryDeleter::operator()(RuntimeMemory* memory) const {
  delete memory;
}

RuntimeMemoryPtr make_runtime_memory(const TSLanguage* language) {
  return RuntimeMemoryPtr(new RuntimeMemory(language));
}

const TSLanguage* held_language(const RuntimeMemory& memory) {
  return memory.language();
}

RuntimeMemoryUse::RuntimeMemoryUse(RuntimeMemory& memory) : previous_(this_thread.holder) {
  this_thread.holder = &memory;
}

RuntimeMemoryUse::~RuntimeMemoryUse() {
  this_thread.holder = previous_;
}

namespace detail {
std::uint64_t runtime_allocations() {
  return this_thread.allocations;
}
void fail_runtime_allocation(std::uint64_t nth) {
  this_thread.failing = nth == 0 ? 0 : this_thread.allocations + nth;
}
}  // namespace detail

namespace {
void* user_part(Header* block) {
  if (RuntimeMemory* holder = this_thread.holder) return holder->hold(block) + 1;
  block->prev = block->next = nullptr;
  return block + 1;
}
}  // namespace

// C linkage: these are the functions runtime_alloc.h declares.
extern "C" void* tarnwick_runtime_malloc(std::size_t size) {
  return user_part(or_throw(std::malloc(with_header(size))));
}

extern "C" void* tarnwick_runtime_calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) throw std::bad_alloc();
  return user_part(or_throw(std::calloc(1, with_header(count * size))));
}

extern "C" void* tarnwick_runtime_realloc(void* block, std::size_t size) {
  if (block == nullptr) return tarnwick_runtime_malloc(size);
  const std::size_t wanted = with_header(size);
  // On failure the old block stays whole, and in its list.
  Header* moved = or_throw(std::realloc(header_of(block), wanted));
  if (moved->prev != nullptr) {
    moved->prev->next = moved;
    moved->next->prev = moved;
  }
  return moved + 1;
}

extern "C" void tarnwick_runtime_free(void* block) {
  if (block == nullptr) return;
  Header* header = header_of(block);
  if (header->prev != nullptr) {
    header->prev->next = header->next;
    header->next->prev = header->prev;
  }
  std::free(header);
}

}  // namespace tarnwick
