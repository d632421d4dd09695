#include "parser/syntax_tree.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
// The grammar's own definition of the language record, to make one with another version.
#include <tree_sitter/parser.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "error_payload.h"
#include "parser/grammar.h"

namespace tarnwick {
namespace {

// The grammar's record (of version 13, which ends before the primary states) with another
// version. Version 14 records end with the primary state of each state: here each its own, as
// version 13 implies.
template <class Record>
constexpr bool kHasPrimaryStates = requires(Record record) {
  record.primary_state_ids;
};
static_assert(!kHasPrimaryStates<TSLanguage>);
struct LanguageRecord {
  TSLanguage language;
  const TSStateId* primary_state_ids;
};

TEST(ParseSyntax, AcceptsLanguageVersions13And14Only) {
  std::vector<TSStateId> primary_states(tree_sitter_cpp()->state_count);
  std::iota(primary_states.begin(), primary_states.end(), TSStateId{0});
  for (std::uint32_t version : {12u, 13u, 14u, 15u}) {
    SCOPED_TRACE(version);
    LanguageRecord record{*tree_sitter_cpp(), primary_states.data()};
    record.language.version = version;
    auto tree = parse_syntax(&record.language, "int main() { return 0; }");
    if (version == 13 || version == 14) {
      ASSERT_TRUE(tree);
      EXPECT_FALSE(ts_node_has_error(ts_tree_root_node(tree->get())));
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
