// The outline of a source: which definitions are listed, under which names, and where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarnwick/explain.h"
#include "tarnwick/functions.h"

namespace tarnwick {
namespace {

// A listed function as the tests compare it: qualified name, name, signature, line:column.
std::vector<std::string> outline(std::string_view source) {
  // Comparing whole vectors of lines also checks how many functions are listed and in which order,
  // and a mismatch prints readable text.
  std::vector<std::string> lines;
  for (const FunctionInfo& f : list_functions(source))
    lines.push_back(f.qualified_name + " | " + f.name + " | " + f.signature + " | " +
                    std::to_string(f.line) + ":" + std::to_string(f.column));
  return lines;
}

// An empty expected list means that the source must yield no function at all.
struct Case {
  std::string_view what;
  std::string_view source;
  std::vector<std::string> expected;
};

TEST(ListFunctions, NamesSignaturesAndPlaces) {
  const Case cases[] = {
      {"free functions; a prototype is not a definition",
       "int twice(int v) { return 2 * v; }\nint main();\nint main() { return 0; }\n",
       {"twice | twice | int twice(int v) | 1:1", "main | main | int main() | 3:1"}},
      {"namespaces: nested, written at once, anonymous; extern \"C\" adds no scope",
       "namespace geo { namespace detail { int f() {} } }\n"
       "namespace a :: b { int g() {} }\n"
       "namespace { int helper() {} }\n"
       "extern \"C\" { int c_api() {} int c_too() {} }\n",
       {"geo::detail::f | f | int f() | 1:36", "a::b::g | g | int g() | 2:20",
        "(anonymous namespace)::helper | helper | int helper() | 3:13",
        "c_api | c_api | int c_api() | 4:14", "c_too | c_too | int c_too() | 4:29"}},
      {"every branch of a preprocessor conditional",
       "#ifdef FAST\nvoid run() {}\n#elif SLOW\nvoid run() { x(); }\n#else\nvoid run() { y(); }\n"
       "#endif\n",
       {"run | run | void run() | 2:1", "run | run | void run() | 4:1",
        "run | run | void run() | 6:1"}},
      {"members in class, struct and union bodies, nested and anonymous ones included; defaulted "
       "and deleted members have no body",
       "namespace geo {\nstruct Shape {\n  double area() const { return 0; }\n"
       "  struct Part { int id() { return 1; } };\n  Shape() = default;\n"
       "  Shape(const Shape&) = delete;\n};\n}\n"
       "class C { union U { int u() { return 2; } }; struct { void f() {} } s; };\n",
       {"geo::Shape::area | area | double area() const | 3:3",
        "geo::Shape::Part::id | id | int id() | 4:17", "C::U::u | u | int u() | 9:21",
        "C::(anonymous struct)::f | f | void f() | 9:55"}},
      {"out-of-class definitions, constructors, destructors, operators and conversions",
       "struct A { A() : x(1) {} ~A() {} operator bool() const { return x; }\n"
       "  bool operator<(const A& o) const { return x < o.x; } int x; };\n"
       "A::A(int v) : x(v) {}\nA :: ~A() {}\nA::operator  bool() const { return true; }\n"
       "namespace n { void A::B::f() {} }\nbool operator==(A a, A b) { return true; }\n",
       {"A::A | A | A() | 1:12", "A::~A | ~A | ~A() | 1:26",
        "A::operator bool | operator bool | operator bool() const | 1:34",
        "A::operator< | operator< | bool operator<(const A& o) const | 2:3",
        "A::A | A | A::A(int v) | 3:1", "A::~A | ~A | A :: ~A() | 4:1",
        "A::operator bool | operator bool | A::operator bool() const | 5:1",
        "n::A::B::f | f | void A::B::f() | 6:15",
        "operator== | operator== | bool operator==(A a, A b) | 7:1"}},
      {"templates: their headers belong to the definition",
       "template <class T>\nT max(T a, T b) { return a < b ? b : a; }\n"
       "template <class T> template <class U> void V<T>::put(U u) {}\n"
       "template <> void k<int>() {}\n"
       "template <class T> struct S { void f() {} };\n",
       {"max | max | template <class T> T max(T a, T b) | 1:1",
        "V<T>::put | put | template <class T> template <class U> void V<T>::put(U u) | 3:1",
        "k<int> | k<int> | template <> void k<int>() | 4:1", "S::f | f | void f() | 5:31"}},
      {"K&R definitions, with and without a type; comments leave the signature",
       "int add(a, b)\n  int a; /* first */ int b;\n{ return a + b; }\n"
       "char *copy(s) char *s; { return s; }\n"
       "static int count(n) register int n; { return n; }\n"
       "old(x) int x; { return x; }\n",
       {"add | add | int add(a, b) int a; int b; | 1:1",
        "copy | copy | char *copy(s) char *s; | 4:1",
        "count | count | static int count(n) register int n; | 5:1",
        "old | old | old(x) int x; | 6:1"}},
      {"a statement cut from its function by a preprocessor conditional is not a K&R definition",
       "int g(void) { return 0; }\n#ifdef W\nelse if (a > 1)\n{\n  y();\n}\n#endif\n"
       "while (b) { z(); }\nswitch (c) { }\n",
       {"g | g | int g(void) | 1:1"}},
      {"lambdas are not listed, a local class's members are, under their function",
       "void run() {\n  auto f = [](int v) { return v; };\n  struct Local { int g() { return 1; } "
       "};\n}\n"
       "int x = [] { struct S { int h() { return 2; } }; return 0; }();\n",
       {"run | run | void run() | 1:1", "run()::Local::g | g | int g() | 3:18",
        "S::h | h | int h() | 5:25"}},
      {"what the grammar reads as a function defined in a block is a statement there",
       "void f() { int g() { return 1; } }\n"
       "void h() { struct S { int m() { return 1; } }; int g() { return 2; } }\n",
       {"f | f | void f() | 1:1", "h | h | void h() | 2:1", "h()::S::m | m | int m() | 2:23"}},
      {"signatures on one line, without comments; columns count characters",
       "/* é */ static inline\nint\tf(int a, // the first\n      int b /* and */) noexcept {}\n"
       "auto g() -> int { return 1; }\n",
       {"f | f | static inline int f(int a, int b ) noexcept | 1:9",
        "g | g | auto g() -> int | 4:1"}},
      {"lines end at LF, CR LF and a lone CR; a byte-order mark takes no column",
       "\xEF\xBB\xBFint a() {}\rint b() {}\r\n  int c() {}\n\tint d() {}\n",
       {"a | a | int a() | 1:1", "b | b | int b() | 2:1", "c | c | int c() | 3:3",
        "d | d | int d() | 4:2"}},
      {"half-typed code: the definition with its closing brace missing still counts",
       "int a() { return 1; }\nvoid b() {\n  if (x) {\n  }\n  x++;\n",
       {"a | a | int a() | 1:1", "b | b | void b() | 2:1"}},
      {"a macro or a type before the name that the grammar reads as its scope, with a made-up "
       "\"::\" after it or the real scope misread, is not part of the name",
       "namespace std {\ntemplate<typename _It>\n  _GLIBCXX20_CONSTEXPR\n  _It\n"
       "  __find_if_not_n(_It __first) { return __first; }\n"
       "EXPORT int A::get() { return 1; }\nAPI std::string ns::A::name() const {}\n}\n",
       {"std::__find_if_not_n | __find_if_not_n | template<typename _It> _GLIBCXX20_CONSTEXPR _It "
        "__find_if_not_n(_It __first) | 2:1",
        "std::A::get | get | EXPORT int A::get() | 6:1",
        "std::ns::A::name | name | API std::string ns::A::name() const | 7:1"}},
      {"a namespace after a macro the grammar cannot expand, which it reads as a function, is a "
       "namespace; a plain name after such a macro stays a function",
       "namespace std {\n_GLIBCXX_BEGIN_NAMESPACE_VERSION\nnamespace ranges {\n"
       "  int all() { return 1; }\n  struct F { bool operator()() const { return true; } };\n}\n"
       "M inline namespace v1 { int g() { return 2; } }\nM N namespace a :: b { int h() {} }\n"
       "M namespace { int k() {} }\n}\nBEGIN_TEST case_one { check(1); }\n",
       {"std::ranges::all | all | int all() | 4:3",
        "std::ranges::F::operator() | operator() | bool operator()() const | 5:14",
        "std::v1::g | g | int g() | 7:25", "std::a::b::h | h | int h() | 8:24",
        "std::(anonymous namespace)::k | k | int k() | 9:15",
        "case_one | case_one | BEGIN_TEST case_one | 11:1"}},
      {"nothing to list", "", {}},
      {"only syntax errors", "}}} {{{ ((( int", {}},
      {"only declarations", "int f(); struct S { S() = default; void g(); };\n", {}},
  };
  // The row's description is the only hint to which source failed, since the comparison itself
  // prints just the two lists.
  for (const Case& c : cases) EXPECT_EQ(outline(c.source), c.expected) << c.what;
}

// The outline places a definition where every diagnostic would: line and column as locate()
// gives them for the byte where the definition begins.
TEST(ListFunctions, PlacesAgreeWithLocate) {
  // The rows mix line endings, byte-order marks and bytes that are not UTF-8, the places where two
  // separate ways of counting lines and columns could drift apart.
  const struct {
    std::string_view what;
    std::string_view source;
    // How many functions the source must list; without it, an empty list would pass, because the
    // inner loop would compare nothing.
    std::size_t listed;
  } cases[] = {
      {"a byte-order mark at the start takes no column", "\xEF\xBB\xBFint a() {}\nint b() {}", 2},
      {"a second mark at the start is a character", "\xEF\xBB\xBF\xEF\xBB\xBF int a() {}", 1},
      {"U+FEFF at the start of a later line is a character",
       "int a() {}\n\xEF\xBB\xBF int b() {}\r\xEF\xBB\xBF int c() {}\r\n\xEF\xBB\xBF int d() {}",
       4},
      {"U+FEFF inside a line", "int a() {} /*\xEF\xBB\xBF*/ int b() {}", 2},
      {"lone CR, CR LF and LF mixed, a CR before CR LF",
       "int a() {}\rint b() {}\r\n\r\r\n  int c() {}\n\n\rint d() {}", 4},
      {"multi-byte characters before a definition on its line",
       "/* é 日本 😀 */ int a() {}\n\t/*ü*/int b() {}", 2},
      {"bytes that are not UTF-8 count one each",
       "/*\xff\xfe\xe2\x82*/ int a() {}\r/*\xc3*/int b() {}", 2},
      {"a K&R definition after a member function",
       "struct S { int m() { return 1; } };\r\xEF\xBB\xBF int kr(a) int a; { return a; }", 2},
  };
  for (const auto& c : cases) {
    const std::vector<FunctionInfo> functions = list_functions(c.source);
    EXPECT_EQ(functions.size(), c.listed) << c.what;
    // The byte offset goes into the comparison along with line and column. In the first row a
    // begins at byte 3, after the mark, yet at 1:1; b begins at byte 14, after 3 bytes of mark, 10
    // of code and a line feed, and is at 2:1.
    for (const FunctionInfo& f : functions)
      EXPECT_EQ((SourceLocation{f.definition.begin, f.line, f.column}),
                locate(c.source, f.definition.begin))
          << c.what << ": " << f.qualified_name;
  }
}

TEST(ListFunctions, RangesCoverTheDefinitionAndItsBody) {
  // Three shapes whose range is easy to get wrong: a template header in front of the function, a
  // K&R definition made of several sibling nodes, and a constructor with an initializer list. The
  // leading comment and the trailing member "int x;" must stay outside the ranges.
  constexpr std::string_view source =
      "// head\ntemplate <class T>\nT id(T v) { return v; }\n"
      "int kr(a) int a; { return a; }\n"
      "struct S { S() : x(0) {} int x; };\n";
  const std::vector<FunctionInfo> functions = list_functions(source);
  // ASSERT, because the lines below index the first three elements.
  ASSERT_EQ(functions.size(), 3u);
  // A range is half-open, with end one past the last byte, so end - begin is its length. The
  // returned view points into the string literal and stays valid.
  auto text = [&](SourceRange r) { return source.substr(r.begin, r.end - r.begin); };
  // The range starts at the template header, byte 8, right after "// head" and its line feed, not
  // at the return type.
  EXPECT_EQ(text(functions[0].definition), "template <class T>\nT id(T v) { return v; }");
  EXPECT_EQ(text(functions[0].body), "{ return v; }");
  // One range has to join the head, the parameter declaration and the body, up to the closing
  // brace.
  EXPECT_EQ(text(functions[1].definition), "int kr(a) int a; { return a; }");
  EXPECT_EQ(text(functions[1].body), "{ return a; }");
  EXPECT_EQ(text(functions[2].definition), "S() : x(0) {}");
  // The initializer list belongs to the definition but not to the body, which is just the braces.
  EXPECT_EQ(text(functions[2].body), "{}");
}

// Deep nesting of every kind that opens a scope or a block: listed, and no crash.
TEST(ListFunctions, DeepNesting) {
  // Used for both sources below, one nested in scopes that lengthen the qualified name, the other
  // in blocks that add nothing to it.
  constexpr int kDepth = 10000;
  std::string namespaces, blocks = "void f() {\n";
  // One namespace per line, so that the line number of the inner function also tells how many were
  // opened before it.
  for (int i = 0; i < kDepth; ++i) namespaces += "namespace n {\n";
  namespaces += "int inner() { return 0; }\n";
  for (int i = 0; i < kDepth; ++i) namespaces += "}\n";
  for (int i = 0; i < kDepth; ++i) blocks += "if (x) {\n";
  // One closing brace more than there are if blocks: the extra one closes f itself.
  for (int i = 0; i <= kDepth; ++i) blocks += "}\n";

  const std::vector<FunctionInfo> inner = list_functions(namespaces);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].line, kDepth + 1u);
  // Each namespace adds the three characters "n::" and the name "inner" adds 5, so 30,005 in
  // total; a scope lost or counted twice would change the size.
  EXPECT_EQ(inner[0].qualified_name.size(), std::string("n::").size() * kDepth + 5);
  const std::vector<FunctionInfo> outer = list_functions(blocks);
  // The if blocks open no function of their own, so f is the one entry.
  ASSERT_EQ(outer.size(), 1u);
  // The text ends in a brace and a line feed. The exclusive end of the body falls just after that
  // brace, one byte short of the size, which shows that f was matched with the last brace and not
  // an earlier one.
  EXPECT_EQ(outer[0].body.end, blocks.size() - 1);
}

}  // namespace
}  // namespace tarnwick
