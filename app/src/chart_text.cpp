/*
 * Charts a program as text in the format the arguments name. The format is settled before any
 * conversion, so a bad one fails even for code that has no chart. For "dot" nothing is assigned,
 * and the format `chart` came with stays.
 */
#include "chart_text.h"

#include "main_choice.h"
#include "tarnwick/generate.h"

namespace tarnwick::app {

std::expected<std::string, std::string> chart_text(const std::string& code, Options chart,
                                                   const nlohmann::json& args) {
  const auto format = args.find("format");
  const std::string name =
      format != args.end() && format->is_string() ? format->get<std::string>() : "";
  if (name == "tikz")
    chart.format = Format::Tikz;
  else if (name == "mermaid")
    chart.format = Format::Mermaid;
  else if (name != "dot")
    return std::unexpected(
        std::string("invalid args `format` for command `chart_text`: one of \"dot\", \"tikz\" and "
                    "\"mermaid\" is needed"));
  auto text = generate(code, chart);
  if (!text) {
    // An error from listed_main replaces the first one, an empty choice keeps it, and options lead
    // to one second attempt.
    if (auto main = listed_main(code, chart, text.error()); !main)
      text = std::unexpected(std::move(main.error()));
    else if (*main)
      text = generate(code, **main);
  }
  if (!text) return std::unexpected(text.error().message());
  return std::move(*text);
}

}  // namespace tarnwick::app
