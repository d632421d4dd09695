#include <utf8proc.h>

#include <cstdio>

#include "graph/graph.h"

namespace tarnwick {
namespace {

// The emoji skin-tone modifiers extend a grapheme cluster but are no Grapheme_Extend characters.
bool is_emoji_modifier(utf8proc_int32_t c) {
  return c >= 0x1F3FB && c <= 0x1F3FF;
}

// Characters written as \u{hex}: the combining marks and other grapheme extenders (Mn, Me and
// the few Mc, Cf and Lm characters with the Grapheme_Extend property), and the non-printable
// ones: controls, format characters, surrogates, private use, unassigned code points, and
// every separator except the plain space.
bool needs_unicode_escape(utf8proc_int32_t c) {
  const utf8proc_property_t* p = utf8proc_get_property(c);
  if (p->boundclass == UTF8PROC_BOUNDCLASS_EXTEND && !is_emoji_modifier(c)) return true;
  switch (p->category) {
    case UTF8PROC_CATEGORY_ZS:
      return c != ' ';
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CN:
      return true;
    default:
      return false;
  }
}

void append_char(std::string& out, utf8proc_int32_t c) {
  switch (c) {
    case '\\':
      out += "\\\\";
      return;
    case '"':
      out += "\\\"";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\0':
      out += "\\0";
      return;
  }
  if (needs_unicode_escape(c)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
    out += hex;
    return;
  }
  utf8proc_uint8_t bytes[4];
  out.append(reinterpret_cast<const char*>(bytes), utf8proc_encode_char(c, bytes));
}

// The text between double quotes with the escapes above. Texts are UTF-8; should a byte not
// decode, it stands as U+FFFD so that the listing never fails.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) {
      c = 0xFFFD;
      n = 1;
    }
    append_char(out, c);
    p += n;
    left -= n;
  }
  out += '"';
  return out;
}

}  // namespace

std::string_view kind_name(GraphNodeType::Kind kind) {
  switch (kind) {
    case GraphNodeType::Kind::Dummy:
      return "Dummy";
    case GraphNodeType::Kind::Begin:
      return "Begin";
    case GraphNodeType::Kind::End:
      return "End";
    case GraphNodeType::Kind::Node:
      return "Node";
    case GraphNodeType::Kind::Choice:
      return "Choice";
  }
  return {};
}

std::string debug_name(NodeView node) {
  std::string name(kind_name(node.kind));
  if (node.kind == GraphNodeType::Kind::Node || node.kind == GraphNodeType::Kind::Choice)
    name += "(" + quoted(node.text()) + ")";
  return name;
}

std::string debug_name(const EdgeType& edge) {
  if (edge.kind == EdgeType::Kind::Normal) return "Normal";
  return edge.flag ? "Branch(true)" : "Branch(false)";
}

}  // namespace tarnwick
