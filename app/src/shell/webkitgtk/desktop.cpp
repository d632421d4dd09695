/*
 * Carries out the application's desktop requests on a GTK window and its web view: dialogs, title,
 * timers, background work and messages to the page. Many answers arrive later, when the window may
 * be gone, so callbacks pass through guarded, which drops them once alive_ has been released.
 * Calls into the page go through call_page and end in page_call_done, which hands back a text or,
 * when none is wanted, prints a failure. Destroying the window clears the shared pointers, and the
 * methods that need them then return without answering.
 */
#include "desktop.h"

#include <utility>

#include "background.h"
#include "file_dialogs.h"
#include "gobject_ptr.h"
#include "unsaved_question.h"

namespace tarnwick::shell::webkitgtk {
namespace {

using Alive = std::weak_ptr<GtkDesktop*>;

// Allocated by call_page for one call and freed by page_call_done.
struct PageCall {
  Desktop::Text text;  // null when the call's value is not wanted
};

void page_call_done(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes ownership back from the C callback, so every return below frees the call.
  std::unique_ptr<PageCall> call(static_cast<PageCall*>(data));
  GError* error = nullptr;
  GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  if (!call->text) {
    if (error) {
      g_printerr("tarnwick-gui: the page did not take an event: %s\n", error->message);
      g_error_free(error);
    }
    return;
  }
  if (error) {
    std::string reason = std::string("the page did not give its text (") + error->message + ")";
    g_error_free(error);
    return call->text(std::unexpected(std::move(reason)));
  }
  if (!jsc_value_is_string(value.get()))
    return call->text(std::unexpected("the page did not give its text"));
  // Bytes with a length keep a text whole even if it contains a null character.
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value.get());
  gsize size = 0;
  const auto* data_bytes = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // The data pointer can be null when the text is empty, and a string must not be built from null.
  call->text(std::string(data_bytes ? data_bytes : "", size));
}

// Runs `body` in the page with the string arguments `arguments` (name, value pairs).
void call_page(WebKitWebView* view, const char* body,
               std::initializer_list<std::pair<const char*, std::string_view>> arguments,
               Desktop::Text text) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  for (const auto& [name, value] : arguments) {
    // GVariant wants a null-terminated string, which a view does not promise; it makes its own
    // copy, so this one may end with the loop's turn.
    const std::string copy(value);
    g_variant_builder_add(&builder, "{sv}", name, g_variant_new_string(copy.c_str()));
  }
  // WebKit runs `body` as the body of an async function, which is why it may use `return` and sees
  // each argument as a variable of that name.
  webkit_web_view_call_async_javascript_function(view, body, -1, g_variant_builder_end(&builder),
                                                 nullptr, nullptr, nullptr, page_call_done,
                                                 new PageCall{std::move(text)});
}

}  // namespace

GtkDesktop::GtkDesktop(GtkWindow* window, WebKitWebView* view)
    : window_(window), view_(view), alive_(std::make_shared<GtkDesktop*>(this)) {
  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), this);
}

GtkDesktop::~GtkDesktop() {
  // The signal carries a plain pointer to this object, so a window that outlives it must not keep
  // the handler. When the window went first, window_ is null and there is nothing to disconnect.
  if (window_) g_signal_handlers_disconnect_by_data(window_, this);
}

void GtkDesktop::on_window_destroyed(GtkWidget*, gpointer self) {
  auto& desktop = *static_cast<GtkDesktop*>(self);
  desktop.window_ = nullptr;
  desktop.view_ = nullptr;
  // Expires the weak pointers inside callbacks already handed out, although this object itself may
  // live on.
  desktop.alive_.reset();
}

// Wraps `answer` so that it runs only while both the window and this object exist. The wrapper
// holds a weak pointer, because a strong one would keep alive_ from expiring. With `refocus`, used
// after dialogs, the window and the page get the focus back before the answer runs.
template <class... Args>
std::function<void(Args...)> GtkDesktop::guarded(std::function<void(Args...)> answer,
                                                 bool refocus) {
  return [alive = Alive(alive_), answer = std::move(answer), refocus](Args... args) {
    const auto self = alive.lock();
    if (!self) return;
    if (refocus) {
      gtk_window_present((*self)->window_);
      gtk_widget_grab_focus(GTK_WIDGET((*self)->view_));
    }
    answer(std::forward<Args>(args)...);
  };
}

void GtkDesktop::choose_file_to_open(const std::string& title,
                                     const std::vector<FileFilter>& filters, Chosen chosen) {
  // Without a window `chosen` is never called, not even to report a cancelled choice.
  if (!window_) return;
  choose_file(window_, GTK_FILE_CHOOSER_ACTION_OPEN, title, filters, std::nullopt, std::nullopt,
              guarded(std::move(chosen), true));
}

void GtkDesktop::choose_file_to_save(const std::string& title,
                                     const std::vector<FileFilter>& filters,
                                     const std::optional<std::string>& folder,
                                     const std::optional<std::string>& name, Chosen chosen) {
  if (!window_) return;
  choose_file(window_, GTK_FILE_CHOOSER_ACTION_SAVE, title, filters, folder, name,
              guarded(std::move(chosen), true));
}

void GtkDesktop::ask_unsaved(const std::string& question,
                             std::function<void(UnsavedChoice)> answered) {
  if (!window_) return;
  // The qualified name is needed, since the member function of the same name hides the free one.
  webkitgtk::ask_unsaved(window_, question, guarded(std::move(answered), true));
}

void GtkDesktop::set_title(const std::string& title) {
  if (window_) gtk_window_set_title(window_, title.c_str());
}

void GtkDesktop::in_background(std::function<void()> work, std::function<void()> then) {
  // Only `then` is guarded: work that has started runs to its end even if the window closes
  // meanwhile.
  run_in_background(std::move(work), guarded(std::move(then), false));
}

void GtkDesktop::page_text(Text text) {
  if (!view_) return;
  call_page(view_, "return window.tarnwickShell.answer('document-text')", {},
            guarded(std::move(text), false));
}

void GtkDesktop::after(std::chrono::milliseconds delay, std::function<void()> then) {
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Makes the timer fire once; removing the source also calls the function below that
        // deletes the callback.
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(guarded(std::move(then), false)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void GtkDesktop::send_to_page(std::string_view name, std::string detail_json) {
  if (!view_) return;
  // Name and detail travel as arguments rather than inside the script, so quotes in them need no
  // escaping. With a null callback, a failure such as malformed JSON is only printed.
  call_page(view_, "window.tarnwickShell.receive(name, JSON.parse(detail))",
            {{"name", name}, {"detail", detail_json}}, nullptr);
}

void GtkDesktop::close_window() {
  // Destroying the window runs on_window_destroyed, which clears window_, so a second call does
  // nothing.
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

}  // namespace tarnwick::shell::webkitgtk
