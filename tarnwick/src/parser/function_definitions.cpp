#include "parser/function_definitions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "parser/grammar.h"
#include "parser/syntax_node.h"
#include "parser/ts_handles.h"
#include "tarnwick/explain.h"

namespace tarnwick {
namespace {

// The grammar's ids of the kinds the walk tells apart: comparing ids costs less than names.
struct Kinds {
  TSSymbol function_definition, template_declaration, namespace_definition, class_specifier,
      struct_specifier, union_specifier, declaration, expression_statement, compound_statement,
      comment, function_declarator, init_declarator, argument_list, call_expression,
      qualified_identifier, identifier, operator_cast, field_declaration_list, translation_unit,
      declaration_list, preproc_if, preproc_ifdef, preproc_else, preproc_elif;
};

TSSymbol symbol(const char* name) {
  return ts_language_symbol_for_name(
      tree_sitter_cpp(), name, static_cast<std::uint32_t>(std::string_view(name).size()), true);
}

const Kinds& kinds() {
  static const Kinds ids{
      .function_definition = symbol("function_definition"),
      .template_declaration = symbol("template_declaration"),
      .namespace_definition = symbol("namespace_definition"),
      .class_specifier = symbol("class_specifier"),
      .struct_specifier = symbol("struct_specifier"),
      .union_specifier = symbol("union_specifier"),
      .declaration = symbol("declaration"),
      .expression_statement = symbol("expression_statement"),
      .compound_statement = symbol("compound_statement"),
      .comment = symbol("comment"),
      .function_declarator = symbol("function_declarator"),
      .init_declarator = symbol("init_declarator"),
      .argument_list = symbol("argument_list"),
      .call_expression = symbol("call_expression"),
      .qualified_identifier = symbol("qualified_identifier"),
      .identifier = symbol("identifier"),
      .operator_cast = symbol("operator_cast"),
      .field_declaration_list = symbol("field_declaration_list"),
      .translation_unit = symbol("translation_unit"),
      .declaration_list = symbol("declaration_list"),
      .preproc_if = symbol("preproc_if"),
      .preproc_ifdef = symbol("preproc_ifdef"),
      .preproc_else = symbol("preproc_else"),
      .preproc_elif = symbol("preproc_elif"),
  };
  return ids;
}

// By symbol, the kinds whose children may be function definitions (blocks aside, which hold them
// only outside functions): the walk always enters them.
std::vector<bool> container_kinds() {
  const TSLanguage* language = tree_sitter_cpp();
  const std::uint32_t count = ts_language_symbol_count(language);
  std::vector<bool> containers(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view kind = ts_language_symbol_name(language, static_cast<TSSymbol>(i));
    containers[i] = kind == "translation_unit" || kind == "namespace_definition" ||
                    kind == "declaration_list" || kind == "field_declaration_list" ||
                    kind == "friend_declaration" || kind == "linkage_specification" ||
                    kind == "template_declaration" || kind == "preproc_if" ||
                    kind == "preproc_ifdef" || kind == "preproc_else" || kind == "preproc_elif";
  }
  return containers;
}

// Where the words that begin a class, struct or union appear in a source. Elsewhere than
// directly in a container, a function can only be defined in a local class, so a subtree without
// such a word needs no walk: that spares most nodes, function bodies and expressions above all.
class ClassWords {
 public:
  explicit ClassWords(std::string_view source) {
    for (std::string_view word : {"struct", "class", "union"})
      for (std::size_t i = source.find(word); i != std::string_view::npos;
           i = source.find(word, i + word.size()))
        at_.push_back(i);
    std::ranges::sort(at_);
  }
  // Whether one of the words begins in [begin, end).
  bool any_in(std::size_t begin, std::size_t end) const {
    auto it = std::lower_bound(at_.begin(), at_.end(), begin);
    return it != at_.end() && *it < end;
  }

 private:
  std::vector<std::size_t> at_;
};

TSFieldId field(const char* name) {
  return ts_language_field_id_for_name(tree_sitter_cpp(), name,
                                       static_cast<std::uint32_t>(std::string_view(name).size()));
}

struct NameFields {
  TSFieldId name = field("name"), value = field("value"), function = field("function");
};
const NameFields& name_fields() {
  static const NameFields ids;
  return ids;
}

std::optional<TSNode> first_named_child(TSNode node) {
  if (ts_node_named_child_count(node) == 0) return std::nullopt;
  return ts_node_named_child(node, 0);
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Appends `text` with each run of white space made one blank.
void append_collapsed(std::string& out, std::string_view text) {
  for (char c : text) {
    if (!is_space(c)) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
}

void trim_end(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// A name's text on one line, with no blanks around "::".
std::string normalized_name(std::string_view text) {
  std::string collapsed;
  append_collapsed(collapsed, text);
  trim_end(collapsed);
  std::string out;
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    const bool before_scope = collapsed.compare(i, 3, " ::") == 0;
    const bool after_scope =
        collapsed[i] == ' ' && i >= 2 && collapsed.compare(i - 2, 2, "::") == 0;
    if (!before_scope && !after_scope) out += collapsed[i];
  }
  return out;
}

std::string_view text_between(std::string_view source, std::size_t begin, std::size_t end) {
  return source.substr(begin, end - begin);
}

// Adds the ranges of the comments in `node`'s subtree that begin before `end`.
void collect_comments(TSNode node, std::size_t end, std::string_view source,
                      std::vector<SourceRange>& comments) {
  // Every comment starts with a slash; most signatures hold none, and need no walk.
  const std::size_t begin = ts_node_start_byte(node);
  if (begin >= end || source.substr(begin, end - begin).find('/') == std::string_view::npos) return;
  Cursor cursor(node);
  while (true) {
    const TSNode current = cursor.node();
    const bool before_end = ts_node_start_byte(current) < end;
    if (before_end && ts_node_symbol(current) == kinds().comment)
      comments.push_back({ts_node_start_byte(current), ts_node_end_byte(current)});
    if (before_end && cursor.first_child()) continue;
    // Siblings that begin past `end` hold nothing before it either.
    while (!cursor.next_sibling() || ts_node_start_byte(cursor.node()) >= end) {
      if (!cursor.parent()) return;
    }
  }
}

// The bytes [begin, end) on one line, with the comments among them made blanks.
std::string signature_text(std::string_view source, std::size_t begin, std::size_t end,
                           std::vector<SourceRange> comments) {
  std::sort(comments.begin(), comments.end(),
            [](const SourceRange& a, const SourceRange& b) { return a.begin < b.begin; });
  std::string out;
  std::size_t at = begin;
  for (const SourceRange& comment : comments) {
    if (comment.begin < at || comment.begin >= end) continue;
    append_collapsed(out, text_between(source, at, comment.begin));
    append_collapsed(out, " ");
    at = std::min(comment.end, end);
  }
  append_collapsed(out, text_between(source, at, end));
  trim_end(out);
  return out;
}

// The node that names a function in its declarator: through pointer, reference, attribute,
// parenthesis and function declarators down to an identifier, a qualified identifier, a
// destructor, operator or template name, or an operator_cast.
std::optional<TSNode> name_node(TSNode declarator) {
  TSNode node = declarator;
  while (true) {
    const std::string_view kind = kind_of(node);
    if (kind != "function_declarator" && kind != "pointer_declarator" &&
        kind != "reference_declarator" && kind != "attributed_declarator" &&
        kind != "parenthesized_declarator")
      return node;
    auto inner = field_child(node, fields().declarator);
    if (!inner) inner = first_named_child(node);
    if (!inner) return std::nullopt;
    node = *inner;
  }
}

// The end of a name's text: a conversion function's name stops before its parameter list.
std::size_t name_end(TSNode name) {
  TSNode last = name;
  while (ts_node_symbol(last) == kinds().qualified_identifier) {
    auto inner = field_child(last, name_fields().name);
    if (!inner) break;
    last = *inner;
  }
  if (ts_node_symbol(last) == kinds().operator_cast) {
    if (auto parameters = field_child(last, fields().declarator))
      return ts_node_start_byte(*parameters);
  }
  return ts_node_end_byte(name);
}

// Where a name's text begins. A macro or a return type before a name, as in libstdc++'s
// `_GLIBCXX20_CONSTEXPR _Iterator __find_if_not_n(...)` or `API void A::f()`, can be read by the
// grammar as a scope of it: with a "::" it made up after the macro, or with the real scope as
// an ERROR after it. The name begins past the macro.
std::size_t name_begin(TSNode name) {
  std::size_t begin = ts_node_start_byte(name);
  for (TSNode node = name; ts_node_symbol(node) == kinds().qualified_identifier;) {
    auto inner = field_child(node, name_fields().name);
    if (!inner) break;
    for (std::uint32_t i = 0, count = ts_node_child_count(node); i < count; ++i) {
      const TSNode child = ts_node_child(node, i);
      if (ts_node_is_missing(child) && kind_of(child) == "::") {
        begin = ts_node_start_byte(*inner);
      } else if (kind_of(child) == "ERROR" && i + 1 < count &&
                 kind_of(ts_node_child(node, i + 1)) == "::") {
        begin = ts_node_start_byte(child);
      }
    }
    node = *inner;
  }
  return begin;
}

// The last part of a qualified name, as written: "area" of "geo::Shape::area".
std::string last_part(TSNode name, std::string_view source) {
  TSNode last = name;
  while (ts_node_symbol(last) == kinds().qualified_identifier) {
    auto inner = field_child(last, name_fields().name);
    if (!inner) break;
    last = *inner;
  }
  return normalized_name(text_between(source, ts_node_start_byte(last), name_end(last)));
}

// A K&R definition's head: `int f(a, b)` read as a declaration (or, without a type, as a call)
// whose terminating ";" the grammar had to make up. Gives the node naming the function, keyword
// or not.
std::optional<TSNode> kr_head_name_node(TSNode node) {
  const TSSymbol symbol = ts_node_symbol(node);
  if (symbol != kinds().declaration && symbol != kinds().expression_statement) return std::nullopt;
  const std::uint32_t count = ts_node_child_count(node);
  if (count == 0 || !ts_node_is_missing(ts_node_child(node, count - 1))) return std::nullopt;
  if (symbol == kinds().expression_statement) {
    auto call = first_named_child(node);
    if (!call || ts_node_symbol(*call) != kinds().call_expression) return std::nullopt;
    return field_child(*call, name_fields().function);
  }
  auto declarator = field_child(node, fields().declarator);
  if (!declarator) return std::nullopt;
  // `int f(a, b)` is an object initialised with (a, b); `char *f(s)` a function declarator.
  for (TSNode inner = *declarator;;) {
    if (ts_node_symbol(inner) == kinds().init_declarator) {
      auto value = field_child(inner, name_fields().value);
      if (!value || ts_node_symbol(*value) != kinds().argument_list) return std::nullopt;
      auto named = field_child(inner, fields().declarator);
      if (!named) return std::nullopt;
      return name_node(*named);
    }
    if (ts_node_symbol(inner) == kinds().function_declarator) return name_node(*declarator);
    auto next = field_child(inner, fields().declarator);
    if (!next) return std::nullopt;
    inner = *next;
  }
}

// Whether `name` is a word of the language that no function can be named by: a statement that
// lost its function to a syntax error (`else if (x)` after an `#ifdef` that split an if) reads
// as a K&R head otherwise.
bool is_statement_keyword(TSNode name, std::string_view source) {
  static constexpr std::string_view kKeywords[] = {
      "if",   "else",  "while",    "for", "do",    "switch", "case",   "default", "return",
      "goto", "break", "continue", "try", "catch", "throw",  "sizeof", "new",     "delete"};
  const std::string_view text =
      text_between(source, ts_node_start_byte(name), ts_node_end_byte(name));
  return std::ranges::find(kKeywords, text) != std::ranges::end(kKeywords);
}

// A K&R definition's head: `int f(a, b)` read as a declaration (or, without a type, as a call)
// whose terminating ";" the grammar had to make up. Gives the node naming the function.
std::optional<TSNode> kr_head_name(TSNode node, std::string_view source) {
  auto name = kr_head_name_node(node);
  if (!name || is_statement_keyword(*name, source)) return std::nullopt;
  return name;
}

// The name of the namespace that the grammar reads as a function when a macro it cannot expand
// stands before it (`_GLIBCXX_BEGIN_NAMESPACE_VERSION namespace ranges {`): a definition whose
// declarator is a plain name, not a function's, and whose head ends in `namespace` and the
// namespace's name, if any. Nothing for any other definition.
std::optional<std::string> misread_namespace(TSNode node, std::string_view source) {
  auto declarator = field_child(node, fields().declarator);
  auto body = field_child(node, fields().body);
  if (!declarator || !body) return std::nullopt;
  const TSSymbol symbol = ts_node_symbol(*declarator);
  if (symbol != kinds().identifier && symbol != kinds().qualified_identifier) return std::nullopt;
  std::string head;
  append_collapsed(head, text_between(source, ts_node_start_byte(node), ts_node_start_byte(*body)));
  trim_end(head);
  constexpr std::string_view keyword = "namespace";
  const std::size_t at = head.rfind(keyword);
  if (at == std::string::npos || (at > 0 && head[at - 1] != ' ')) return std::nullopt;
  const std::string_view rest = std::string_view(head).substr(at + keyword.size());
  if (!rest.empty() && rest.front() != ' ') return std::nullopt;
  const std::string name = normalized_name(rest.substr(rest.empty() ? 0 : 1));
  constexpr std::string_view name_characters =
      "_:0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (name.find_first_not_of(name_characters) != std::string::npos) return std::nullopt;
  return name.empty() ? "(anonymous namespace)" : name;
}

class Walk {
 public:
  Walk(TSNode root, std::string_view source) : root_(root), source_(source), class_words_(source) {}

  std::vector<FoundDefinition> run() {
    Cursor cursor(root_);
    std::size_t depth = 0;
    bool descend = visit(cursor.node(), depth);
    while (true) {
      if (descend && cursor.first_child()) {
        descend = visit(cursor.node(), ++depth);
        continue;
      }
      while (!cursor.next_sibling()) {
        if (!cursor.parent()) {
          // Pre-order is source order but for K&R definitions, found at their bodies; no two
          // definitions begin at the same byte.
          auto begin = [](const FoundDefinition& f) { return f.info.definition.begin; };
          if (!std::ranges::is_sorted(found_, {}, begin)) std::ranges::sort(found_, {}, begin);
          return std::move(found_);
        }
        --depth;
      }
      descend = visit(cursor.node(), depth);
    }
  }

 private:
  struct Scope {
    std::size_t depth;  // of the node that opens it; it holds that node's descendants
    std::string name;
    bool function = false;  // a function's: what it holds is in a body
  };
  struct KrDefinition {
    std::size_t depth;
    TSNode head;
    TSNode name;
    std::vector<SourceRange> comments;
  };

  // Visits `node` at `depth`; returns whether to descend into it.
  bool visit(TSNode node, std::size_t depth) {
    while (!scopes_.empty() && scopes_.back().depth >= depth) {
      if (scopes_.back().function) --functions_open_;
      scopes_.pop_back();
    }
    path_.resize(depth);
    path_.push_back(node);
    const TSSymbol symbol = ts_node_symbol(node);
    follow_kr(node, symbol, depth);
    const Kinds& k = kinds();
    if (symbol == k.function_definition && !in_block(depth)) {
      if (auto name = misread_namespace(node, source_)) {
        scopes_.push_back({depth, std::move(*name)});
        return true;
      }
      definition(node, depth);
    } else if (symbol == k.namespace_definition) {
      open_scope(node, depth, "(anonymous namespace)");
    } else if (symbol == k.class_specifier) {
      open_scope(node, depth, "(anonymous class)");
    } else if (symbol == k.struct_specifier) {
      open_scope(node, depth, "(anonymous struct)");
    } else if (symbol == k.union_specifier) {
      open_scope(node, depth, "(anonymous union)");
    }
    static const std::vector<bool> containers = container_kinds();
    // An ERROR node's symbol lies past the grammar's symbols, and it may hold anything.
    if (symbol >= containers.size() || containers[symbol]) return true;
    // A block outside any function may hold K&R definitions; inside one, it is a statement.
    if (symbol == k.compound_statement && functions_open_ == 0) return true;
    return class_words_.any_in(ts_node_start_byte(node), ts_node_end_byte(node));
  }

  // Whether the node at `depth` stands in a block of a function rather than in a class body:
  // what the grammar reads as a definition there (a GCC nested function, or a misread macro) is
  // a statement of that function.
  bool in_block(std::size_t depth) const {
    if (functions_open_ == 0) return false;
    for (std::size_t d = depth; d-- > 0;) {
      const TSSymbol symbol = ts_node_symbol(path_[d]);
      if (symbol == kinds().compound_statement) return true;
      if (symbol == kinds().field_declaration_list) return false;
    }
    return false;
  }

  void open_scope(TSNode node, std::size_t depth, std::string_view anonymous) {
    auto name = field_child(node, name_fields().name);
    scopes_.push_back({depth, name
                                  ? normalized_name(text_between(source_, ts_node_start_byte(*name),
                                                                 ts_node_end_byte(*name)))
                                  : std::string(anonymous)});
  }

  // K&R definitions are siblings to the grammar: a head, parameter declarations and comments,
  // then a block, all directly inside a file, a declaration list or a preprocessor branch.
  void follow_kr(TSNode node, TSSymbol symbol, std::size_t depth) {
    if (kr_ && depth < kr_->depth) kr_.reset();
    if (kr_ && depth == kr_->depth) {
      if (symbol == kinds().compound_statement) {
        kr_definition(node, depth);
        kr_.reset();
        return;
      }
      const bool continues = symbol == kinds().comment ||
                             (symbol == kinds().declaration && !kr_head_name(node, source_));
      if (continues) {
        collect_comments(node, ts_node_end_byte(node), source_, kr_->comments);
        return;
      }
      kr_.reset();
    }
    if (kr_ || depth == 0) return;
    const TSSymbol parent = ts_node_symbol(path_[depth - 1]);
    const Kinds& k = kinds();
    if (parent != k.translation_unit && parent != k.declaration_list && parent != k.preproc_if &&
        parent != k.preproc_ifdef && parent != k.preproc_else && parent != k.preproc_elif)
      return;
    if (auto name = kr_head_name(node, source_)) {
      kr_ = KrDefinition{depth, node, *name, {}};
      collect_comments(node, ts_node_end_byte(node), source_, kr_->comments);
    }
  }

  void kr_definition(TSNode body, std::size_t depth) {
    const std::size_t begin = ts_node_start_byte(kr_->head);
    const std::size_t body_begin = ts_node_start_byte(body);
    add(kr_->head, kr_->head, kr_->name, ts_node_end_byte(kr_->name),
        signature_text(source_, begin, body_begin, std::move(kr_->comments)), body, depth);
  }

  void definition(TSNode node, std::size_t depth) {
    auto body = field_child(node, fields().body);
    auto declarator = field_child(node, fields().declarator);
    if (!body || !declarator) return;
    auto name = name_node(*declarator);
    if (!name) return;
    // Template headers belong to the definition they introduce.
    TSNode outer = node;
    for (std::size_t d = depth;
         d > 0 && ts_node_symbol(path_[d - 1]) == kinds().template_declaration; --d)
      outer = path_[d - 1];
    const std::size_t signature_end = ts_node_end_byte(*declarator);
    std::vector<SourceRange> comments;
    collect_comments(outer, signature_end, source_, comments);
    add(outer, node, *name, name_end(*name),
        signature_text(source_, ts_node_start_byte(outer), signature_end, std::move(comments)),
        *body, depth);
  }

  // Lists a definition that begins with `outer`, its head with `head`, named by `name` (whose
  // text ends at `name_end_byte`), and opens its scope for what its body defines.
  void add(TSNode outer, TSNode head, TSNode name, std::size_t name_end_byte, std::string signature,
           TSNode body, std::size_t depth) {
    std::string written = normalized_name(text_between(source_, name_begin(name), name_end_byte));
    if (written.empty()) written = "(unnamed)";
    std::string qualified;
    for (const Scope& scope : scopes_) qualified += scope.name + "::";
    qualified += written;
    const std::size_t begin = ts_node_start_byte(outer);
    const SourceLocation place = locator_.at(begin);
    FunctionInfo info{
        .name = ts_node_symbol(name) == kinds().qualified_identifier ? last_part(name, source_)
                                                                     : written,
        .qualified_name = std::move(qualified),
        .signature = std::move(signature),
        .line = place.line,
        .column = place.column,
        .definition = {begin, ts_node_end_byte(body)},
        .body = {ts_node_start_byte(body), ts_node_end_byte(body)},
    };
    if (info.name.empty()) info.name = "(unnamed)";
    found_.push_back({std::move(info), head, body});
    scopes_.push_back({depth, std::move(written) + "()", true});
    ++functions_open_;
  }

  TSNode root_;
  std::string_view source_;
  ClassWords class_words_;
  // Places as every diagnostic gives them; definitions come in source order, so one pass over
  // the source serves them all.
  SourceLocator locator_{source_};
  std::vector<TSNode> path_;  // the nodes from the root down to the one visited
  std::vector<Scope> scopes_;
  std::size_t functions_open_ = 0;  // the scopes of functions among scopes_
  std::optional<KrDefinition> kr_;
  std::vector<FoundDefinition> found_;
};

}  // namespace

std::vector<FoundDefinition> find_definitions(TSNode root, std::string_view source) {
  return Walk(root, source).run();
}

}  // namespace tarnwick
