// Serving the page's assets to the web view under the app's own URI scheme.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/shell.h"

namespace tarnwick::shell::webkitgtk {

// The page origin; a page path "index.html" is at kPageOrigin + "index.html".
inline constexpr const char* kPageOrigin = "tarnwick://app/";

// Registers the scheme with `context`, as secure and CORS-enabled, answering every
// request with the asset `assets` finds for the request's path ("/" finds "/index.html") or a
// not-found error. `assets` must outlive `context`.
void register_asset_scheme(WebKitWebContext* context, const AssetLookup& assets);

}  // namespace tarnwick::shell::webkitgtk
