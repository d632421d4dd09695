/*
 * Turns the page's script messages into calls with plain strings, and results back into replies.
 * receive_calls binds each name to a handler, which reads the message through string_member and
 * json_member. It then answers with one of the reply functions, or keeps a PendingReply when the
 * result comes later. A reply value has to be made in a JavaScript context, so PendingReply holds
 * the context together with the reply.
 */
#include "js_value.h"

#include "gobject_ptr.h"

namespace tarnwick::shell::webkitgtk {
namespace {

// Null means that `object` is not an object; an absent property comes back as an undefined value
// instead, so callers check for both.
GObjectPtr<JSCValue> member(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return nullptr;
  return GObjectPtr<JSCValue>(jsc_value_object_get_property(object, name));
}

}  // namespace

std::optional<std::string> string_member(JSCValue* object, const char* name) {
  auto value = member(object, name);
  if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value.get());
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // The size is passed on so that a NUL inside the text does not cut it short. Empty bytes may
  // have a null data pointer, which std::string must not be given.
  return std::string(data ? data : "", size);
}

std::string json_member(JSCValue* object, const char* name) {
  auto value = member(object, name);
  if (!value || jsc_value_is_undefined(value.get())) return "null";
  g_autofree char* json = jsc_value_to_json(value.get(), 0);
  return json ? json : "null";
}

void reply_string(WebKitScriptMessageReply* reply, JSCContext* context, std::string_view text) {
  g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
  GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(context, bytes));
  webkit_script_message_reply_return_value(reply, value.get());
}

void reply_null(WebKitScriptMessageReply* reply, JSCContext* context) {
  GObjectPtr<JSCValue> value(jsc_value_new_null(context));
  webkit_script_message_reply_return_value(reply, value.get());
}

void reply_error(WebKitScriptMessageReply* reply, const std::string& text) {
  webkit_script_message_reply_return_error_message(reply, text.c_str());
}

void receive_calls(WebKitUserContentManager* manager, std::initializer_list<PageCall> calls,
                   gpointer self) {
  for (const auto& [name, handler] : calls) {
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name, nullptr);
    // The detail after "::" limits the handler to its own name: "copyText" gives
    // "script-message-with-reply-received::copyText".
    const std::string signal = std::string("script-message-with-reply-received::") + name;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(handler), self);
  }
}

// The signal only lends its arguments for the length of the call, so this takes its own
// references. The shared pointers release them when the last copy goes, which lets the callbacks
// that capture this be copied.
PendingReply::PendingReply(WebKitScriptMessageReply* reply, JSCValue* message)
    : reply_(webkit_script_message_reply_ref(reply), webkit_script_message_reply_unref),
      context_(add_ref(jsc_value_get_context(message))) {}

void PendingReply::answer_text(const std::expected<std::string, std::string>& answer) const {
  if (answer)
    reply_string(reply_.get(), context_.get(), *answer);
  else
    reply_error(reply_.get(), answer.error());
}

void PendingReply::answer_done(const std::expected<void, std::string>& outcome) const {
  if (outcome)
    reply_null(reply_.get(), context_.get());
  else
    reply_error(reply_.get(), outcome.error());
}

}  // namespace tarnwick::shell::webkitgtk
