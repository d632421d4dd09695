#include "dot_writer.h"

#include <algorithm>
#include <charconv>

#include "control_chars.h"
#include "graph_lines.h"

namespace tarnwick {
namespace {

constexpr std::string_view kHeader = "digraph {\n";

// Graphviz's lexer refuses a quoted string whose run of characters between escapes passes
// its 16 KiB buffer ("longer than 16384?"), so a longer label is written as quoted pieces
// joined by DOT's `+`, each at most this long; Graphviz joins them into the whole text.
constexpr std::size_t kMaxPiece = 16000;

// Writes the content of a label's quotes piece by piece. Graphviz reads a backslash in a
// quoted string as an escape, so a backslash is doubled as well as a quote escaped, and the
// label shows the statement as written; control characters it cannot carry become blanks.
class LabelWriter {
 public:
  explicit LabelWriter(std::string& out) : out_(out) {}

  void append(std::string_view text) {
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      // A piece ends only before the first byte of a character, leaving room for a whole
      // character or an escape pair (a run of stray continuation bytes is cut at the limit).
      const bool starts_character = (byte & 0xC0) != 0x80;
      if ((starts_character && piece_ + 4 > kMaxPiece) || piece_ == kMaxPiece) {
        out_ += "\" + \"";
        piece_ = 0;
      }
      if (c == '\\' || c == '"') {
        out_ += '\\';
        ++piece_;
      }
      out_ += is_stray_control(byte) ? ' ' : c;
      ++piece_;
    }
  }

 private:
  std::string& out_;
  std::size_t piece_ = 0;  // bytes in the current quoted piece
};

void append_node_line(std::string& out, NodeIndex i, const GraphNodeType& node) {
  using Kind = GraphNodeType::Kind;
  if (node.kind == Kind::End) out += "{rank = sink; ";
  out += 'D';
  append_index(out, i);
  switch (node.kind) {
    case Kind::Begin:
      out += " [shape=box, style=rounded, label=\"begin\"];\n";
      break;
    case Kind::End:
      out += " [shape=box, style=rounded, label=\"end\"];}\n";
      break;
    case Kind::Node:
      out += " [shape=box, label=\"";
      LabelWriter(out).append(node.text);
      out += "\"];\n";
      break;
    case Kind::Choice: {
      out += " [shape=diamond, label=\"";
      LabelWriter label(out);
      label.append(node.text);
      label.append("?");
      out += "\"];\n";
      break;
    }
    case Kind::Dummy:  // refused before any line is written
      break;
  }
}

// The line is put together on the stack and appended at once: there is one per edge, so it is
// the writer's most frequent step.
void append_edge_line(std::string& out, const GraphEdge& edge) {
  const bool branch = edge.type.kind == EdgeType::Kind::Branch;
  char line[64];  // "D" index ":s -> D" index ":n [xlabel=Y];\n" with 10-digit indices fits
  char* end = line;
  auto put = [&end](std::string_view text) { end = std::copy(text.begin(), text.end(), end); };
  auto put_index = [&end](NodeIndex index) { end = std::to_chars(end, end + 10, index).ptr; };
  put("D");
  put_index(edge.source);
  if (branch) put(edge.type.flag ? ":s" : ":e");
  put(" -> D");
  put_index(edge.target);
  if (branch) put(edge.type.flag ? ":n [xlabel=Y]" : ":n [xlabel=N]");
  put(";\n");
  out.append(line, end);
}

}  // namespace

std::expected<std::string, ConversionError> write_dot(const Graph& graph, bool curly) {
  std::string out;
  out.reserve(kHeader.size());
  out += kHeader;
  if (!curly) out += "graph [splines=polyline];\n";
  auto text = append_graph_lines(graph, std::move(out), append_node_line, append_edge_line);
  if (text) *text += "}\n";
  return text;
}

std::string escape_dot_label(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  LabelWriter(out).append(text);
  return out;
}

}  // namespace tarnwick
