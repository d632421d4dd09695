// The clean-up in its plainest form, as the reference the fast one is tested against.
#pragma once

#include <expected>

#include "graph/graph.h"
#include "tarnwick/conversion_error.h"

namespace tarnwick::testing {

// Does what clean_up() does, searching all node slots from index 0 again after every removal.
// Quadratic; for tests only.
std::expected<void, ConversionError> literal_clean_up(Graph& graph);

}  // namespace tarnwick::testing
