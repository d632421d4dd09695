#include "cli/output_names.h"

#include <gtest/gtest.h>

#include <set>

namespace tarnwick::cli {
namespace {

TEST(OutputNames, SafeAndUnique) {
  OutputNames names(".dot");
  const std::pair<std::string, std::string> cases[] = {
      {"geo::Shape::area", "geo.Shape.area.dot"},
      {"geo::Shape::area", "geo.Shape.area-2.dot"},
      {"geo::Shape::area", "geo.Shape.area-3.dot"},
      {"A::~A", "A.~A.dot"},
      {"operator-", "operator%2D.dot"},  // "-" is escaped, so no name looks like an overload's
      {"operator-", "operator%2D-2.dot"},
      {"../etc/passwd", "%2E%2E%2Fetc%2Fpasswd.dot"},
      {"(anonymous namespace)::f", "%28anonymous%20namespace%29.f.dot"},
      {"Vec<T>::push", "Vec%3CT%3E.push.dot"},
      {"caf\xC3\xA9", "caf%C3%A9.dot"},
      // A name the parse of a macro-heavy declarator leaves global: no hidden file.
      {"::operator==", "%3A%3Aoperator%3D%3D.dot"},
      {"::geo::f", "%3A%3Ageo.f.dot"},
  };
  for (const auto& [qualified, file] : cases) EXPECT_EQ(names.next(qualified), file) << qualified;
}

TEST(OutputNames, LongNamesAreCutAndStayUnique) {
  OutputNames names(".tex");
  const std::string a = std::string(300, 'a'), b = std::string(300, 'a') + "b";
  const std::string first = names.next(a), second = names.next(b);
  EXPECT_EQ(first, std::string(200, 'a') + ".tex");
  EXPECT_EQ(second, std::string(200, 'a') + "-2.tex");
  // An escape is never cut in half.
  const std::string escaped = names.next(std::string(199, 'x') + "<");
  EXPECT_EQ(escaped, std::string(199, 'x') + ".tex");
}

}  // namespace
}  // namespace tarnwick::cli
