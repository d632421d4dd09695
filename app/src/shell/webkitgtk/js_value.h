// Receiving the page's calls, reading the objects they post, and answering them.
#pragma once

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::shell::webkitgtk {

// The string member `name` of `object` (all its UTF-8 bytes, NULs included), or nothing when
// `object` is not an object or the member is not a string.
std::optional<std::string> string_member(JSCValue* object, const char* name);

// The JSON text of member `name` of `object`; "null" when it is absent or has no JSON form.
std::string json_member(JSCValue* object, const char* name);

// Answers a page call with a string, with null, or with a failure text.
void reply_string(WebKitScriptMessageReply* reply, JSCContext* context, std::string_view text);
void reply_null(WebKitScriptMessageReply* reply, JSCContext* context);
void reply_error(WebKitScriptMessageReply* reply, const std::string& text);

// Handles one page call: answers `reply`, now or later, and returns TRUE.
using CallHandler = gboolean(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
struct PageCall {
  const char* name;  // the page posts to window.webkit.messageHandlers[name]
  CallHandler* handler;
};

// Registers each of `calls` on `manager` and connects its handler with `self`; the caller
// disconnects them (g_signal_handlers_disconnect_by_data) before `self` goes.
void receive_calls(WebKitUserContentManager* manager, std::initializer_list<PageCall> calls,
                   gpointer self);

// A page call's answer, kept past its handler until the work it waits for is done; copies share
// the one answer, which is given once.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCValue* message);

  // Answers with the text, or with the failure text.
  void answer_text(const std::expected<std::string, std::string>& answer) const;
  // Answers with null, or with the failure text.
  void answer_done(const std::expected<void, std::string>& outcome) const;

 private:
  std::shared_ptr<WebKitScriptMessageReply> reply_;
  std::shared_ptr<JSCContext> context_;
};

}  // namespace tarnwick::shell::webkitgtk
