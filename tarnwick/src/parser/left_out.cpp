#include "parser/left_out.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "parser/grammar.h"

namespace tarnwick {
namespace {

struct Description {
  std::string_view kind;
  std::string_view description;
  bool charted_on_request;
};

// The statement kinds the chart leaves out, as readers would name them.
constexpr Description kDescriptions[] = {
    {"for_range_loop", "range-based for loop", true},
    {"try_statement", "try statement", true},
    {"throw_statement", "throw statement", true},
    {"co_return_statement", "co_return statement", true},
    {"co_yield_statement", "co_yield statement", true},
    {"attributed_statement", "attributed statement", true},
    {"type_definition", "typedef", true},
    {"using_declaration", "using declaration", true},
    {"alias_declaration", "alias declaration", true},
    {"static_assert_declaration", "static_assert", true},
    {"struct_specifier", "struct definition", true},
    {"class_specifier", "class definition", true},
    {"union_specifier", "union definition", true},
    {"enum_specifier", "enum definition", true},
    {"preproc_if", "preprocessor conditional", true},
    {"preproc_ifdef", "preprocessor conditional", true},
    {"case_statement", "case label not directly in a switch body", false},
};

// Named kinds that are no statements: they change neither what runs nor in which order.
constexpr std::string_view kNoStatements[] = {
    "comment", "ERROR", "preproc_def", "preproc_function_def", "preproc_call", "preproc_include",
};

// A grammar kind's name as words ("template_declaration" as "template declaration"), for kinds
// that have no place in a function body; the texts live as long as the program, as a
// LeftOut's description must.
std::string_view in_words(std::string_view kind) {
  static const std::unordered_map<std::string_view, std::string> words = [] {
    const TSLanguage* language = tree_sitter_cpp();
    std::unordered_map<std::string_view, std::string> by_name;
    for (TSSymbol symbol = 0; symbol < ts_language_symbol_count(language); ++symbol) {
      const std::string_view name = ts_language_symbol_name(language, symbol);
      std::string spaced(name);
      std::replace(spaced.begin(), spaced.end(), '_', ' ');
      by_name.emplace(name, std::move(spaced));
    }
    return by_name;
  }();
  const auto found = words.find(kind);
  return found == words.end() ? kind : std::string_view(found->second);
}

}  // namespace

std::optional<LeftOut> left_out_of(const AstNode& dummy) {
  const auto& placeholder = std::get<ast::Dummy>(dummy.kind);
  const std::string_view kind = placeholder.grammar_kind;
  const DiagnosticSpan span{dummy.range.start, dummy.range.end - dummy.range.start};
  if (placeholder.rest_of_switch) return LeftOut{kind, "rest of a switch body", span, false};
  if (kind.empty()) return std::nullopt;
  for (std::string_view silent : kNoStatements) {
    if (kind == silent) return std::nullopt;
  }
  for (const Description& known : kDescriptions) {
    if (known.kind == kind) return LeftOut{kind, known.description, span, known.charted_on_request};
  }
  return LeftOut{kind, in_words(kind), span, false};
}

}  // namespace tarnwick
