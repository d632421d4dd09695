/*
 * Checks the search by node kind and the lookup of a function's body on short sources parsed by a
 * fixture. Nodes are compared through the source bytes they cover, so an expected value reads as
 * plain code. The body lookup is built on the kind search, so the first tests pin down the
 * visiting order by which the later ones get their candidates and names. A helper turns a body or
 * an error into one string, which lets a single table hold both outcomes.
 */
#include "parser/function_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "error_payload.h"
#include "parser/testing/syntax_fixture.h"

namespace tarnwick {
namespace {

using testing::SyntaxFixture;

TEST(FindFirstOfKind, IsAPreOrderSearchThatStopsAtTheFirstHit) {
  struct Case {
    std::string_view source, kind;
    std::optional<std::string_view> found;  // the hit's bytes
  };
  // The first row hits the root, so the start node itself counts. The last row's root has no
  // children, so the walk must end right after looking at it.
  const Case cases[] = {
      {"int f(int a) { int b; }", "translation_unit", "int f(int a) { int b; }"},
      // The declarator comes before the body, and a node before its children.
      {"int f(int a) { int b; }", "identifier", "f"},
      {"int f(int a) { int b; }", "primitive_type", "int"},
      {"int f(int a) { int b; }", "parameter_declaration", "int a"},
      {"int f(int a) { int b; }", "compound_statement", "{ int b; }"},
      {"namespace n { int f() {} int main() {} }", "function_definition", "int f() {}"},
      {"int f(int a) { int b; }", "while_statement", std::nullopt},
      {"", "function_definition", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " / " + std::string(c.kind));
    SyntaxFixture syntax{std::string(c.source)};
    auto hit = find_first_of_kind(syntax.root(), c.kind);
    // ASSERT, because the comparison below reads *c.found, which has a value only if both sides
    // agree that there is a hit.
    ASSERT_EQ(hit.has_value(), c.found.has_value());
    if (hit) {
      EXPECT_EQ(syntax.bytes(*hit), *c.found);
    }
  }
}

TEST(FindFirstOfKind, StaysInsideTheSubtreeItSearches) {
  SyntaxFixture syntax("int f() { x(); } int g() { while (1) {} }");
  // The search starts at f's body, { x(); }. The loop lies in g, and a function_definition is the
  // body's own parent, so a walk that climbed above its start would find one of them.
  TSNode first_body = syntax.first("compound_statement");
  EXPECT_FALSE(find_first_of_kind(first_body, "while_statement"));
  EXPECT_FALSE(find_first_of_kind(first_body, "function_definition"));
}

TEST(FindFirstOfKind, WalksAnyDepthWithoutRecursing) {
  constexpr int kDepth = 100'000;
  std::string source;
  // The one definition sits in the innermost namespace, so a hit shows that the walk went down
  // through 100,000 levels, where a stack frame per level could overflow the stack.
  for (int i = 0; i < kDepth; ++i) source += "namespace n {";
  source += "int deep() {}";
  source.append(kDepth, '}');
  SyntaxFixture syntax(std::move(source));
  auto hit = find_first_of_kind(syntax.root(), "function_definition");
  ASSERT_TRUE(hit);
  EXPECT_EQ(syntax.bytes(*hit), "int deep() {}");
}

// The body found for `target`, or the error's message.
std::string lookup(std::string_view source, std::string_view target) {
  // The fixture ends with this function, so the body's bytes are returned as a string of their
  // own.
  SyntaxFixture syntax{std::string(source)};
  auto body = find_function_body(syntax.root(), syntax.source(), target);
  if (!body) return "error: " + body.error().message();
  return std::string(syntax.bytes(*body));
}

TEST(FindFunctionBody, TakesTheFirstCandidateOfEachTopLevelItemByItsFirstIdentifier) {
  struct Case {
    std::string_view source, target, result;
  };
  // In "namespace n { int f() {} int main() {} }" the single top-level item offers f; its name
  // differs and no item follows, so main is not tried and the lookup fails. With A() = default the
  // missing body ends the search early, unless main's item comes first and has already matched.
  const Case cases[] = {
      {"int twice(int v) { return 2 * v; } int main() { return twice(1); }", "main",
       "{ return twice(1); }"},
      {"int twice(int v) { return 2 * v; } int main() { return twice(1); }", "twice",
       "{ return 2 * v; }"},
      {"int main() { a(); } int main() { b(); }", "main", "{ a(); }"},
      // A prototype is a declaration, not a candidate.
      {"int main(); int main() { b(); }", "main", "{ b(); }"},
      {"int *main() { p(); }", "main", "{ p(); }"},
      {"void Shape::draw() { d(); }", "draw", "{ d(); }"},
      {"Shape::~Shape() { d(); }", "Shape", "{ d(); }"},
      {"template <class T> T max(T a, T b) { return a; }", "max", "{ return a; }"},
      // An operator's first identifier is its first parameter's name.
      {"bool operator<(const P &a, const P &b) { c(); }", "a", "{ c(); }"},
      {"bool operator<(const P &a, const P &b) { c(); } int main() { m(); }", "main", "{ m(); }"},
      // A method in a class body is named by a field identifier, which is passed over.
      {"struct S { void m(int p) { q(); } }; int main() { m(); }", "p", "{ q(); }"},
      {"struct S { void m() {} }; int main() { m(); }", "main", "{ m(); }"},
      {"namespace n { int main() { m(); } }", "main", "{ m(); }"},
      {"int Main() { big(); } int main() { small(); }", "main", "{ small(); }"},
      {"int Main() { big(); } int main() { small(); }", "Main", "{ big(); }"},
      // Only the first definition of a top-level item is a candidate.
      {"namespace n { int f() {} int main() {} }", "main", "error: target function not found"},
      {"extern \"C\" { int f() {} int main() {} }", "main", "error: target function not found"},
      {"struct S { void m(int p) {} }; ", "m", "error: target function not found"},
      {"int MAIN() {}", "main", "error: target function not found"},
      {"", "main", "error: target function not found"},
      // Body and declarator are required of every candidate before its name is looked at.
      {"struct A { A() = default; }; int main() {}", "main", "error: child not found"},
      {"struct A { A() = delete; }; int main() {}", "main", "error: child not found"},
      {"int main() { m(); } struct A { A() = default; };", "main", "{ m(); }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " / " + std::string(c.target));
    EXPECT_EQ(lookup(c.source, c.target), c.result);
  }
}

TEST(FindFunctionBody, NotFoundCarriesTheNameAndItsSpan) {
  SyntaxFixture syntax("int f() {}");
  auto body = find_function_body(syntax.root(), syntax.source(), "twice");
  ASSERT_FALSE(body);
  const auto* error = payload_if<error::TargetFunctionNotFound>(body.error());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->name, "twice");
  // The span refers to the name asked for, not to the source: it starts at 0 and is 5 bytes long,
  // the size of "twice".
  EXPECT_EQ(error->span, (DiagnosticSpan{0, 5}));
}

}  // namespace
}  // namespace tarnwick
