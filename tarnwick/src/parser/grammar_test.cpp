#include "parser/grammar.h"

#include <gtest/gtest.h>
// The grammar's own definition of the language record, for the counts the runtime reports otherwise or not at all.
#include <tree_sitter/parser.h>

// The node kinds and field names the parser matches are those of exactly this grammar.
TEST(Grammar, IsThePinnedCppGrammar) {
  const TSLanguage* language = tree_sitter_cpp();
  EXPECT_EQ(ts_language_version(language), 13u);
  EXPECT_EQ(ts_language_field_count(language), 34u);
  // The runtime's symbol count includes the aliases; the grammar's own count does not.
  EXPECT_EQ(language->symbol_count, 391u);
  EXPECT_EQ(language->state_count, 5145u);
}
