// Reading the objects the page posts, and answering its calls.
#pragma once

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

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

}  // namespace tarnwick::shell::webkitgtk
