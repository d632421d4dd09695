// Functions of C and C++ code no one here wrote, from the sources and headers Debian and npm
// packages put on the machine: each charts to DOT that Graphviz accepts, or fails with a
// ConversionError; nothing crashes. With all statements charted, each statement shows.
#include <gtest/gtest.h>
#include <tree_sitter/api.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "dot_writer.h"
#include "parser/grammar.h"
#include "tarnwick/convert.h"
#include "tarnwick/functions.h"
#include "tarnwick/generate.h"
#include "tarnwick/generate_all.h"
#include "testing/run_process.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

struct Definition {
  std::string name;            // the first identifier of its declarator, which the lookup compares
  std::string text;            // the whole definition
  bool first_of_item = false;  // the first definition of a top-level item, so a lookup finds it
  std::size_t body_begin = 0;  // where its body begins in the file
};

struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
struct ParserDeleter {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};

// Visits the nodes under `root` in pre-order, without recursion; stops below a node when
// visit returns false.
template <class F>
void walk(TSNode root, F&& visit) {
  TSTreeCursor cursor = ts_tree_cursor_new(root);
  for (bool down = visit(root);;) {
    if (down && ts_tree_cursor_goto_first_child(&cursor)) {
      down = visit(ts_tree_cursor_current_node(&cursor));
      continue;
    }
    while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
      if (!ts_tree_cursor_goto_parent(&cursor)) return ts_tree_cursor_delete(&cursor);
    }
    down = visit(ts_tree_cursor_current_node(&cursor));
  }
}

std::string_view text_of(TSNode node, std::string_view source) {
  return source.substr(ts_node_start_byte(node), ts_node_end_byte(node) - ts_node_start_byte(node));
}

// Every function definition in `source` whose declarator holds an identifier.
std::vector<Definition> definitions(std::string_view source) {
  std::unique_ptr<TSParser, ParserDeleter> parser(ts_parser_new());
  ts_parser_set_language(parser.get(), tree_sitter_cpp());
  std::unique_ptr<TSTree, TreeDeleter> tree(ts_parser_parse_string(
      parser.get(), nullptr, source.data(), static_cast<std::uint32_t>(source.size())));
  std::vector<Definition> found;
  const TSNode root = ts_tree_root_node(tree.get());
  std::uint32_t item = 0, item_with_definition = UINT32_MAX;
  walk(root, [&](TSNode node) {
    if (ts_node_eq(ts_node_parent(node), root)) ++item;
    if (std::string_view(ts_node_type(node)) != "function_definition") return true;
    const TSNode declarator = ts_node_child_by_field_name(node, "declarator", 10);
    if (ts_node_is_null(declarator)) return true;
    const TSNode body = ts_node_child_by_field_name(node, "body", 4);
    std::string name;
    walk(declarator, [&](TSNode n) {
      if (name.empty() && std::string_view(ts_node_type(n)) == "identifier")
        name = text_of(n, source);
      return name.empty();
    });
    if (!name.empty())
      found.push_back({name, std::string(text_of(node, source)), item != item_with_definition,
                       ts_node_is_null(body) ? SIZE_MAX : ts_node_start_byte(body)});
    item_with_definition = item;
    return true;  // definitions inside class bodies and lambdas' enclosing ones alike
  });
  return found;
}

std::vector<fs::path> sources() {
  std::vector<fs::path> files;
  auto add_folder = [&](const fs::path& folder, std::set<std::string> extensions) {
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : fs::directory_iterator(folder))
      if (extensions.contains(entry.path().extension().string())) files.push_back(entry.path());
  };
  // googletest (with libgtest-dev), libstdc++ (build-essential), nlohmann-json examples and the
  // grammar's own scanner (npm) are always there; the other examples come with the desktop
  // application's build dependencies.
  add_folder("/usr/src/googletest/googletest/src", {".cc"});
  add_folder("/usr/src/googletest/googlemock/src", {".cc"});
  add_folder("/usr/include/c++/12/bits", {".tcc"});
  for (const char* header : {"stl_algo.h", "stl_algobase.h", "stl_heap.h", "stl_tree.h"})
    files.push_back(fs::path("/usr/include/c++/12/bits") / header);
  add_folder("/usr/share/doc/nlohmann-json3-dev/examples", {".cpp"});
  files.push_back(fs::path(TARNWICK_SOURCE_DIR) / "node_modules/tree-sitter-cpp/src/scanner.cc");
  add_folder("/usr/share/doc/libzstd-dev/examples", {".c"});
  add_folder("/usr/share/doc/nettle-dev/examples", {".c"});
  std::sort(files.begin(), files.end());
  return files;
}

struct Chart {
  fs::path file;
  std::string dot;
};

// Sends the DOT texts to `dot` in batches (its start-up costs more than most layouts, and
// Debian's 2.43 crashes after some hundred graphs in one run); when a batch fails, finds the
// texts it refuses.
void expect_graphviz_accepts(std::span<const Chart> charts) {
  constexpr std::size_t kBatch = 40;
  for (std::size_t first = 0; first < charts.size(); first += kBatch) {
    const auto batch = charts.subspan(first, std::min(kBatch, charts.size() - first));
    std::string dots;
    for (const Chart& chart : batch) dots += chart.dot;
    if (testing::run_process({"dot", "-Tsvg"}, dots).status == 0) continue;
    for (const Chart& chart : batch) {
      const auto alone = testing::run_process({"dot", "-Tsvg"}, chart.dot);
      EXPECT_EQ(alone.status, 0) << chart.file << ": dot refuses\n"
                                 << chart.dot << "\n"
                                 << alone.err;
    }
  }
}

TEST(RealWorldCode, EveryFunctionChartsOrFailsCleanly) {
  std::size_t files = 0;
  std::vector<Chart> charts;
  std::map<std::string, std::size_t> failures;  // by message (first line)
  for (const fs::path& file : sources()) {
    ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing: run scripts/setup";
    const std::string source = testing::read_file(file);
    const std::vector<Definition> defs = definitions(source);
    auto chart = [&](std::string_view text, std::string_view name) {
      auto dot = generate(text, file.string(), name, true, false);
      if (dot) {
        charts.push_back({file, std::move(*dot)});
      } else {
        const std::string message = dot.error().message();
        ++failures[message.substr(0, message.find(':'))];
      }
    };
    // Each definition alone, and in the whole file each name the lookup can reach.
    std::set<std::string> names;
    for (const Definition& def : defs) {
      chart(def.text, def.name);
      if (def.first_of_item) names.insert(def.name);
    }
    for (const std::string& name : names) chart(source, name);
    ++files;
  }
  expect_graphviz_accepts(charts);
  std::cout << files << " files, " << charts.size() << " charts";
  for (const auto& [message, count] : failures)
    std::cout << ", " << count << " \"" << message << '"';
  std::cout << "\n";
  EXPECT_GT(files, 200u);
  EXPECT_GT(charts.size(), 1000u);
}

std::string text_of(const std::expected<std::string, ConversionError>& chart) {
  return chart ? *chart : "error: " + chart.error().message();
}

// Every function that the name lookup reaches is listed, and charting it by its position, alone
// or with the whole file, gives exactly what charting it by name gives, in DOT and in TikZ. What
// the lookup reaches under the keyword `namespace` is none: a namespace the grammar reads as a
// function after a macro it cannot expand, which the outline takes as a namespace.
TEST(RealWorldCode, ByPositionEqualsByName) {
  std::size_t compared = 0;
  for (const fs::path& file : sources()) {
    ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing: run scripts/setup";
    const std::string source = testing::read_file(file);
    const std::vector<FunctionInfo> functions = list_functions(source);
    for (Format format : {Format::Dot, Format::Tikz}) {
      const std::vector<FunctionChart> all = generate_all(source, {.format = format});
      ASSERT_EQ(all.size(), functions.size()) << file;
      std::set<std::string> names;
      for (const Definition& def : definitions(source)) {
        if (!def.first_of_item || def.name == "namespace" || !names.insert(def.name).second)
          continue;
        const auto by_name = generate(source, {.function = def.name, .format = format});
        // The lookup reached this definition unless it stopped earlier, at one without a body.
        if (!by_name && by_name.error().kind() == ErrorKind::ChildNotFound) continue;
        auto listed = std::ranges::find(functions, def.body_begin,
                                        [](const FunctionInfo& f) { return f.body.begin; });
        ASSERT_NE(listed, functions.end()) << file << ": " << def.name << " is not listed";
        const auto by_position =
            generate(source, {.function_at = listed->definition.begin, .format = format});
        EXPECT_EQ(text_of(by_position), text_of(by_name)) << file << ": " << def.name;
        EXPECT_EQ(text_of(all[listed - functions.begin()].chart), text_of(by_name))
            << file << ": " << def.name;
        ++compared;
      }
    }
  }
  std::cout << compared << " charts compared (DOT and TikZ)\n";
  EXPECT_GT(compared, 800u);
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The texts that the chart shows whole, of the statements of a definition's first function:
// every statement of those kinds in a statement position, unless a syntax error surrounds it.
std::vector<std::string> whole_statement_texts(std::string_view definition) {
  static const std::set<std::string_view> kWhole = {
      "expression_statement",     "declaration",         "return_statement",
      "throw_statement",          "co_return_statement", "co_yield_statement",
      "using_declaration",        "alias_declaration",   "type_definition",
      "static_assert_declaration"};
  static const std::set<std::string_view> kLists = {
      "compound_statement", "case_statement", "labeled_statement", "attributed_statement",
      "preproc_if",         "preproc_ifdef",  "preproc_elif",      "preproc_else"};
  std::unique_ptr<TSParser, ParserDeleter> parser(ts_parser_new());
  ts_parser_set_language(parser.get(), tree_sitter_cpp());
  std::unique_ptr<TSTree, TreeDeleter> tree(ts_parser_parse_string(
      parser.get(), nullptr, definition.data(), static_cast<std::uint32_t>(definition.size())));
  std::vector<std::string> texts;
  bool in_function = false;
  walk(ts_tree_root_node(tree.get()), [&](TSNode node) {
    const std::string_view kind = ts_node_type(node);
    // Only the first definition is charted; the grammar may read more into the text.
    if (kind == "function_definition") return !std::exchange(in_function, true);
    if (kind == "ERROR") return false;
    const TSNode parent = ts_node_parent(node);
    if (!kWhole.contains(ts_node_type(node)) || ts_node_is_null(parent)) return true;
    const std::string_view parent_kind = ts_node_type(parent);
    // A body or a branch of a control statement, or an item of a list of statements.
    const bool body = parent_kind.ends_with("_statement") &&
                      parent_kind != "expression_statement" &&
                      ts_node_eq(ts_node_child(parent, ts_node_child_count(parent) - 1), node);
    const bool branch = parent_kind == "if_statement" &&
                        !ts_node_eq(ts_node_child_by_field_name(parent, "condition", 9), node);
    if (kLists.contains(parent_kind) || body || branch)
      texts.emplace_back(text_of(node, definition));
    return false;  // what a statement holds is in its text
  });
  return texts;
}

TEST(RealWorldCode, WithAllStatementsEveryStatementIsCharted) {
  std::vector<Chart> charts;
  std::size_t statements = 0, lost_charts = 0, charts_only_with_option = 0;
  std::map<std::string, std::size_t> still_left_out;  // by kind
  for (const fs::path& file : sources()) {
    const std::string source = testing::read_file(file);
    for (const Definition& def : definitions(source)) {
      const Options basic{.function = def.name};
      Options all = basic;
      all.all_statements = true;
      auto before = generate(def.text, basic);
      auto after = convert(def.text, all);
      if (before && !after) {
        ++lost_charts;
        ADD_FAILURE() << file << ": " << def.name << " charts only without the option: "
                      << after.error().message().substr(0, 200);
      }
      if (!after) continue;
      charts_only_with_option += !before;
      for (const LeftOut& left : after->left_out) {
        ++still_left_out[std::string(left.kind)];
        EXPECT_FALSE(left.charted_on_request)
            << file << ": " << def.name << " leaves out " << left.description;
      }
      for (const std::string& text : whole_statement_texts(def.text)) {
        ++statements;
        EXPECT_NE(after->text.find("label=\"" + escape_dot_label(text) + "\""), std::string::npos)
            << file << ": " << def.name << " does not show `" << text << "`";
      }
      charts.push_back({file, std::move(after->text)});
    }
  }
  expect_graphviz_accepts(charts);
  std::cout << charts.size() << " charts (" << charts_only_with_option << " only with the option), "
            << statements << " statements found in them; left out:";
  for (const auto& [kind, count] : still_left_out) std::cout << ' ' << count << ' ' << kind;
  std::cout << '\n';
  EXPECT_EQ(lost_charts, 0u);
  EXPECT_GT(statements, 10000u);
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The label of node `id` in the DOT text as written (escaped), and whether it is a decision;
// nothing when the text has no such node.
std::optional<std::pair<std::string, bool>> dot_node(const std::string& dot,
                                                     const std::string& id) {
  std::size_t at = dot.find("\n" + id + " [");
  if (at == std::string::npos) at = dot.find("\n{rank = sink; " + id + " [");
  if (at == std::string::npos) return std::nullopt;
  const std::size_t shape = dot.find("shape=", at);
  const std::size_t label = dot.find("label=\"", at) + 7;
  // The closing quote is the first one no backslash escapes.
  std::size_t end = dot.find("\"]", label);
  while (end != std::string::npos && dot[end - 1] == '\\') end = dot.find("\"]", end + 1);
  return std::pair{dot.substr(label, end - label), dot.compare(shape, 13, "shape=diamond") == 0};
}

// Whether a node labelled `label` may show `shown`: a box its statement (a jump's word is the
// start of its statement), a decision its condition, a switch comparison its case value, a for
// loop without condition its keyword.
bool label_shows(const std::string& label, bool decision, std::string_view shown) {
  const std::string escaped = escape_dot_label(std::string(shown));
  if (!decision)
    return label == escaped ||
           ((label == "break" || label == "continue") && shown.starts_with(label));
  return label == escaped + "?" || label.ends_with(" == " + escaped + "?") ||
         (label == "true?" && shown == "for");
}

// Every node of every chart is listed once, in the text's order, with bytes of its own
// function that the node shows.
TEST(RealWorldCode, EveryNodeShowsBytesOfItsFunction) {
  std::size_t nodes = 0, charts = 0;
  for (const fs::path& file : sources()) {
    const std::string source = testing::read_file(file);
    for (const Definition& def : definitions(source)) {
      for (bool all : {false, true}) {
        auto done =
            convert(def.text, {.function = def.name, .all_statements = all, .node_sources = true});
        if (!done) continue;
        ++charts;
        std::size_t node_lines = 0;
        for (std::size_t at = done->text.find("\nD"); at != std::string::npos;
             at = done->text.find("\nD", at + 1)) {
          const std::size_t end = done->text.find_first_of(" :", at);
          node_lines += done->text.compare(end, 2, " [") == 0;
        }
        EXPECT_EQ(done->nodes.size(), node_lines + 1) << file << ": " << def.name;  // and end
        for (const ChartNode& node : done->nodes) {
          ++nodes;
          const SourceRange r = node.source;
          ASSERT_TRUE(r.begin <= r.end && r.end <= def.text.size())
              << file << ": " << def.name << " " << node.id;
          const auto shown = std::string_view(def.text).substr(r.begin, r.end - r.begin);
          const auto written = dot_node(done->text, node.id);
          ASSERT_TRUE(written) << file << ": " << def.name << " lists " << node.id;
          const auto& [label, decision] = *written;
          if (node.id == "D0" || node.id == "D1") {
            EXPECT_EQ(label, node.id == "D0" ? "begin" : "end");
            const bool framed = node.id == "D0" ? !shown.empty() && def.text.starts_with(shown)
                                                : shown == "}" || r.begin == def.text.size();
            EXPECT_TRUE(framed) << file << ": " << def.name << " " << node.id << " shows `" << shown
                                << "`";
            continue;
          }
          EXPECT_TRUE(label_shows(label, decision, shown))
              << file << ": " << def.name << " " << node.id << " `" << label << "` shows `" << shown
              << "`";
        }
      }
    }
  }
  std::cout << charts << " charts, " << nodes << " nodes\n";
  EXPECT_GT(nodes, 10000u);
}

}  // namespace
}  // namespace tarnwick
