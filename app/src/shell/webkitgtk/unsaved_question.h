// The native question before unsaved edits would be lost: Save, Discard or Cancel.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

// The title of the question's window.
inline constexpr const char* kUnsavedQuestionTitle = "Save changes?";

// Asks `question` in a message dialog modal to `parent`; Save is the default answer, and
// closing the dialog (Escape) cancels. `answered` gets the answer once.
void ask_unsaved(GtkWindow* parent, const std::string& question,
                 std::function<void(UnsavedChoice)> answered);

}  // namespace tarnwick::shell::webkitgtk
