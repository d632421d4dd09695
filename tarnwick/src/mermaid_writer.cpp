/*
 * Writes a flow graph as Mermaid flowchart text by handing append_graph_lines the header line and
 * two callbacks, one for a node's line and one for an edge's; its result, text or error, is
 * returned as it comes. Both callbacks name a node by D and its slot index, which ties an edge's
 * ends to the node lines. Node text passes through append_escaped, which also serves the public
 * label function.
 */
#include "mermaid_writer.h"

#include "graph_lines.h"

namespace tarnwick {
namespace {

void append_escaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, as a plain char may be negative for UTF-8 bytes, which would then count as below
    // 0x20 and become blanks.
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "#quot;";
        break;
      case '#':
        out += "#35;";
        break;
      case '<':
        out += "#lt;";
        break;
      case '>':
        out += "#gt;";
        break;
      case '&':
        out += "#amp;";
        break;
      case '\\':  // Mermaid reads "\n" in a label as a line break
        out += "#92;";
        break;
      case '\r':
        // Leaves the switch, not the loop: CR LF gives one break, and a lone CR falls through.
        if (i + 1 < text.size() && text[i + 1] == '\n') break;  // the LF writes the break
        [[fallthrough]];
      case '\n':
        out += "<br>";
        break;
      default:
        out += (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : text[i];
    }
  }
}

void append_node_line(std::string& out, NodeIndex i, NodeView node) {
  using Kind = GraphNodeType::Kind;
  out += 'D';
  append_index(out, i);
  switch (node.kind) {
    case Kind::Begin:
      out += "(\"begin\")\n";
      break;
    case Kind::End:
      out += "(\"end\")\n";
      break;
    case Kind::Node:
      out += "[\"";
      append_escaped(out, node.text());
      out += "\"]\n";
      break;
    case Kind::Choice:
      out += "{\"";
      append_escaped(out, node.text());
      out += "?\"}\n";
      break;
    case Kind::Dummy:  // refused before any line is written
      break;
  }
}

void append_edge_line(std::string& out, const GraphEdge& edge) {
  out += 'D';
  append_index(out, edge.source);
  if (edge.type.kind == EdgeType::Kind::Branch)
    out += edge.type.flag ? " -->|Y| D" : " -->|N| D";
  else
    out += " --> D";
  append_index(out, edge.target);
  out += '\n';
}

}  // namespace

std::expected<std::string, ConversionError> write_mermaid(const Graph& graph) {
  return append_graph_lines(graph, "flowchart TD\n", append_node_line, append_edge_line);
}

std::string escape_mermaid_label(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

}  // namespace tarnwick
