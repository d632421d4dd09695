#include "parser/syntax_tree.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
// The grammar's own definition of the language record, to make one with another version.
#include <tree_sitter/parser.h>

#include <cstdint>

#include "error_payload.h"
#include "parser/grammar.h"

namespace tarnwick {
namespace {

TEST(ParseSyntax, AcceptsLanguageVersions13And14Only) {
  for (std::uint32_t version : {12u, 13u, 14u, 15u}) {
    SCOPED_TRACE(version);
    TSLanguage language = *tree_sitter_cpp();
    language.version = version;
    auto tree = parse_syntax(&language, "int main() {}");
    if (version == 13 || version == 14) {
      EXPECT_TRUE(tree);
    } else {
      ASSERT_FALSE(tree);
      const auto* rejected = payload_if<error::GrammarRejected>(tree.error());
      ASSERT_NE(rejected, nullptr);
      EXPECT_EQ(rejected->version, version);
      EXPECT_EQ(tree.error().message(), "transparent");
    }
  }
}

TEST(ParseSyntax, ReadsBrokenSourceIntoATreeWithErrors) {
  auto tree = parse_syntax(tree_sitter_cpp(), "int main( { ]");
  ASSERT_TRUE(tree);
  EXPECT_TRUE(ts_node_has_error(ts_tree_root_node(tree->get())));
}

TEST(ParseSyntax, FailsForASourceTooLongForTreeSitter) {
  // Address space only: the length is refused before a byte is read.
  const std::size_t size = std::size_t{1} << 32;
  void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(bytes, MAP_FAILED);
  auto tree =
      parse_syntax(tree_sitter_cpp(), std::string_view(static_cast<const char*>(bytes), size));
  munmap(bytes, size);
  ASSERT_FALSE(tree);
  EXPECT_TRUE(is<error::ParseFailed>(tree.error()));
  EXPECT_EQ(tree.error().message(), "treesitter parse failed");
}

}  // namespace
}  // namespace tarnwick
