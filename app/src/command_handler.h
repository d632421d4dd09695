// The application's native commands, called by the page through the shell's command channel.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "restored_text.h"

namespace tarnwick::app {

class Commands {
 public:
  // Answers one call of command `name` with arguments `args_json` (the JSON text of the call's
  // argument object): the command's text result, or its failure text.
  // - `generate_graphviz` charts the function `main` of its argument `code` as DOT text and
  //   fails with the conversion error's message.
  // - `generate_chart` answers the JSON text {"ok": true, "dot": DOT, "left_out": [...]} (see
  //   left_out_answer.h) or {"ok": false, "message": MESSAGE, "span": {"offset": BYTES,
  //   "length": BYTES} or null, "explanation": {...}}. Its optional `function_at` (a byte offset
  //   where a listed definition begins; null or absent: `main`) charts that function, and its
  //   optional boolean `all_statements` charts every statement; either of another type fails
  //   the call.
  // - `list_functions` answers the JSON array of every function definition of `code`, each
  //   {"name", "qualified_name", "signature", "line", "column", "definition": {"begin", "end"},
  //   "body": {"begin", "end"}} (UTF-8 byte offsets) as tarnwick::list_functions gives them.
  //   With `code_of_last_chart` true and no `code`, it lists the code of the latest
  //   generate_chart or generate_graphviz call (a failure when there was none), so a big text
  //   is not sent twice.
  // - `chart_text` answers the chart, by `code` and the function choice of `generate_chart`,
  //   as DOT, TikZ or Mermaid text (chart_text.h).
  // - `take_restored_text` answers the JSON text null, or once after page_restarted()
  //   {"code": LATEST CODE, "notice": SENTENCE}.
  // Any other name fails with "command NAME not found". Safe to call from any thread.
  std::expected<std::string, std::string> handle(std::string_view name, std::string_view args_json);

  // The page was lost and loaded again: the next take_restored_text hands it the latest code.
  void page_restarted() { restored_.page_restarted(); }

 private:
  RestoredText restored_;
};

}  // namespace tarnwick::app
