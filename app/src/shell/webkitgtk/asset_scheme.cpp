/*
 * Answers the web view's requests under the app's own scheme from an asset lookup.
 * register_asset_scheme ties serve to a WebKit context; for each request serve takes the path from
 * asset_path, asks the lookup for it, and ends in either answer or fail, so that a request is
 * finished exactly once. The lookup travels as a plain pointer in the callback's data.
 */
#include "asset_scheme.h"

#include <libsoup/soup.h>

#include <optional>

#include "gobject_ptr.h"

namespace tarnwick::shell::webkitgtk {
namespace {

// Together with kHost this spells the origin in kPageOrigin, so the three have to change together.
constexpr const char* kScheme = "tarnwick";
constexpr const char* kHost = "app";

// The asset path a request asks for, or nothing when it is not on the page origin.
std::optional<std::string> asset_path(const char* uri) {
  g_autoptr(GUri) parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed || g_strcmp0(g_uri_get_host(parsed), kHost) != 0) return std::nullopt;
  std::string path = g_uri_get_path(parsed);
  return path.empty() || path == "/" ? "/index.html" : path;
}

void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
  g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, code, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
}

void answer(WebKitURISchemeRequest* request, Asset asset) {
  // Read before the move below takes the bytes out of `asset`.
  const gint64 size = static_cast<gint64>(asset.bytes.size());
  // The stream may be read after this function returns, so the bytes move to a heap string that
  // the GBytes deletes with its last reference. Nothing is copied but the string's own small
  // state.
  auto* owned = new std::string(std::move(asset.bytes));
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      owned);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), asset.content_type.c_str());
  // Streaming WebAssembly compilation reads the HTTP header, not only the content type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset.content_type.c_str());
  // The response takes ownership of the headers, so they are not released here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = *static_cast<const AssetLookup*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const auto path = asset_path(uri);
  if (!path) return fail(request, G_IO_ERROR_NOT_FOUND, std::string("not found: ") + uri);
  auto asset = assets(*path);
  if (!asset) return fail(request, G_IO_ERROR_NOT_FOUND, asset.error());
  answer(request, std::move(*asset));
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetLookup& assets) {
  // The cast only fits the pointer into the callback's untyped data; serve reads it as const
  // again.
  webkit_web_context_register_uri_scheme(context, kScheme, serve, const_cast<AssetLookup*>(&assets),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  // Not also registered as local: WebKit would then refuse the page's fetch of its own files.
}

}  // namespace tarnwick::shell::webkitgtk
