// Translating a function body, a large one on several threads.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <string_view>

#include "parser/translate_statement.h"

namespace tarnwick {

// How a function body's top-level statements are shared among threads: on at most `threads`
// threads (the calling one among them), in slices of about equal bytes, four per thread at
// most, each of at least `slice_bytes` (0: of any size). One thread takes the body whole.
struct BodySlicing {
  unsigned threads = 1;
  std::size_t slice_bytes = 0;
};

// The slicing used on this thread: the CPUs the process may run on, at most 4, and slices of
// at least 16 KB (a body smaller than two such slices gains less than a thread's start costs),
// unless a ScopedBodySlicing is open here.
BodySlicing body_slicing();

// While one is alive, translate_body on this thread slices as it says (tests compare
// slicings). Scopes nest; the innermost one is used.
class ScopedBodySlicing {
 public:
  explicit ScopedBodySlicing(BodySlicing slicing);
  ScopedBodySlicing(const ScopedBodySlicing&) = delete;
  ScopedBodySlicing& operator=(const ScopedBodySlicing&) = delete;
  ~ScopedBodySlicing();

 private:
  BodySlicing slicing_;
  const BodySlicing* outer_;
};

// translate_statement for the function body `body`, with the same tree or the same first error
// in source order: a block's top-level statements are translated in slices as body_slicing()
// says, each thread taking the next slice left, each slice into a node pool of its own, and the
// slices are joined in order.
Translation translate_body(TSNode body, std::string_view source, Coverage coverage);

}  // namespace tarnwick
