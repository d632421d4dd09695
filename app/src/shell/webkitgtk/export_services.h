// The page's services for taking a chart out of the window: "writePicture" (the chart's SVG
// drawn as PNG or PDF, written to the path just chosen in the save dialog) and "copyPicture",
// "copyText" (to the clipboard). Each call's promise settles exactly once.
#pragma once

#include <webkit2/webkit2.h>

#include "gobject_ptr.h"
#include "js_value.h"
#include "shell/file_writer.h"

namespace tarnwick::shell::webkitgtk {

class ExportServices {
 public:
  // Writes through `writer`, which must outlive this: only to the path it allows.
  ExportServices(WebKitUserContentManager* manager, FileWriter& writer);
  ExportServices(const ExportServices&) = delete;
  ExportServices& operator=(const ExportServices&) = delete;
  ~ExportServices();

 private:
  static CallHandler on_write_picture, on_copy_picture, on_copy_text;

  GObjectPtr<WebKitUserContentManager> manager_;
  FileWriter& writer_;
};

}  // namespace tarnwick::shell::webkitgtk
