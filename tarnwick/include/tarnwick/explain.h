// Conversion errors explained in the terms of the source a user wrote.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tarnwick/conversion_error.h"
#include "tarnwick/export.h"

namespace tarnwick {

// A place in a source text: a byte offset, and the line and column it falls on, both from 1.
// Lines end at LF, CR LF or a lone CR; columns count characters (a byte that is not UTF-8
// counts as one), and a byte-order mark at the start of the text takes none.
struct SourceLocation {
  std::size_t offset = 0;
  std::size_t line = 1;
  std::size_t column = 1;
  bool operator==(const SourceLocation&) const = default;
};

// What went wrong, for the user.
struct Explanation {
  std::optional<SourceLocation> location;       // where the fault is, when a place can be found
  std::size_t length = 0;                       // bytes from `location` that the fault covers
  std::string headline;                         // one line: what is wrong
  std::string note;                             // one line: why, or what to do; may be empty
  std::optional<SourceLocation> note_location;  // where the note points (an earlier definition)
  bool operator==(const Explanation&) const = default;
};

// Returns the explanation of `error`, which generate() gave for `source`. Never fails; a kind
// that has no place in the source gets no location. The library's message texts stay as they
// are: this is an addition for people, not for programs.
TARNWICK_EXPORT Explanation explain(const ConversionError& error, std::string_view source);

// Returns the location of byte `offset` (at most text.size()) in `text`.
TARNWICK_EXPORT SourceLocation locate(std::string_view text, std::size_t offset);

// locate() for many offsets of one text: at(offset) equals locate(text, offset), and offsets
// asked for in increasing order cost one pass over the text in all (a smaller one than the
// last starts again from the beginning). Borrows `text`.
class TARNWICK_EXPORT SourceLocator {
 public:
  explicit SourceLocator(std::string_view text) : text_(text) {}
  SourceLocation at(std::size_t offset);

 private:
  std::string_view text_;
  std::size_t scanned_ = 0;  // where the scan goes on: the first byte not yet counted
  SourceLocation reached_{};
  bool past_mark_ = false;  // the scan began after a byte-order mark
};

}  // namespace tarnwick
