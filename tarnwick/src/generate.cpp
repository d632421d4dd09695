#include "tarnwick/generate.h"

#include "draw_chart.h"
#include "parser/parse.h"
#include "utf8.h"
#include "without_throwing.h"

namespace tarnwick {
namespace {

std::expected<std::string, ConversionError> convert(std::string_view source,
                                                    const Options& options) {
  const std::optional<std::string_view> function =
      options.function ? std::optional<std::string_view>(*options.function) : std::nullopt;
  auto tree =
      options.function_at ? parse_at(source, *options.function_at) : parse(source, function);
  if (!tree) return std::unexpected(std::move(tree.error()));
  // A parse failure takes precedence over bytes that are not UTF-8.
  return draw_chart(std::move(*tree), source, check_utf8(source), options);
}

}  // namespace

std::expected<std::string, ConversionError> generate(std::string_view source,
                                                     const Options& options) {
  return without_throwing([&] { return convert(source, options); });
}

std::expected<std::string, ConversionError> generate(std::string_view source,
                                                     std::string_view source_name,
                                                     std::optional<std::string_view> function_name,
                                                     bool curly, bool tikz) {
  return without_throwing([&] {
    return convert(source, Options{
                               .function = function_name.transform(
                                   [](std::string_view name) { return std::string(name); }),
                               .format = tikz ? Format::Tikz : Format::Dot,
                               .edges = curly ? EdgeStyle::Curved : EdgeStyle::Polyline,
                               .source_name = std::string(source_name),
                           });
  });
}

}  // namespace tarnwick
