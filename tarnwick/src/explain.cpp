#include "tarnwick/explain.h"

#include <algorithm>

#include "error_payload.h"
#include "utf8.h"

namespace tarnwick {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kOtherEncoding =
    "; is the file in another encoding, such as Latin-1 or Windows-1252?";
constexpr std::string_view kOurFault =
    "this is a fault of tarnwick; please report it with the source";

std::string hex_byte(unsigned char b) {
  constexpr std::string_view digits = "0123456789abcdef";
  return {'0', 'x', digits[b >> 4], digits[b & 0xF]};
}

// "0xe2 0x82": the bytes of `text` from `at`, `count` of them.
std::string hex_bytes(std::string_view text, std::size_t at, std::size_t count) {
  std::string out;
  for (std::size_t i = at; i < at + count && i < text.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += hex_byte(static_cast<unsigned char>(text[i]));
  }
  return out;
}

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

Explanation at(std::string_view source, DiagnosticSpan span, std::string headline,
               std::string note) {
  const std::size_t offset = std::min(span.offset, source.size());
  return {locate(source, offset), std::min(span.length, source.size() - offset),
          std::move(headline), std::move(note), std::nullopt};
}

Explanation nowhere(std::string headline, std::string_view note) {
  return {std::nullopt, 0, std::move(headline), std::string(note), std::nullopt};
}

// The bytes at `offset` of `source`, where decoding as UTF-8 stopped.
Explanation explain_utf8(std::string_view source, std::size_t offset) {
  if (offset >= source.size()) return nowhere("invalid UTF-8", "the text is not UTF-8");
  const Utf8Sequence sequence = utf8_sequence_at(source, offset);
  const auto lead = static_cast<unsigned char>(source[offset]);
  const std::string lead_hex = hex_byte(lead);
  const DiagnosticSpan span{offset, sequence.length};
  if (sequence.valid) return at(source, {offset, 0}, "invalid UTF-8", "the text is not UTF-8");
  const bool lead_ok = (lead >= 0xC2 && lead <= 0xF4);
  if (!lead_ok) {
    const std::string why =
        lead >= 0x80 && lead <= 0xBF
            ? lead_hex + " only continues a character, and none starts before it"
            : "no UTF-8 character starts with " + lead_hex;
    return at(source, span, "invalid UTF-8 byte " + lead_hex, why + std::string(kOtherEncoding));
  }
  const std::size_t full = lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : 4;
  const std::string started = hex_bytes(source, offset, sequence.length);
  const std::string starts = sequence.length == 1 ? started + " starts" : started + " start";
  if (sequence.at_end) {
    return at(source, span, "truncated UTF-8 sequence " + started,
              starts + " a character of " + std::to_string(full) + " bytes, but the text ends " +
                  (sequence.length == 1 ? "after it" : "after them"));
  }
  const auto next = static_cast<unsigned char>(source[offset + sequence.length]);
  if (next < 0x80 || next > 0xBF) {
    return at(source, span, "truncated UTF-8 sequence " + started,
              starts + " a character of " + std::to_string(full) + " bytes, but " + hex_byte(next) +
                  " follows" + std::string(kOtherEncoding));
  }
  // A continuation byte out of the range the lead byte allows.
  const std::string why = lead == 0xED ? "it would encode a UTF-16 surrogate, which UTF-8 excludes"
                          : lead == 0xF4
                              ? "it would encode a code point past U+10FFFF, the last one"
                              : "it is an overlong form of a character that has a "
                                "shorter one, which UTF-8 excludes";
  return at(source, {offset, 2}, "invalid UTF-8 sequence " + hex_bytes(source, offset, 2), why);
}

// What follows a case label's value at `end`, from the first thing past its colon, blanks and
// comments; empty at the end of the text.
std::string_view after_case_label(std::string_view source, std::size_t end) {
  bool colon = false;
  for (std::size_t i = end; i < source.size();) {
    const char c = source[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
        (c == ':' && !colon)) {
      colon = colon || c == ':';
      ++i;
    } else if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
    } else if (source.compare(i, 2, "/*") == 0) {
      const std::size_t close = source.find("*/", i + 2);
      i = close == std::string_view::npos ? close : close + 2;
    } else {
      return source.substr(i);
    }
  }
  return {};
}

bool identifier_char(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether `text` begins with the keyword `word`.
bool starts_with_keyword(std::string_view text, std::string_view word) {
  return text.starts_with(word) &&
         (text.size() == word.size() || !identifier_char(text[word.size()]));
}

// Where the colon of the case label at the start of `text` stands ("::" of a qualified value
// passed over); npos when the label ends before one.
std::size_t label_colon(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ';' || text[i] == '{' || text[i] == '}') break;
    if (text[i] != ':') continue;
    if (i + 1 < text.size() && text[i + 1] == ':') {
      ++i;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

// What follows a case label's value at `end` and the labels right after it, which share its
// statements: `case 1: case 2: #ifdef` leads case 1 to the directive.
std::string_view past_case_labels(std::string_view source, std::size_t end) {
  std::string_view next = after_case_label(source, end);
  while (starts_with_keyword(next, "case") || starts_with_keyword(next, "default")) {
    const std::size_t colon = label_colon(next);
    if (colon == std::string_view::npos) break;
    next = after_case_label(source, static_cast<std::size_t>(next.data() - source.data()) + colon);
  }
  return next;
}

// Whether the keyword `case` ends the text before `offset`, blanks passed over, as it does
// before a case value; the first item of a switch body that is no case group is read as one
// too, its first token taken for the value.
bool case_keyword_before(std::string_view source, std::size_t offset) {
  std::size_t i = std::min(offset, source.size());
  while (i > 0 && std::string_view(" \t\n\r\f\v").contains(source[i - 1])) --i;
  return i >= 4 && source.compare(i - 4, 4, "case") == 0 &&
         (i == 4 || !identifier_char(source[i - 5]));
}

// A clean-up that found a junction without exactly one successor.
Explanation explain_junction(const error::UnexpectedOutgoingEdge& e, std::string_view source) {
  const std::size_t successors = e.neighbors.size();
  if (e.origin) {
    const JunctionOrigin& origin = *e.origin;
    const bool is_default = origin.is_case && origin.text == "default";
    if (successors > 1 && origin.definitions.size() > 1) {
      std::string headline = is_default       ? "multiple default labels in one switch"
                             : origin.is_case ? "duplicate case value " + quoted(origin.text)
                                              : "label " + quoted(origin.text) + " defined twice";
      Explanation explanation = at(source, origin.definitions[1], std::move(headline),
                                   origin.is_case ? "first used here" : "first defined here");
      explanation.note_location =
          locate(source, std::min(origin.definitions[0].offset, source.size()));
      return explanation;
    }
    if (successors == 0 && origin.definitions.empty() && origin.first_goto && !origin.is_case) {
      return at(source, *origin.first_goto, "goto to undefined label " + quoted(origin.text),
                "no charted statement carries the label; statements left out of the chart "
                "(such as throw or try) take their labels with them");
    }
    if (successors == 0 && origin.is_case && origin.written) {
      // A preprocessor block that opens the switch's body stands where its first case would.
      if (origin.text.starts_with('#'))
        return at(source, *origin.written,
                  "the switch's case labels stand in a preprocessor conditional",
                  "a switch's case groups end at the first preprocessor block, so the chart "
                  "cannot take case labels inside #if, #ifdef or #ifndef");
      // A statement before the first case label stands where the first case would.
      if (!is_default && !case_keyword_before(source, origin.written->offset))
        return at(source, *origin.written,
                  "a statement stands before the switch's first case label",
                  "a switch's body is charted from its first case label on, and a statement "
                  "before it is never run; move it before the switch");
      const std::string label = is_default ? "default" : "case " + origin.text;
      const std::string_view next =
          past_case_labels(source, origin.written->offset + origin.written->length);
      // A preprocessor block ends the case groups, and what follows is left out as one piece.
      if (next.starts_with('#'))
        return at(source, *origin.written,
                  "the statements after " + label + " begin with a preprocessor directive",
                  "a switch's case groups end at a preprocessor block, and the chart leaves out "
                  "the rest of the switch; put the statements of the case in braces { }");
      // The label is carried by its group's first statement, and goes where that one goes.
      if (!next.empty() && !next.starts_with('}') && !starts_with_keyword(next, "case") &&
          !starts_with_keyword(next, "default"))
        return at(source, *origin.written,
                  "the statement after " + label + " is one the chart leaves out",
                  "statements such as throw, try or a range-based for are not charted unless "
                  "every statement is, and a case label on one is left out with it");
      // The last case group of a switch, without a statement.
      return at(source, *origin.written, "no statement follows " + label,
                "a case label needs a statement after it, such as break;");
    }
  }
  return nowhere("internal error: junction " + std::to_string(e.node) + " of the flow graph has " +
                     std::to_string(successors) + " successors instead of one",
                 kOurFault);
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace

SourceLocation SourceLocator::at(std::size_t offset) {
  offset = std::min(offset, text_.size());
  // A byte-order mark takes no column, unless the offset lies inside it.
  const bool past_mark = text_.starts_with(kByteOrderMark) && offset >= kByteOrderMark.size();
  // The scan goes on from where the last one stopped: it passes the same bytes in the same way.
  if (offset < reached_.offset || past_mark != past_mark_) {
    past_mark_ = past_mark;
    scanned_ = past_mark ? kByteOrderMark.size() : 0;
    reached_ = {0, 1, 1};
  }
  std::size_t i = scanned_;
  SourceLocation& location = reached_;
  while (i < offset) {
    const char c = text_[i];
    if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') {
      ++i;  // the LF that follows ends the line
    } else if (c == '\n' || c == '\r') {
      ++location.line;
      location.column = 1;
      ++i;
    } else {
      const Utf8Sequence sequence = utf8_sequence_at(text_, i);
      i += sequence.valid ? sequence.length : 1;
      ++location.column;
    }
  }
  scanned_ = i;
  location.offset = offset;
  return location;
}

SourceLocation locate(std::string_view text, std::size_t offset) {
  return SourceLocator(text).at(offset);
}

Explanation explain(const ConversionError& error, std::string_view source) {
  return std::visit(
      Overloaded{
          [&](const error::SourceNotUtf8& e) { return explain_utf8(source, e.error.valid_up_to); },
          [&](const error::NodeTextNotUtf8& e) {
            return explain_utf8(source, e.node_start + e.error.valid_up_to);
          },
          [&](const error::UnexpectedOutgoingEdge& e) { return explain_junction(e, source); },
          [&](const error::UnexpectedBreak& e) {
            return at(source, e.span, "break statement not within a loop or switch",
                      "a break leaves the innermost loop or switch, and this one stands in none");
          },
          [&](const error::UnexpectedContinue& e) {
            return at(source, e.span, "continue statement not within a loop",
                      "a continue goes on with the innermost loop, and this one stands in none "
                      "(a switch is not a loop)");
          },
          [&](const error::UnexpectedDummyAstNode& e) {
            return at(source, e.span, "a statement the chart leaves out stands alone as a body",
                      "statements such as throw, try or a range-based for are not charted; put "
                      "this one in braces { } to chart its branch or loop without it");
          },
          [&](const error::TargetFunctionNotFound& e) {
            return nowhere("no function " + quoted(e.name) + " defined in the source",
                           "the chart is drawn for a function defined with its body");
          },
          [&](const error::NoFunctionAtPosition& e) {
            constexpr std::string_view note =
                "a chart by position takes the offset where a listed definition begins";
            if (e.span.offset > source.size())
              return nowhere("no function definition begins at byte " +
                                 std::to_string(e.span.offset) + ", past the end of the source",
                             note);
            return at(source, e.span, "no function definition begins here", std::string(note));
          },
          [&](const error::GrammarRejected& e) {
            return nowhere("the tree-sitter runtime refused the C++ grammar (language version " +
                               std::to_string(e.version) + ")",
                           "tarnwick was built against a tree-sitter runtime it cannot use");
          },
          [&](const error::ParseFailed&) {
            return nowhere("tree-sitter could not parse the source", kOurFault);
          },
          [&](const error::DeclaratorNotFound&) {
            return nowhere("a function definition without a declarator",
                           "the source may be incomplete; check the head of the function");
          },
          [&](const error::ChildNotFound&) {
            return nowhere("a statement lacks a part the chart needs",
                           "the source may be incomplete; check the statements of the function");
          },
          [&](const error::OutOfMemory&) {
            return nowhere("out of memory",
                           "the source, or how deep it nests, takes more memory than there is");
          },
          [&](const auto&) { return nowhere(error.message(), kOurFault); },
      },
      detail::payload_of(error).kind);
}

}  // namespace tarnwick
