#include "cli/chart_one.h"

#include "cli/diagnostic.h"
#include "cli/function_choice.h"
#include "tarnwick/functions.h"

namespace tarnwick::cli {

namespace {

// The error of a lookup that finds no function named `name`: that of a source without any.
ConversionError not_defined(const std::string& name) {
  return convert(std::string_view(), {.function = name}).error();
}

}  // namespace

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
  // The library's lookup takes the first definition of each top-level item, so it passes over
  // one after another in the same item (an #ifdef block, a namespace), and one without a body
  // before the sought one (`A() = default;` in a struct) ends it with ChildNotFound or
  // DeclaratorNotFound; the listed function of the name is charted then, main as any other.
  const bool lookup_cut_short = !done && (done.error().kind() == ErrorKind::ChildNotFound ||
                                          done.error().kind() == ErrorKind::DeclaratorNotFound);
  const bool not_found = !done && done.error().kind() == ErrorKind::TargetFunctionNotFound;
  if (!options.function && !lookup_cut_short && !not_found) return reported(std::move(done));
  const std::string name = options.function.value_or("main");
  if (done && !may_name_several(source, name)) return reported(std::move(done));
  // A name that names several functions charts one of them; the user learns of the others.
  const std::vector<FunctionInfo> functions = list_functions(source);
  const std::string several = notes_for_several(functions, name, file);
  if (done || (!lookup_cut_short && done.error().kind() != ErrorKind::TargetFunctionNotFound))
    return reported(std::move(done), several);
  const FunctionInfo* named = find_by_name(functions, name);
  if (!named) {
    // A lookup cut short by a member without a body found no function of the name either.
    const ConversionError missing = lookup_cut_short ? not_defined(name) : done.error();
    if (!options.function) return std::unexpected(report(missing));
    return std::unexpected(report(missing) + notes_for_name(functions, name, file));
  }
  chart.function_at = named->definition.begin;
  return reported(convert(source, chart), several);
}

}  // namespace tarnwick::cli
