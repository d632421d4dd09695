/*
 * Prints a statement tree by first reducing each node's kind to a head text and a list of child
 * pointers, so that one recursive function can lay out all kinds alike. That function adds the
 * range and labels to the head, ends the line, then goes down into the children in list order. All
 * output is appended to a single string handed down the recursion. The child pointers are
 * borrowed, so the tree must stay unchanged while it is printed.
 */
#include "parser/testing/ast_printer.h"

#include <cstdio>
#include <string_view>
#include <type_traits>
#include <vector>

#include "deep_stack.h"

namespace tarnwick::testing {
namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up don't compare as negative where char is signed: they
  // would pass for control bytes below 0x20, and UTF-8 text would come out escaped.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      // Backslash, x, two hex digits and the terminating NUL: byte 0x1b becomes \x1b.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted(texts[i]);
  }
  return out + "]";
}

// The kind's name and texts, and its children in order.
struct Parts {
  std::string head;
  // Not owned; a null entry stands for a missing link.
  std::vector<const AstNode*> children;
};

Parts parts_of(const AstKind& kind) {
  return std::visit(
      [](const auto& k) -> Parts {
        using K = std::decay_t<decltype(k)>;
        // Keeps a null pointer as an entry, so a missing body still shows up in the output.
        auto body = [](const AstRef& node) { return std::vector<const AstNode*>{node.get()}; };
        if constexpr (std::is_same_v<K, ast::Dummy>) {
          return {"Dummy", {}};
        } else if constexpr (std::is_same_v<K, ast::Compound>) {
          Parts parts{"Compound", {}};
          for (const AstRef& child : k.children) parts.children.push_back(child.get());
          return parts;
        } else if constexpr (std::is_same_v<K, ast::Simple>) {
          return {"Simple " + quoted(k.text), {}};
        } else if constexpr (std::is_same_v<K, ast::Continue>) {
          return {"Continue " + quoted(k.text), {}};
        } else if constexpr (std::is_same_v<K, ast::Break>) {
          return {"Break " + quoted(k.text), {}};
        } else if constexpr (std::is_same_v<K, ast::Return>) {
          return {"Return " + quoted(k.text), {}};
        } else if constexpr (std::is_same_v<K, ast::If>) {
          Parts parts{"If " + quoted(k.condition), body(k.consequence)};
          // Having no alternative is normal for an If, so it adds no entry, while a null
          // consequence prints as "null".
          if (k.alternative) parts.children.push_back(k.alternative.get());
          return parts;
        } else if constexpr (std::is_same_v<K, ast::While>) {
          return {"While " + quoted(k.condition), body(k.body)};
        } else if constexpr (std::is_same_v<K, ast::DoWhile>) {
          return {"DoWhile " + quoted(k.condition), body(k.body)};
        } else if constexpr (std::is_same_v<K, ast::For>) {
          return {"For " + quoted(k.initializer()) + " " + quoted(k.condition()) + " " +
                      quoted(k.update()),
                  body(k.body)};
        } else if constexpr (std::is_same_v<K, ast::Switch>) {
          std::vector<std::string> texts;
          for (const Label& value : k.cases) texts.push_back(value.text);
          return {"Switch " + quoted(k.condition) + " cases " + quoted_list(texts), body(k.body)};
        } else if constexpr (std::is_same_v<K, ast::Goto>) {
          return {"Goto " + quoted(k.label), {}};
        } else if constexpr (std::is_same_v<K, ast::RangeFor>) {
          return {"RangeFor " + quoted(k.head), body(k.body)};
        } else {
          // A kind added to the variant without a branch above stops the build here.
          static_assert(std::is_same_v<K, ast::Try>);
          // Each handler's clause text stands in the list; the bodies follow the try block.
          std::vector<std::string> clauses;
          // The head stays empty until the loop has gathered the clauses.
          Parts parts{"", body(k.body)};
          for (const ast::Handler& handler : k.handlers) {
            clauses.push_back(handler.clause);
            parts.children.push_back(handler.body.get());
          }
          parts.head = "Try handlers " + quoted_list(clauses);
          return parts;
        }
      },
      kind);
}

void print(const AstNode& node, bool with_ranges, std::size_t depth, std::string& out) {
  Parts parts = parts_of(node.kind);
  out.append(2 * depth, ' ');
  out += parts.head;
  if (with_ranges) {
    out += " @" + std::to_string(node.range.start) + ".." + std::to_string(node.range.end);
  }
  // A list that is present but empty prints as " labels []", an absent one as nothing.
  if (node.labels) {
    out += " labels [";
    for (const Label& label : *node.labels) {
      // The first label is told by its address, so a later label with the same text still gets its
      // comma.
      if (&label != &node.labels->front()) out += ", ";
      out += quoted(label.text);
      if (with_ranges) out += "@" + std::to_string(label.offset);
    }
    out += "]";
  }
  out += '\n';
  for (const AstNode* child : parts.children) {
    // Tested before the recursion, which takes a reference; the indent is the one a real child
    // would get.
    if (!child) {
      out.append(2 * depth + 2, ' ');
      out += "null\n";
      continue;
    }
    // Each level of nesting is one more call of print, so every step down goes through
    // with_stack_room.
    with_stack_room([&] { print(*child, with_ranges, depth + 1, out); });
  }
}

}  // namespace

std::string print_ast(const AstNode& root, bool with_ranges) {
  std::string out;
  print(root, with_ranges, 0, out);
  return out;
}

// The first * unwraps the expected, the second the node reference, so a successful result must
// hold a node.
std::string print_result(const std::expected<AstRef, ConversionError>& result, bool with_ranges) {
  if (!result) return "error: " + result.error().message();
  return print_ast(**result, with_ranges);
}

}  // namespace tarnwick::testing
