#include "cli/chart_one.h"

#include "cli/diagnostic.h"
#include "cli/function_choice.h"
#include "tarnwick/functions.h"

namespace tarnwick::cli {

std::expected<ChosenChart, std::string> chart_one(const std::string& source, const Options& options,
                                                  const std::string& file) {
  tarnwick::Options chart{
      .function = options.function,
      .format = options.format,
      .edges = options.curly ? EdgeStyle::Curved : EdgeStyle::Polyline,
      .source_name = file,
      .all_statements = options.all_statements,
  };
  auto report = [&](const ConversionError& error) {
    return render_diagnostic(error, source, file, options.verbose);
  };
  auto reported = [&](std::expected<Conversion, ConversionError> done,
                      std::string notes = {}) -> std::expected<ChosenChart, std::string> {
    if (!done) return std::unexpected(report(done.error()));
    return ChosenChart{std::move(*done), std::move(notes)};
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
    return reported(convert(source, chart));
  }
  auto done = convert(source, chart);
  if (!options.function) return reported(std::move(done));
  if (done && !may_name_several(source, *options.function)) return reported(std::move(done));
  // A name that names several functions charts one of them; the user learns of the others.
  const std::vector<FunctionInfo> functions = list_functions(source);
  const std::string several = notes_for_several(functions, *options.function, file);
  if (done || done.error().kind() != ErrorKind::TargetFunctionNotFound)
    return reported(std::move(done), several);
  const FunctionInfo* named = find_by_name(functions, *options.function);
  if (!named)
    return std::unexpected(report(done.error()) +
                           notes_for_name(functions, *options.function, file));
  chart.function_at = named->definition.begin;
  return reported(convert(source, chart), several);
}

}  // namespace tarnwick::cli
