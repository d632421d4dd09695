// Which of a source's listed functions a name or a line picks, and what to tell a user whose
// name picks none.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "tarnwick/functions.h"

namespace tarnwick::cli {

// The first of `functions` that `name` names: its qualified name, or that name's last parts
// ("area" and "Shape::area" name geo::Shape::area; a leading "::" asks for the whole name). A
// part written without template arguments names the part with them ("Vec::push" names
// Vec<T>::push). Null when none does.
const FunctionInfo* find_by_name(std::span<const FunctionInfo> functions, std::string_view name);

// Whether `name` may name more than one function of `source`: false when the text holds the
// name's last part (without template arguments) once at most, which no two definitions do.
// Spares listing the functions of a large file.
bool may_name_several(std::string_view source, std::string_view name);

// The note line for a name that names more than one of `functions` (overloads, or same-named
// methods) of the file shown as `file`: the lines where they begin, and that --line picks one.
// Empty when the name names one function or none.
std::string notes_for_several(std::span<const FunctionInfo> functions, std::string_view name,
                              std::string_view file);

// The innermost of `functions` (listed from `source`) whose definition holds line `line`
// (from 1); the first of those that are not nested in one another. Null when none does.
const FunctionInfo* find_by_line(std::span<const FunctionInfo> functions, std::string_view source,
                                 std::size_t line);

// The note lines for a name that names none of `functions` of the file shown as `file`: the
// functions there are when they are few, else the closest names, else where to find them all.
std::string notes_for_name(std::span<const FunctionInfo> functions, std::string_view name,
                           std::string_view file);

// The note lines for a line that no definition holds: the functions there are and their lines
// when they are few, else where to find them all.
std::string notes_for_line(std::span<const FunctionInfo> functions, std::string_view source,
                           std::string_view file);

}  // namespace tarnwick::cli
