// The memory the tree-sitter runtime takes for one parse, held so that all of it can be released
// together: when memory runs out part way, the runtime's objects are left half made, and
// releasing them through the runtime is not sound.
#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <memory>

namespace tarnwick {

class RuntimeMemory;
struct RuntimeMemoryDeleter {
  void operator()(RuntimeMemory* memory) const;
};
// Releasing it frees every block it still holds and the external scanner's state, whatever
// state the runtime left them in.
using RuntimeMemoryPtr = std::unique_ptr<RuntimeMemory, RuntimeMemoryDeleter>;

// Memory for parsing with `language`, which must outlive it. Throws std::bad_alloc.
RuntimeMemoryPtr make_runtime_memory(const TSLanguage* language);

// `language` as the runtime is to be given it while `memory` is in use: the external scanner's
// state it makes is held by `memory` too. Lives as long as `memory`.
const TSLanguage* held_language(const RuntimeMemory& memory);

// While one lives, what the runtime allocates on this thread is held by `memory`. Blocks
// allocated otherwise are the runtime's to free, and may be freed on any thread; held blocks
// must be freed on this thread while it lives, or else by releasing `memory`.
class RuntimeMemoryUse {
 public:
  explicit RuntimeMemoryUse(RuntimeMemory& memory);
  RuntimeMemoryUse(const RuntimeMemoryUse&) = delete;
  RuntimeMemoryUse& operator=(const RuntimeMemoryUse&) = delete;
  ~RuntimeMemoryUse();

 private:
  RuntimeMemory* previous_;
};

namespace detail {
// For tests: the runtime allocations made on this thread so far.
std::uint64_t runtime_allocations();
// For tests: the `nth` runtime allocation on this thread from now on fails (0: none does).
void fail_runtime_allocation(std::uint64_t nth);
}  // namespace detail

}  // namespace tarnwick
