#include "dot_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "control_chars.h"
#include "graph_lines.h"

namespace tarnwick {
namespace {

constexpr std::string_view kHeader = "digraph {\n";

// Graphviz's lexer refuses a quoted string whose run of characters between escapes passes
// its 16 KiB buffer ("longer than 16384?"), so a longer label is written as quoted pieces
// joined by DOT's `+`, each at most this long; Graphviz joins them into the whole text.
constexpr std::size_t kMaxPiece = 16000;

// What a byte of a label becomes between its quotes. Graphviz reads a backslash in a quoted
// string as an escape, so a backslash is doubled as well as a quote escaped, and the label shows
// the statement as written; control characters it cannot carry become blanks. Graphviz breaks a
// label's line at a line feed only (a carriage return stays in the drawn text, as "&#13;" in
// SVG), so a CR LF or a lone CR becomes the line feed that a file with LF line ends gives.
enum class LabelByte : std::uint8_t { Kept, Escaped, Blanked, CarriageReturn };
constexpr std::array<LabelByte, 256> kLabelBytes = [] {
  std::array<LabelByte, 256> bytes{};
  for (unsigned c = 0; c < 256; ++c) {
    bytes[c] = c == '\\' || c == '"'                             ? LabelByte::Escaped
               : c == '\r'                                       ? LabelByte::CarriageReturn
               : is_stray_control(static_cast<unsigned char>(c)) ? LabelByte::Blanked
                                                                 : LabelByte::Kept;
  }
  return bytes;
}();

LabelByte label_byte(char c) {
  return kLabelBytes[static_cast<unsigned char>(c)];
}

// What the byte at `i` of `text` is written as; nothing for the CR of a CR LF.
std::string_view label_bytes(std::string_view text, std::size_t i) {
  switch (label_byte(text[i])) {
    case LabelByte::Kept:
      return text.substr(i, 1);
    case LabelByte::Escaped:
      return text[i] == '"' ? "\\\"" : "\\\\";
    case LabelByte::Blanked:
      return " ";
    case LabelByte::CarriageReturn:
      return i + 1 < text.size() && text[i + 1] == '\n' ? "" : "\n";
  }
  return {};
}

// Writes the content of a label's quotes piece by piece.
class LabelWriter {
 public:
  explicit LabelWriter(std::string& out) : out_(out) {}

  void append(std::string_view text) {
    // Far from the piece's end, even if every byte were escaped: no cut can fall inside.
    if (piece_ + 2 * text.size() + 4 <= kMaxPiece) {
      append_uncut(text);
      return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      // A piece ends only before the first byte of a character, leaving room for a whole
      // character or an escape pair (a run of stray continuation bytes is cut at the limit).
      const bool starts_character = (byte & 0xC0) != 0x80;
      if ((starts_character && piece_ + 4 > kMaxPiece) || piece_ == kMaxPiece) {
        out_ += "\" + \"";
        piece_ = 0;
      }
      const std::string_view written = label_bytes(text, i);
      out_ += written;
      piece_ += written.size();
    }
  }

 private:
  static bool needs_change(char c) { return label_byte(c) != LabelByte::Kept; }

  // The same bytes as the loop above writes when it cuts nothing, with the runs of bytes that
  // stay as they are copied whole.
  void append_uncut(std::string_view text) {
    const std::size_t before = out_.size();
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t run =
          std::find_if(text.begin() + i, text.end(), needs_change) - text.begin();
      out_.append(text.substr(i, run - i));
      if (run == text.size()) break;
      out_ += label_bytes(text, run);
      i = run + 1;
    }
    piece_ += out_.size() - before;
  }

  std::string& out_;
  std::size_t piece_ = 0;  // bytes in the current quoted piece
};

// Labels up to this long are written with their line at once; they are never cut.
constexpr std::size_t kShortLabel = 1024;
// The longest line but for its label: "{rank = sink; D" + 10 digits + the End node's attributes.
constexpr std::size_t kMaxFixedLine = 96;

// Writes a line's parts one after the other, straight into the text's buffer: there is a line
// per node and per edge, so appending piece by piece (a copy and a check of room each) is the
// writer's main cost.
class LineWriter {
 public:
  explicit LineWriter(char* at) : end_(at) {}
  void put(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
  void put_index(NodeIndex index) { end_ = std::to_chars(end_, end_ + 10, index).ptr; }
  // A label of at most kShortLabel bytes, as LabelWriter writes it.
  void put_short_label(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (label_byte(c) == LabelByte::Kept)
        *end_++ = c;
      else
        put(label_bytes(text, i));
    }
  }
  char* end() const { return end_; }

 private:
  char* end_;
};

// Appends to `out` what `write(LineWriter&)` writes, at most `most` bytes.
template <class Write>
void append_line(std::string& out, std::size_t most, Write write) {
  const std::size_t size = out.size();
  out.resize_and_overwrite(size + most, [&](char* data, std::size_t) {
    LineWriter line(data + size);
    write(line);
    return static_cast<std::size_t>(line.end() - data);
  });
}

void append_node_line(std::string& out, NodeIndex i, NodeView node) {
  using Kind = GraphNodeType::Kind;
  const bool choice = node.kind == Kind::Choice;
  const bool labelled = choice || node.kind == Kind::Node;
  const bool whole = !labelled || node.text().size() <= kShortLabel;
  append_line(out, kMaxFixedLine + (whole && labelled ? 2 * node.text().size() : 0),
              [&](LineWriter& line) {
                if (node.kind == Kind::End) line.put("{rank = sink; ");
                line.put("D");
                line.put_index(i);
                switch (node.kind) {
                  case Kind::Begin:
                    line.put(" [shape=box, style=rounded, label=\"begin\"];\n");
                    return;
                  case Kind::End:
                    line.put(" [shape=box, style=rounded, label=\"end\"];}\n");
                    return;
                  case Kind::Node:
                  case Kind::Choice:
                    line.put(choice ? " [shape=diamond, label=\"" : " [shape=box, label=\"");
                    if (!whole) return;
                    line.put_short_label(node.text());
                    line.put(choice ? "?\"];\n" : "\"];\n");
                    return;
                  case Kind::Dummy:  // refused before any line is written
                    return;
                }
              });
  if (whole) return;
  LabelWriter label(out);
  label.append(node.text());
  if (choice) label.append("?");
  out += "\"];\n";
}

void append_edge_line(std::string& out, const GraphEdge& edge) {
  const bool branch = edge.type.kind == EdgeType::Kind::Branch;
  append_line(out, kMaxFixedLine, [&](LineWriter& line) {
    line.put("D");
    line.put_index(edge.source);
    if (branch) line.put(edge.type.flag ? ":s" : ":e");
    line.put(" -> D");
    line.put_index(edge.target);
    if (branch) line.put(edge.type.flag ? ":n [xlabel=Y]" : ":n [xlabel=N]");
    line.put(";\n");
  });
}

// The size of the text when no label needs a byte escaped or a cut: the two terminals' lines
// at their longest, every other node's as a decision's with its text as the label and every
// edge's as a branch's. Reserved at once, so that the text is not copied over and over as it
// grows (7.7 MB at 100,000 statements); labels with quotes or backslashes grow it as before.
std::size_t expected_size(const Graph& graph) {
  std::size_t digits = 1;  // of the highest node index
  for (NodeIndex i = graph.node_slots(); i >= 10; i /= 10) ++digits;
  constexpr std::size_t kDecisionLine =
      std::string_view("D [shape=diamond, label=\"?\"];\n").size();
  constexpr std::size_t kBranchLine = std::string_view("D:s -> D:n [xlabel=Y];\n").size();
  return 3 * kMaxFixedLine + std::size_t{graph.node_count()} * (kDecisionLine + digits) +
         graph.text_bytes() + std::size_t{graph.edge_count()} * (kBranchLine + 2 * digits);
}

}  // namespace

std::expected<std::string, ConversionError> write_dot(const Graph& graph, bool curly) {
  std::string out;
  out.reserve(expected_size(graph));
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
