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
    // Far from the piece's end, even if every byte were escaped: no cut can fall inside.
    if (piece_ + 2 * text.size() + 4 <= kMaxPiece) {
      append_uncut(text);
      return;
    }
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
  static bool needs_change(char c) {
    return c == '\\' || c == '"' || is_stray_control(static_cast<unsigned char>(c));
  }

  // The same bytes as the loop above writes when it cuts nothing, with the runs of bytes that
  // stay as they are copied whole.
  void append_uncut(std::string_view text) {
    const std::size_t before = out_.size();
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t run =
          std::find_if(text.begin() + i, text.end(), needs_change) - text.begin();
      out_.append(text.substr(i, run - i));
      if (run == text.size()) break;
      const char c = text[run];
      if (c == '\\' || c == '"') {
        out_ += '\\';
        out_ += c;
      } else {
        out_ += ' ';
      }
      i = run + 1;
    }
    piece_ += out_.size() - before;
  }

  std::string& out_;
  std::size_t piece_ = 0;  // bytes in the current quoted piece
};

// A line's fixed parts and indices, put together on the stack and appended at once: there is a
// line per node and per edge, so appending piece by piece is the writer's main cost.
class LineStart {
 public:
  void put(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
  void put_index(NodeIndex index) { end_ = std::to_chars(end_, end_ + 10, index).ptr; }
  void append_to(std::string& out) const {
    out.append(data_, static_cast<std::size_t>(end_ - data_));
  }

 private:
  char data_[96];  // the longest: "{rank = sink; D" + 10 digits + the End node's attributes
  char* end_ = data_;
};

void append_node_line(std::string& out, NodeIndex i, const GraphNodeType& node) {
  using Kind = GraphNodeType::Kind;
  LineStart line;
  if (node.kind == Kind::End) line.put("{rank = sink; ");
  line.put("D");
  line.put_index(i);
  switch (node.kind) {
    case Kind::Begin:
      line.put(" [shape=box, style=rounded, label=\"begin\"];\n");
      line.append_to(out);
      break;
    case Kind::End:
      line.put(" [shape=box, style=rounded, label=\"end\"];}\n");
      line.append_to(out);
      break;
    case Kind::Node:
      line.put(" [shape=box, label=\"");
      line.append_to(out);
      LabelWriter(out).append(node.text);
      out += "\"];\n";
      break;
    case Kind::Choice: {
      line.put(" [shape=diamond, label=\"");
      line.append_to(out);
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

void append_edge_line(std::string& out, const GraphEdge& edge) {
  const bool branch = edge.type.kind == EdgeType::Kind::Branch;
  LineStart line;
  line.put("D");
  line.put_index(edge.source);
  if (branch) line.put(edge.type.flag ? ":s" : ":e");
  line.put(" -> D");
  line.put_index(edge.target);
  if (branch) line.put(edge.type.flag ? ":n [xlabel=Y]" : ":n [xlabel=N]");
  line.put(";\n");
  line.append_to(out);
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
