#include "main_choice.h"

#include "tarnwick/convert.h"
#include "tarnwick/functions.h"

namespace tarnwick::app {

std::expected<std::optional<Options>, ConversionError> listed_main(std::string_view code,
                                                                   const Options& options,
                                                                   const ConversionError& error) {
  if (options.function_at || options.function) return std::nullopt;
  const ErrorKind kind = error.kind();
  if (kind != ErrorKind::ChildNotFound && kind != ErrorKind::DeclaratorNotFound &&
      kind != ErrorKind::TargetFunctionNotFound)
    return std::nullopt;
  // A text without main, as a library's file, costs no listing with each edit.
  if (kind == ErrorKind::TargetFunctionNotFound && code.find("main") == std::string_view::npos)
    return std::nullopt;
  for (const FunctionInfo& f : list_functions(code)) {
    if (f.qualified_name != "main") continue;
    Options at = options;
    at.function_at = f.definition.begin;
    return at;
  }
  // The lookup's error for a source that defines no main.
  return std::unexpected(convert(std::string_view()).error());
}

}  // namespace tarnwick::app
