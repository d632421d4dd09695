#include "parser/translate_body.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <exception>
#include <expected>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "node_pool.h"
#include "parser/syntax_node.h"
#include "parser/ts_handles.h"

namespace tarnwick {
namespace {

// A few at most: the slices read the syntax tree's memory side by side, and two threads already
// took well over half the time of one.
constexpr unsigned kMaxThreads = 4;
constexpr std::size_t kSliceBytes = 16 * 1024;
// Slices, of those many bytes at least, per thread, so that a thread that runs slower takes fewer.
constexpr unsigned kSlicesPerThread = 4;

thread_local constinit const BodySlicing* scoped_slicing = nullptr;

// The CPUs this process may run on: a process pinned to one gains nothing from more threads.
unsigned usable_cpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// A run of the body's children, from the first that reaches byte `at`.
struct Slice {
  std::uint32_t at = 0;
  std::uint32_t first = 0;  // the index of its first child
  std::uint32_t count = 0;  // children, anonymous tokens included
};

// The slices of `body`, none empty, in order, covering all of its children; one when it is too
// small to share.
std::vector<Slice> slices_of(TSNode body, const BodySlicing& slicing) {
  const std::uint32_t begin = ts_node_start_byte(body);
  const std::uint64_t bytes = ts_node_end_byte(body) - begin;
  const std::uint32_t children = ts_node_child_count(body);
  // One thread translates the body whole.
  std::uint64_t wanted = slicing.threads > 1 ? slicing.threads * kSlicesPerThread : 1;
  if (slicing.slice_bytes > 0)
    wanted = std::min<std::uint64_t>(wanted, bytes / slicing.slice_bytes);
  std::vector<Slice> slices{{begin, 0, children}};
  for (std::uint64_t k = 1; k < wanted; ++k) {
    const auto at = static_cast<std::uint32_t>(begin + bytes * k / wanted);
    ChildCursor cursor(body);
    const std::optional<std::uint32_t> first = cursor.child_reaching(at);
    if (!first || *first <= slices.back().first) continue;
    slices.back().count = *first - slices.back().first;
    slices.push_back({at, *first, children - *first});
  }
  return slices;
}

// What one slice came to: its statements or the first error in it, or else what it threw.
struct SliceResult {
  std::optional<std::expected<AstRefs, ConversionError>> statements;
  std::exception_ptr thrown;
};

// Translates one slice into a node pool of its own. A pool's counts are plain, not atomic: each
// is used by one thread at a time, and the thread that joins this one takes its nodes over.
void translate_slice(TSNode body, const Slice& slice, std::string_view source, Coverage coverage,
                     SliceResult& result) {
  try {
    const NodePoolScope pool;
    ChildCursor cursor(body);
    // The same step as slices_of() took, so it finds the same child.
    [[maybe_unused]] const bool placed =
        slice.first == 0 ? cursor.first_child() : cursor.child_reaching(slice.at) == slice.first;
    assert(placed);
    cursor.keep(slice.count);
    AstRefs statements;
    auto done = translate_block_items(cursor, source, coverage, statements);
    if (!done) return void(result.statements.emplace(std::unexpected(std::move(done.error()))));
    result.statements.emplace(std::move(statements));
  } catch (...) {
    result.thrown = std::current_exception();
  }
}

}  // namespace

BodySlicing body_slicing() {
  if (scoped_slicing) return *scoped_slicing;
  return {std::min(kMaxThreads, usable_cpus()), kSliceBytes};
}

ScopedBodySlicing::ScopedBodySlicing(BodySlicing slicing)
    : slicing_(slicing), outer_(scoped_slicing) {
  scoped_slicing = &slicing_;
}

ScopedBodySlicing::~ScopedBodySlicing() {
  scoped_slicing = outer_;
}

Translation translate_body(TSNode body, std::string_view source, Coverage coverage) {
  if (kind_of(body) != "compound_statement") return translate_statement(body, source, coverage);
  const BodySlicing slicing = body_slicing();
  const std::vector<Slice> slices = slices_of(body, slicing);
  if (slices.size() == 1) return translate_statement(body, source, coverage);
  std::vector<SliceResult> results(slices.size());
  // Each thread takes the next slice left until none is: threads slowed by the others' memory
  // traffic take fewer.
  std::atomic<std::size_t> next = 0;
  const auto take_slices = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < slices.size();) {
      translate_slice(body, slices[i], source, coverage, results[i]);
    }
  };
  {
    const std::size_t threads = std::min<std::size_t>(slicing.threads, slices.size());
    std::vector<std::jthread> workers;
    workers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
      try {
        workers.emplace_back([&] {
          const Cursor::SpareCursors spares;
          take_slices();
        });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: those started and this one share the slices
      }
    }
    take_slices();
  }  // joined
  AstRefs children;
  children.reserve(ts_node_named_child_count(body));
  for (SliceResult& result : results) {
    if (result.thrown) std::rethrow_exception(result.thrown);
    if (!*result.statements) return std::unexpected(std::move(result.statements->error()));
    std::ranges::move(**result.statements, std::back_inserter(children));
  }
  return make_node(ast::Compound{std::move(children)}, range_of(body));
}

}  // namespace tarnwick
