/*
 * Picks functions out of a source's list by name or by line, and words the notes for a name or
 * line that picks none or a name that picks several. Names are split into parts at "::" and
 * compared from the last part backwards, so a partly qualified name matches. Lines are matched by
 * counting the line breaks inside each definition. When nothing matches, the notes list all
 * functions if there are at most kFewFunctions, and otherwise give close names or point to --list.
 */
#include "cli/function_choice.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarnwick::cli {
namespace {

// Few enough functions to name them all in a note.
constexpr std::size_t kFewFunctions = 8;

// The parts of a qualified name, split at the "::" outside template arguments and parentheses.
std::vector<std::string_view> parts_of(std::string_view name) {
  // "geo::Vec<a::b>::push" gives "geo", "Vec<a::b>" and "push": the inner "::" is passed over
  // while nesting is 1. The views point into `name`, which must outlive them.
  std::vector<std::string_view> parts;
  int nesting = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++nesting;
    // The check on `nesting` keeps a lone '>', as in "operator->", from taking the count below 0.
    if ((c == '>' || c == ')') && nesting > 0) --nesting;
    if (nesting == 0 && name.compare(i, 2, "::") == 0) {
      parts.push_back(name.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  // Added even when empty, so the result has at least one part and callers may use back().
  parts.push_back(name.substr(start));
  return parts;
}

// `part` without its template arguments: "Vec" of "Vec<T>"; operators stay whole.
std::string_view without_arguments(std::string_view part) {
  // The '<' of "operator<" belongs to the name and must not be cut off.
  if (part.starts_with("operator")) return part;
  return part.substr(0, part.find('<'));
}

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

bool part_named(std::string_view asked, std::string_view part) {
  // An operator's name is listed as written, "operator +" or "operator+"; either names it.
  if (asked.starts_with("operator") && part.starts_with("operator"))
    return without_blanks(asked) == without_blanks(part);
  // Arguments are ignored only when the asked part has none: "Vec" names "Vec<T>", but "Vec<int>"
  // does not.
  return asked == part ||
         (asked.find('<') == std::string_view::npos && asked == without_arguments(part));
}

// Whether a function is named by a name as find_by_name() reads it.
class NameMatch {
 public:
  explicit NameMatch(std::string_view name)
      : whole_(name.starts_with("::")), asked_(parts_of(whole_ ? name.substr(2) : name)) {}
  bool operator()(const FunctionInfo& f) const {
    const std::vector<std::string_view> parts = parts_of(f.qualified_name);
    // The size test must come first, as std::equal is given no end for `parts` and would read past
    // its front. "Shape::area" is then compared with geo::Shape::area as area, then Shape. The
    // order of the ranges matters too: part_named() takes the asked part first.
    if (asked_.size() > parts.size() || (whole_ && asked_.size() != parts.size())) return false;
    return std::equal(asked_.rbegin(), asked_.rend(), parts.rbegin(), part_named);
  }

 private:
  // Declared before asked_, whose initializer reads it.
  bool whole_;
  std::vector<std::string_view> asked_;
};

// The line the definition ends on; LF, CR LF and a lone CR each end a line, as in f.line.
std::size_t end_line(const FunctionInfo& f, std::string_view source) {
  // Both ends are clamped to the source, so a span reaching past it counts only the breaks that
  // are there. A CR LF counts once, at its LF.
  const std::size_t end = std::min(f.definition.end, source.size());
  std::size_t line = f.line;
  for (std::size_t i = std::min(f.definition.begin, end); i < end; ++i)
    if (source[i] == '\n' ||
        (source[i] == '\r' && (i + 1 == source.size() || source[i + 1] != '\n')))
      ++line;
  return line;
}

// The edit distance of two short texts (insertions, deletions and replacements of bytes).
std::size_t distance(std::string_view a, std::string_view b) {
  // One row of the usual table is kept: row[j] is the distance from the first i bytes of `a` to
  // the first j of `b`, and `diagonal` saves the value of the previous row that the step
  // overwrites. Swapped letters cost two edits: "aera" to "area" is 2.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replaced = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      diagonal = row[j];
      row[j] = std::min({replaced, row[j] + 1, row[j - 1] + 1});
    }
  }
  return row[b.size()];
}

// The qualified names of `functions`, each once, in their order.
std::vector<std::string_view> distinct_names(std::span<const FunctionInfo> functions) {
  std::vector<std::string_view> out;
  // A set, not a search of `out`: a generated file may define hundreds of thousands.
  std::unordered_set<std::string_view> seen;
  for (const FunctionInfo& f : functions)
    if (seen.insert(f.qualified_name).second) out.push_back(f.qualified_name);
  return out;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
  return out;
}

std::string list_hint(std::string_view file, std::size_t count) {
  return std::string(file) + ": note: it defines " + std::to_string(count) +
         " functions; 'tarnwick --list " + std::string(file) + "' lists them\n";
}

}  // namespace

const FunctionInfo* find_by_name(std::span<const FunctionInfo> functions, std::string_view name) {
  const NameMatch match(name);
  for (const FunctionInfo& f : functions)
    if (match(f)) return &f;
  return nullptr;
}

bool may_name_several(std::string_view source, std::string_view name) {
  // A plain text search, so calls, comments and longer words holding the name count as well; that
  // can only turn the answer to true, which costs a listing. For "geo::Vec<T>::push" the word
  // sought is "push".
  std::string_view word = without_arguments(parts_of(name).back());
  if (word.starts_with("operator")) word = "operator";  // "operator +" is written with blanks too
  if (word.starts_with("~")) word.remove_prefix(1);
  const std::size_t first = source.find(word);
  return word.empty() || (first != std::string_view::npos &&
                          source.find(word, first + 1) != std::string_view::npos);
}

std::string notes_for_several(std::span<const FunctionInfo> functions, std::string_view name,
                              std::string_view file) {
  const NameMatch match(name);
  std::vector<std::string> lines;
  for (const FunctionInfo& f : functions)
    if (match(f)) lines.push_back(std::to_string(f.line));
  if (lines.size() < 2) return {};
  return std::string(file) + ": note: '" + std::string(name) + "' names " +
         std::to_string(lines.size()) + " functions (lines " + joined(lines) +
         "); --line N charts the one at line N\n";
}

const FunctionInfo* find_by_line(std::span<const FunctionInfo> functions, std::string_view source,
                                 std::size_t line) {
  const FunctionInfo* found = nullptr;
  for (const FunctionInfo& f : functions) {
    if (f.line > line || end_line(f, source) < line) continue;
    // A later function replaces the found one only when its definition lies within it, so the
    // innermost wins whether it is listed before or after the outer one.
    const bool nested = found && f.definition.begin >= found->definition.begin &&
                        f.definition.end <= found->definition.end;
    if (!found || nested) found = &f;
  }
  return found;
}

std::string notes_for_name(std::span<const FunctionInfo> functions, std::string_view name,
                           std::string_view file) {
  const std::string at = std::string(file) + ": note: ";
  const std::vector<std::string_view> names = distinct_names(functions);
  if (names.empty()) return at + "it defines no function\n";
  if (names.size() <= kFewFunctions)
    return at + "the functions it defines are " +
           joined(std::vector<std::string>(names.begin(), names.end())) + "\n";
  // Close: a few edits away from the whole name or from its last part.
  struct Close {
    std::size_t edits;
    std::size_t order;
    std::string_view name;
  };
  std::vector<Close> close;
  // Short names still get two edits: "area" allows 2, a name of 12 bytes allows 4.
  const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  for (std::string_view qualified : names) {
    const std::string_view last = parts_of(qualified).back();
    const std::size_t edits = std::min(distance(name, qualified), distance(name, last));
    // close.size() before the insertion is the entry's rank in listing order, which breaks ties
    // below, as the sort alone does not keep equal entries in order.
    if (edits <= limit) close.push_back({edits, close.size(), qualified});
  }
  if (close.empty()) return list_hint(file, names.size());
  std::ranges::sort(close, {}, [](const Close& c) { return std::pair(c.edits, c.order); });
  std::vector<std::string> closest;
  for (std::size_t i = 0; i < close.size() && i < 5; ++i) closest.emplace_back(close[i].name);
  return at + "the closest names are " + joined(closest) + "\n";
}

std::string notes_for_line(std::span<const FunctionInfo> functions, std::string_view source,
                           std::string_view file) {
  if (functions.empty()) return std::string(file) + ": note: it defines no function\n";
  // Counts every definition, overloads included, where notes_for_name() counts distinct names.
  if (functions.size() > kFewFunctions) return list_hint(file, functions.size());
  std::vector<std::string> spans;
  for (const FunctionInfo& f : functions) {
    const std::size_t last = end_line(f, source);
    spans.push_back(f.qualified_name + (last == f.line ? " (line " : " (lines ") +
                    std::to_string(f.line) +
                    (last == f.line ? std::string() : "-" + std::to_string(last)) + ")");
  }
  return std::string(file) + ": note: the functions it defines are " + joined(spans) + "\n";
}

}  // namespace tarnwick::cli
