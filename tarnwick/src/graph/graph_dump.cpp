#include "graph/graph_dump.h"

#include <string_view>

namespace tarnwick {
namespace {

// Writes ` [ label = "LABEL" ]` and the line feed, with a backslash before every quote and
// backslash of the label and every line feed written as \l (the debug names quote line feeds
// already, so that last rule only guards the listing's syntax).
void append_label(std::string& out, std::string_view label) {
  out += " [ label = \"";
  for (char c : label) {
    if (c == '\n') {
      out += "\\l";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += "\" ]\n";
}

}  // namespace

std::string graph_dump(const Graph& graph) {
  std::string out = "digraph {\n";
  graph.for_each_node([&](NodeIndex index, NodeView node) {
    out += "    " + std::to_string(index);
    append_label(out, debug_name(node));
  });
  graph.for_each_edge([&](EdgeIndex, const GraphEdge& edge) {
    out += "    " + std::to_string(edge.source) + " -> " + std::to_string(edge.target);
    append_label(out, debug_name(edge.type));
  });
  out += "}\n";
  return out;
}

std::string index_form(NodeIndex index) {
  return "NodeIndex(" + std::to_string(index) + ")";
}

}  // namespace tarnwick
