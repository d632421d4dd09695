// libFuzzer target: any bytes through the whole conversion. The first byte picks the options;
// the rest is the source. A crash, a sanitizer report or a malformed result is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tarnwick/generate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool tikz = flags & 1;
  const bool curly = flags & 2;
  // Bit 2 charts "f" instead of "main", so corpus entries can reach other lookups.
  const auto function = (flags & 4) ? std::optional<std::string_view>("f") : std::nullopt;
  auto result = tarnwick::generate(source, "fuzz.cpp", function, curly, tikz);
  if (!result) {
    // Rendering must hold for every error, and spans must lie inside the source they carry.
    const std::string message = result.error().message();
    if (message.empty()) std::abort();
    const auto* span = result.error().span();
    const auto* diagnostic_source = result.error().source();
    if (span && diagnostic_source && span->offset + span->length > diagnostic_source->text.size())
      std::abort();
    return 0;
  }
  const std::string_view text = *result;
  const bool well_formed = tikz ? text.ends_with("\\end{document}\n  ")
                                : text.starts_with("digraph {\n") && text.ends_with("}\n");
  if (!well_formed) std::abort();
  return 0;
}
