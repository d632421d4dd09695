// Test helper: statement trees written by hand, in the shape the parser gives them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ast.h"

namespace tarnwick::testing {

AstRef dummy();
AstRef block(AstRefs children);
AstRef simple(std::string text);
AstRef ret(std::string text);
AstRef brk();   // text "break"
AstRef cont();  // text "continue"
AstRef goto_(std::string label);
AstRef if_(std::string condition, AstRef consequence, AstRef alternative = nullptr);
AstRef while_(std::string condition, AstRef body);
AstRef do_while(std::string condition, AstRef body);
AstRef for_(std::string initializer, std::string condition, std::string update, AstRef body);
// A switch whose body holds `statements`; `cases` are the texts the statements carry as labels.
AstRef switch_(std::string condition, std::vector<std::string> cases, AstRefs statements);

// Sets the statement's labels (goto labels or case texts) and returns it.
AstRef labeled(std::vector<std::string> labels, AstRef statement);
// Sets the statement's byte range and returns it.
AstRef at(std::size_t start, std::size_t end, AstRef statement);

}  // namespace tarnwick::testing
