// A conversion's output together with the statements its chart leaves out.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/conversion_error.h"
#include "tarnwick/export.h"
#include "tarnwick/functions.h"
#include "tarnwick/options.h"

namespace tarnwick {

// A statement of the charted function that the chart does not show.
struct LeftOut {
  std::string_view kind;            // the grammar's name of it, e.g. "for_range_loop" (static)
  std::string_view description;     // for people, e.g. "range-based for loop" (static)
  DiagnosticSpan span;              // its bytes in the source, statements inside it included
  bool charted_on_request = false;  // Options::all_statements charts it
  bool operator==(const LeftOut&) const = default;
};

// A node of the chart and the bytes of the source it shows: a statement box its statement, a
// decision its condition (a switch comparison its case value, a try's its catch clause, a
// range-based for its head, a for without condition its `for` keyword), a for loop's boxes its
// initializer and its update, begin the function's head and end its closing brace.
struct ChartNode {
  std::string id;      // the node's identifier in the text: "D4"
  SourceRange source;  // within the charted function's definition; empty for a missing brace
  bool operator==(const ChartNode&) const = default;
};

struct Conversion {
  std::string text;  // exactly what generate() returns for the same arguments
  // In source order. Comments, braces, syntax errors and preprocessor directives other than
  // conditionals are never listed; a left-out statement's inner statements are not listed apart.
  std::vector<LeftOut> left_out;
  // With Options::node_sources, every node of `text`, in the order of its slots (begin "D0"
  // and end "D1" first); empty otherwise.
  std::vector<ChartNode> nodes;
  // The first syntax error in the charted function's definition, in source order: an ERROR
  // node's bytes, or the empty range where a MISSING token was supplied. The chart shows how the
  // parser read the code around it.
  std::optional<DiagnosticSpan> syntax_error{};
};

// The conversion of generate(), with the statements its chart leaves out. Fails exactly when
// generate() fails, with the same error (OutOfMemory included). Throws nothing. Pure and
// thread-safe like generate().
TARNWICK_EXPORT std::expected<Conversion, ConversionError> convert(std::string_view source,
                                                                   const Options& options = {});

}  // namespace tarnwick
