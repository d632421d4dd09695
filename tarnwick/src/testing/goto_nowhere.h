// Test helper: a jump to a label that no statement carries, and the clean-up's message for it.
#pragma once

#include <string_view>

namespace tarnwick::testing {

inline constexpr std::string_view kGotoNowhereSource = "int main() { goto nowhere; }";

inline constexpr std::string_view kGotoNowhereMessage =
    "unexpected outgoing edge: NodeIndex(4), neighbors: [], graph: digraph {\n"
    "    0 [ label = \"Begin\" ]\n"
    "    1 [ label = \"End\" ]\n"
    "    4 [ label = \"Dummy\" ]\n"
    "    0 -> 4 [ label = \"Normal\" ]\n"
    "}\n";

}  // namespace tarnwick::testing
