// The outline of a source: every function it defines, where, and under which names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/export.h"

namespace tarnwick {

// A half-open byte range [begin, end) of the source.
struct SourceRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const SourceRange&) const = default;
};

// One function definition of a source. Texts are the source's bytes with each run of white
// space made one blank (so they hold no line break); they are UTF-8 when the source is.
struct FunctionInfo {
  std::string name;            // as written, without its scope: "area", "~Shape", "operator bool"
  std::string qualified_name;  // "geo::Shape::area"; "(anonymous namespace)::helper",
                               // "(anonymous struct)::f", and "outer()::Local::f" in a function
  std::string signature;       // the text before the body, comments and initializers left out:
                               // "template <class T> T max(T a, T b)", "int f(a) int a;" (K&R)
  std::size_t line = 0;        // where `definition` begins, from 1, counted as locate() counts
  std::size_t column = 0;      // (tarnwick/explain.h): columns in characters, as compilers do
  SourceRange definition;      // the whole definition, its template headers included
  SourceRange body;            // the braced body
  bool operator==(const FunctionInfo&) const = default;
};

// Every function definition of `source` with a body, in source order: free functions, members
// defined in class, struct or union bodies (nested ones too), out-of-class definitions,
// constructors, destructors, operators, conversion functions, templates, K&R C definitions,
// inside namespaces, extern "C" blocks and preprocessor conditionals alike. Lambdas are not
// functions here, nor is what the grammar reads as a function defined in a block of another (a
// GCC nested function, a misread macro); members defaulted or deleted without a body
// (`A() = default;`) are left out: they have nothing to chart. Syntax errors only leave out what
// the grammar could not read; an empty or unreadable text gives an empty list. Never fails, at any
// nesting depth, and throws nothing (memory running out gives an empty list). Pure and safe to
// call from several threads at once.
TARNWICK_EXPORT std::vector<FunctionInfo> list_functions(std::string_view source);

}  // namespace tarnwick
