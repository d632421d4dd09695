#include "cli/chart_one.h"

#include "cli/diagnostic.h"
#include "cli/function_choice.h"
#include "tarnwick/functions.h"
#include "tarnwick/generate.h"

namespace tarnwick::cli {

std::expected<std::string, std::string> chart_one(const std::string& source, const Options& options,
                                                  const std::string& file) {
  tarnwick::Options chart{
      .function = options.function,
      .format = options.format,
      .edges = options.curly ? EdgeStyle::Curved : EdgeStyle::Polyline,
      .source_name = file,
  };
  auto report = [&](const ConversionError& error) {
    return render_diagnostic(error, source, file, options.verbose);
  };
  auto reported = [&](std::expected<std::string, ConversionError> text)
      -> std::expected<std::string, std::string> {
    if (!text) return std::unexpected(report(text.error()));
    return std::move(*text);
  };
  if (options.line) {
    const std::vector<FunctionInfo> functions = list_functions(source);
    const FunctionInfo* at = find_by_line(functions, source, *options.line);
    if (!at)
      return std::unexpected(file + ":" + std::to_string(*options.line) +
                             ": error: no function definition holds line " +
                             std::to_string(*options.line) + "\n" +
                             notes_for_line(functions, source, file));
    chart.function_at = at->definition.begin;
    return reported(generate(source, chart));
  }
  auto text = generate(source, chart);
  if (text || !options.function || text.error().kind() != ErrorKind::TargetFunctionNotFound)
    return reported(std::move(text));
  const std::vector<FunctionInfo> functions = list_functions(source);
  const FunctionInfo* named = find_by_name(functions, *options.function);
  if (!named)
    return std::unexpected(report(text.error()) +
                           notes_for_name(functions, *options.function, file));
  chart.function_at = named->definition.begin;
  return reported(generate(source, chart));
}

}  // namespace tarnwick::cli
