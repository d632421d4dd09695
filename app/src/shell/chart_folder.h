// Where the dialogs that save a chart open: the folder of the chart saved last in this run,
// else the folder of the file open in the window, else wherever the dialog opens by itself.
#pragma once

#include <optional>
#include <string>

namespace tarnwick::shell {

class ChartFolder {
 public:
  // Records the path a chart was just saved to (or is about to be).
  void chosen(const std::string& path);

  // The folder to open in, given the file open in the window (if any); nothing to let the
  // dialog choose.
  std::optional<std::string> suggest(const std::optional<std::string>& opened_file) const;

 private:
  std::optional<std::string> last_;
};

}  // namespace tarnwick::shell
