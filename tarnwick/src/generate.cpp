/*
 * Reduces a conversion to its text: one overload runs convert and moves out either the text or the
 * error, dropping whatever else the result holds. The other packs loose arguments into Options,
 * with the names copied into strings of their own, and hands them to the first.
 */
#include "tarnwick/generate.h"

#include "tarnwick/convert.h"
#include "without_throwing.h"

namespace tarnwick {

std::expected<std::string, ConversionError> generate(std::string_view source,
                                                     const Options& options) {
  auto done = convert(source, options);
  if (!done) return std::unexpected(std::move(done.error()));
  return std::move(done->text);
}

std::expected<std::string, ConversionError> generate(std::string_view source,
                                                     std::string_view source_name,
                                                     std::optional<std::string_view> function_name,
                                                     bool curly, bool tikz) {
  // Making the options allocates too.
  return without_throwing([&] {
    // An absent function_name stays absent through transform, which calls the lambda only when
    // there is a name to copy.
    return generate(source, Options{
                                .function = function_name.transform(
                                    [](std::string_view name) { return std::string(name); }),
                                .format = tikz ? Format::Tikz : Format::Dot,
                                .edges = curly ? EdgeStyle::Curved : EdgeStyle::Polyline,
                                .source_name = std::string(source_name),
                            });
  });
}

}  // namespace tarnwick
