// What a conversion writes, and for which function.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tarnwick {

// The output text: Graphviz DOT, a standalone LaTeX document drawn with TikZ, or a Mermaid
// flowchart.
enum class Format { Dot, Tikz, Mermaid };

// How Graphviz routes the edges of a DOT text: its curved splines, or polylines.
enum class EdgeStyle { Curved, Polyline };

// The options of generate(). Meant for designated initializers:
//   generate(source, {.function = "area", .format = Format::Tikz})
// Every member has a default initializer, so that GCC's -Wextra (-Wmissing-field-initializers)
// accepts callers that name only some of them.
struct Options {
  std::optional<std::string> function{};  // the function to chart; absent: "main"
  // Charts the listed function whose definition begins at this byte offset
  // (FunctionInfo::definition.begin, tarnwick/functions.h) in place of `function`.
  std::optional<std::size_t> function_at{};
  Format format = Format::Dot;
  EdgeStyle edges = EdgeStyle::Curved;  // DOT only; TikZ and Mermaid route edges themselves
  std::string source_name{};  // names the source in diagnostics only; written into no output
  // Also chart the statements left out otherwise: range-based for, try/catch, throw, co_return,
  // co_yield, attributed statements, declarations such as using and typedef, and preprocessor
  // conditionals inside the function.
  bool all_statements = false;
  // convert() (tarnwick/convert.h) also gives what each node shows in the source.
  bool node_sources = false;
};

}  // namespace tarnwick
