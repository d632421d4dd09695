#include "dot_writer.h"

#include "graph_lines.h"

namespace tarnwick {
namespace {

constexpr std::string_view kHeader = "digraph {\n";

// Graphviz reads a backslash in a quoted string as an escape, so a backslash is doubled
// as well as a quote escaped; the label then shows the statement as written.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
}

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
      append_escaped(out, node.text);
      out += "\"];\n";
      break;
    case Kind::Choice:
      out += " [shape=diamond, label=\"";
      append_escaped(out, node.text);
      out += "?\"];\n";
      break;
    case Kind::Dummy:  // refused before any line is written
      break;
  }
}

void append_edge_line(std::string& out, const GraphEdge& edge) {
  const bool branch = edge.type.kind == EdgeType::Kind::Branch;
  out += 'D';
  append_index(out, edge.source);
  if (branch) out += edge.type.flag ? ":s" : ":e";
  out += " -> D";
  append_index(out, edge.target);
  if (branch) out += edge.type.flag ? ":n [xlabel=Y]" : ":n [xlabel=N]";
  out += ";\n";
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
  append_escaped(out, text);
  return out;
}

}  // namespace tarnwick
