/*
 * Reads the labels back out of SVG text by plain string searches, without an XML parser. For each
 * node group, the title becomes the key and the text elements after it become the lines of the
 * value. Both pass through the unescaping step, which turns named and numeric character references
 * into UTF-8.
 */
#include "testing/svg_text.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace tarnwick::testing {
namespace {

void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For U+00E9, 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9.
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string xml_unescape(std::string_view text) {
  static const std::map<std::string_view, char> named = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon = text.find(';', i);
    if (text[i] != '&' || semicolon == std::string_view::npos) {
      out += text[i];
      continue;
    }
    const std::string entity(text.substr(i + 1, semicolon - i - 1));
    if (entity.starts_with('#')) {
      const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
      const auto c = std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
      // Both `&#160;` and `&#xA0;` arrive here as 0xA0 and become a plain blank.
      append_utf8(out, c == 0xA0 ? ' ' : static_cast<std::uint32_t>(c));
    } else if (auto it = named.find(entity); it != named.end()) {
      out += it->second;
    } else {
      // An unknown entity is copied through unchanged.
      out += "&" + entity + ";";
    }
    i = semicolon;
  }
  return out;
}

// The content of the next element <tag ...>...</tag> that starts at or after `from` and
// before `limit`; moves `from` past it.
std::optional<std::string_view> next_element(std::string_view svg, std::string_view tag,
                                             std::size_t& from, std::size_t limit) {
  const std::size_t open = svg.find("<" + std::string(tag), from);
  // `npos` is the largest value, so this also covers a tag that is not found.
  if (open >= limit) return std::nullopt;
  const std::size_t start = svg.find('>', open) + 1;
  const std::size_t end = svg.find("</" + std::string(tag) + ">", start);
  from = end;
  return svg.substr(start, end - start);
}

}  // namespace

std::map<std::string, std::string> svg_node_texts(std::string_view svg) {
  std::map<std::string, std::string> texts;
  constexpr std::string_view kNode = "class=\"node\">";
  for (std::size_t at = svg.find(kNode); at != std::string_view::npos; at = svg.find(kNode, at)) {
    // Bounds the searches below, so a node without text cannot take the text of the next one.
    const std::size_t group_end = svg.find("</g>", at);
    std::size_t from = at;
    const std::string title =
        xml_unescape(next_element(svg, "title", from, group_end).value_or(""));
    std::string shown;
    // `from` carries over from the title search, and each call advances it to the next line.
    for (bool first = true; auto line = next_element(svg, "text", from, group_end); first = false) {
      if (!first) shown += '\n';
      shown += xml_unescape(*line);
    }
    // If two nodes have the same title, the later one replaces the earlier.
    texts[title] = shown;
    at = group_end;
  }
  return texts;
}

}  // namespace tarnwick::testing
