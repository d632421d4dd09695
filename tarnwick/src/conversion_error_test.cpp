// What callers can read of a ConversionError without knowing its payload types.
#include "tarnwick/conversion_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "error_payload.h"
#include "tarnwick/generate.h"
#include "testing/goto_nowhere.h"

namespace tarnwick {
namespace {

// Returns the error that converting `source` ends in. A conversion that succeeds has no error to
// return, so it throws instead.
ConversionError error_of(std::string_view source, Options options = {}) {
  auto result = generate(source, options);
  // GoogleTest reports the exception as this test's failure.
  if (result) throw std::runtime_error("converted without error: " + std::string(source));
  return result.error();
}

TEST(ConversionError, KindAndPayloadOfEveryReachableKind) {
  const ConversionError not_found = error_of("int f() {}", {.function = "g"});
  EXPECT_EQ(not_found.kind(), ErrorKind::TargetFunctionNotFound);
  EXPECT_EQ(not_found.target_name(), "g");
  // There is no `g` to point at, so the span is the first byte of the source.
  EXPECT_EQ(*not_found.span(), (DiagnosticSpan{0, 1}));
  EXPECT_EQ(not_found.source(), nullptr);
  EXPECT_EQ(not_found.utf8_error(), nullptr);
  EXPECT_FALSE(not_found.node().has_value());
  EXPECT_TRUE(not_found.graph_listing().empty());

  const ConversionError not_utf8 = error_of("int main() {} // \xff");
  EXPECT_EQ(not_utf8.kind(), ErrorKind::SourceNotUtf8);
  // Bytes 0 to 16 are valid and the bad one, inside a comment, is at 17, counted from the start of
  // the source.
  EXPECT_EQ(*not_utf8.utf8_error(), (Utf8Error{17, 1}));
  EXPECT_TRUE(not_utf8.target_name().empty());

  const ConversionError text_not_utf8 = error_of("int main() { x = \"\xff\"; }");
  EXPECT_EQ(text_not_utf8.kind(), ErrorKind::NodeTextNotUtf8);
  // Here the offset counts from the start of the statement, not of the source: `x = "` takes 5
  // bytes, and the bad byte follows.
  EXPECT_EQ(*text_not_utf8.utf8_error(), (Utf8Error{5, 1}));

  const ConversionError no_child = error_of("int main() { switch (c) {} }");
  EXPECT_EQ(no_child.kind(), ErrorKind::ChildNotFound);
  EXPECT_EQ(no_child.span(), nullptr);

  const std::string source = "int main() { a(); break; }";
  const ConversionError stray_break = error_of(source, {.source_name = "b.cpp"});
  EXPECT_EQ(stray_break.kind(), ErrorKind::UnexpectedBreak);
  EXPECT_EQ(*stray_break.source(), (DiagnosticSource{"b.cpp", source}));
  // The 6 bytes are `break;` with its semicolon.
  EXPECT_EQ(*stray_break.span(), (DiagnosticSpan{source.find("break"), 6}));

  const ConversionError outgoing = error_of(testing::kGotoNowhereSource);
  EXPECT_EQ(outgoing.kind(), ErrorKind::UnexpectedOutgoingEdge);
  EXPECT_EQ(outgoing.node(), 4u);
  EXPECT_TRUE(outgoing.neighbors().empty());
  const std::string_view message = testing::kGotoNowhereMessage;
  // The listing must equal the tail of the message, from the graph's first line on.
  EXPECT_EQ(outgoing.graph_listing(), message.substr(message.find("digraph {")));
}

TEST(ConversionError, CopiesStayValidAfterTheOriginalIsGone) {
  std::optional<ConversionError> original = error_of("int main() { continue; }");
  const ConversionError copy = *original;
  // From here on the copy alone has to keep the payload alive.
  original.reset();
  EXPECT_EQ(copy.kind(), ErrorKind::UnexpectedContinue);
  EXPECT_EQ(copy.message(), "unexpected continue");
  EXPECT_EQ(copy.source()->text, "int main() { continue; }");
}

// Made straight from its payload, which has no source, span or graph field, so those accessors
// fall back to null or empty.
TEST(ConversionError, OutOfMemoryHasItsKindAndMessageOnly) {
  const ConversionError error = make_error(error::OutOfMemory{});
  EXPECT_EQ(error.kind(), ErrorKind::OutOfMemory);
  EXPECT_EQ(error.message(), "out of memory");
  EXPECT_EQ(error.source(), nullptr);
  EXPECT_EQ(error.span(), nullptr);
  EXPECT_TRUE(error.graph_listing().empty());
}

}  // namespace
}  // namespace tarnwick
