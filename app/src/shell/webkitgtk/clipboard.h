// The desktop's clipboard (CLIPBOARD, what Ctrl+V pastes), owned by this program until another
// one takes it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tarnwick::shell::webkitgtk {

// Puts `text` (UTF-8) on the clipboard.
void copy_text(std::string_view text);

// Puts the picture of the PNG bytes `png` on the clipboard, offered as image/png and the other
// image types GTK writes. Fails with a reason when the bytes are no picture.
std::expected<void, std::string> copy_png(std::string_view png);

}  // namespace tarnwick::shell::webkitgtk
