// Test helper: what a Graphviz SVG picture shows.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tarnwick::testing {

// Returns the text each node of a Graphviz SVG shows, by node name (its <title>): the node's
// <text> elements, XML-unescaped, joined by line feeds (Graphviz draws each label line as one
// element). Non-breaking spaces, which Graphviz writes to keep runs of blanks, read as blanks.
std::map<std::string, std::string> svg_node_texts(std::string_view svg);

}  // namespace tarnwick::testing
