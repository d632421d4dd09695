/*
 * Builds statement trees for tests, each builder moving its texts and children into a new node so
 * that calls nest like the code they stand for. The last two functions instead change a finished
 * statement in place and hand it back, so they can wrap any builder's call.
 */
#include "graph/testing/statements.h"

#include <utility>

namespace tarnwick::testing {

AstRef dummy() {
  return make_node(ast::Dummy{}, {});
}
AstRef block(AstRefs children) {
  return make_node(ast::Compound{std::move(children)}, {});
}
AstRef simple(std::string text) {
  return make_node(ast::Simple{std::move(text)}, {});
}
AstRef ret(std::string text) {
  return make_node(ast::Return{std::move(text)}, {});
}
AstRef brk() {
  return make_node(ast::Break{"break"}, {});
}
AstRef cont() {
  return make_node(ast::Continue{"continue"}, {});
}
AstRef goto_(std::string label) {
  return make_node(ast::Goto{std::move(label)}, {});
}
// A null alternative is stored as it is, for an if without an else.
AstRef if_(std::string condition, AstRef consequence, AstRef alternative) {
  return make_node(ast::If{std::move(condition), std::move(consequence), std::move(alternative)},
                   {});
}
AstRef while_(std::string condition, AstRef body) {
  return make_node(ast::While{std::move(condition), std::move(body)}, {});
}
AstRef do_while(std::string condition, AstRef body) {
  return make_node(ast::DoWhile{std::move(condition), std::move(body)}, {});
}
AstRef for_(std::string initializer, std::string condition, std::string update, AstRef body) {
  return make_node(
      ast::For{std::move(initializer), std::move(condition), std::move(update), std::move(body)},
      {});
}
AstRef switch_(std::string condition, std::vector<std::string> cases, AstRefs statements) {
  std::vector<Label> values;
  // This fills only the switch's own list of values. The statements get no labels from it, so a
  // case "1" also needs its statement wrapped in labeled({"1"}, ...).
  for (std::string& text : cases) values.push_back({std::move(text), 0});
  return make_node(
      ast::Switch{std::move(condition), std::move(values), block(std::move(statements))}, {});
}

AstRef labeled(std::vector<std::string> labels, AstRef statement) {
  Labels placed;
  for (std::string& text : labels) placed.push_back({std::move(text), 0});
  // The labels are set as a whole, so name them all in one call. The statement must not be null.
  replace_labels(*statement, std::move(placed));
  return statement;
}
AstRef at(std::size_t start, std::size_t end, AstRef statement) {
  // The range covers this statement only; its children keep theirs.
  statement->range = {start, end};
  return statement;
}

}  // namespace tarnwick::testing
