// The native open and save dialogs for the application's files.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

// Shows a dialog modal to `parent` (GTK_FILE_CHOOSER_ACTION_OPEN or _SAVE) with `filters`;
// a save dialog starts in `folder` with `name` when given and asks before replacing a file.
// `chosen` gets the chosen path, or nothing when the user cancelled or the path is not UTF-8
// text (the page and the document hold paths as text).
void choose_file(GtkWindow* parent, GtkFileChooserAction action, const std::string& title,
                 const std::vector<FileFilter>& filters, const std::optional<std::string>& folder,
                 const std::optional<std::string>& name, Desktop::Chosen chosen);

}  // namespace tarnwick::shell::webkitgtk
