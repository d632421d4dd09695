// The GTK 3 / WebKitGTK backend of the shell: Builder::run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "asset_scheme.h"
#include "context_menu.h"
#include "document_service.h"
#include "export_services.h"
#include "gobject_ptr.h"
#include "page_guard.h"
#include "page_services.h"
#include "shell/restart_budget.h"
#include "shell/shell.h"
#include "touchpad_pinch.h"

namespace tarnwick::shell {
namespace {

using webkitgtk::GObjectPtr;

std::string no_display() {
  // An empty DISPLAY is reported like one that is not set.
  const char* display = g_getenv("DISPLAY");
  return display && *display ? std::string("cannot open display ") + display
                             : "cannot open a display: DISPLAY is not set";
}

GObjectPtr<GdkPixbuf> pixbuf_of(const Icon& icon) {
  // GdkPixbuf gets no length for the data, so the size must match exactly: a 32 by 32 icon needs
  // 32 * 32 * 4 = 4096 bytes. Any other size gives null, and the window gets no icon from here.
  if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return nullptr;
  // The pixbuf points into `icon.rgba` without copying it, so those bytes must stay in place while
  // anything holds the pixbuf.
  return GObjectPtr<GdkPixbuf>(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE,
                                                        8, icon.width, icon.height, icon.width * 4,
                                                        nullptr, nullptr));
}

// The top-level window. Closing it ends the run; a window still open when the run ends for
// another reason is destroyed with everything in it.
class Window {
 public:
  explicit Window(GtkWidget* widget) : widget_(widget) {
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), this);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() {
    // Null when the user has already closed the window: `on_destroy` cleared it, and there is
    // nothing left to destroy.
    if (!widget_) return;
    // Disconnected first, so that destroying the widget here does not run `on_destroy` and ask an
    // already ended main loop to quit.
    g_signal_handlers_disconnect_by_data(widget_, this);
    gtk_widget_destroy(widget_);
  }
  GtkWidget* widget() const { return widget_; }

 private:
  static void on_destroy(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->widget_ = nullptr;
    gtk_main_quit();
  }
  GtkWidget* widget_;
};

// Builds the window without showing it; `run` presents it once the web view is inside and the
// settings want it visible.
GtkWidget* new_window(const WindowSettings& settings, const Icon& icon) {
  GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_widget_set_name(widget, settings.label.c_str());
  gtk_window_set_role(window, settings.label.c_str());
  gtk_window_set_title(window, settings.title.c_str());
  // The settings hold fractional sizes and GTK takes whole ones: 799.5 becomes 800.
  gtk_window_set_default_size(window, static_cast<int>(std::lround(settings.width)),
                              static_cast<int>(std::lround(settings.height)));
  if (settings.min_width > 0 || settings.min_height > 0)
    gtk_widget_set_size_request(widget, static_cast<int>(std::lround(settings.min_width)),
                                static_cast<int>(std::lround(settings.min_height)));
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_decorated(window, settings.decorated);
  gtk_window_set_keep_above(window, settings.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
  gtk_window_set_focus_on_map(window, settings.focused);
  gtk_window_set_accept_focus(window, TRUE);
  // The visual has to be chosen before the window is realized. A screen without an RGBA visual
  // leaves the window with its normal one.
  if (settings.transparent)
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
      gtk_widget_set_visual(widget, rgba);
  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullscreen) gtk_window_fullscreen(window);
  if (auto pixbuf = pixbuf_of(icon)) {
    gtk_window_set_default_icon(pixbuf.get());
    gtk_window_set_icon(window, pixbuf.get());
  }
  return widget;
}

// Test builds let a WebDriver session drive the web view; the installed program never does.
#ifdef TARNWICK_SHELL_AUTOMATION
constexpr gboolean kAutomation = TRUE;
#else
constexpr gboolean kAutomation = FALSE;
#endif

GtkWidget* new_web_view(WebKitWebContext* context, WebKitUserContentManager* manager) {
  // These properties can be set only while the object is constructed, hence g_object_new. The new
  // widget's reference is floating until the window's container takes it.
  return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                 "user-content-manager", manager, "is-controlled-by-automation",
                                 kAutomation, nullptr));
}

// Brings a lost page back: loads the entry again, whose page then asks for the text it had.
// A page lost more than a few times in a minute ends the run instead.
struct PageRecovery {
  webkitgtk::PageGuard* guard;
  std::string entry;
  std::function<void()> restarted;
  RestartBudget budget;
  // Set only when the budget is used up; `run` returns it as its error after the main loop has
  // ended.
  std::optional<std::string> failure;

  static void on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                            gpointer self) {
    auto& recovery = *static_cast<PageRecovery*>(self);
    const char* what = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                           ? "the web view's process ran out of memory"
                           : "the web view's process ended unexpectedly";
    // With no restart left the page stays lost: the reason is kept and the main loop ends.
    if (!recovery.budget.take(RestartBudget::Clock::now())) {
      recovery.failure = what;
      gtk_main_quit();
      return;
    }
    std::fprintf(stderr, "tarnwick-gui: %s; loading the page again\n", what);
    recovery.restarted();
    // Needed before the load: the guard still counts the entry as loaded and would refuse this
    // navigation like any other.
    recovery.guard->allow_reload();
    webkit_web_view_load_uri(view, recovery.entry.c_str());
  }
};

// A WebDriver session drives the one web view and sees the application's name and version.
struct Automation {
  // Null until `run` has made the web view; read only when a session asks for a view.
  WebKitWebView* view;
  const Identity* identity;

  // Hands out the existing view each time rather than making a new one.
  static WebKitWebView* view_for(WebKitAutomationSession*, gpointer self) {
    return static_cast<Automation*>(self)->view;
  }
  static void on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    const Identity& identity = *static_cast<Automation*>(self)->identity;
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, identity.name.c_str());
    unsigned long long major = 0, minor = 0, micro = 0;
    // Parts that are not there stay 0: "1.4" is reported as 1.4.0, and in "1.4.2-rc" the text
    // after the 2 is ignored.
    std::sscanf(identity.version.c_str(), "%llu.%llu.%llu", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(view_for), self);
  }
};

}  // namespace

// Uses up the builder, since the handler and callbacks are moved out of it, and blocks until the
// window closes or page recovery gives up. The locals are destroyed in reverse order, so the
// services that hold pointers to the window go before `window` does; keep that in mind when adding
// or moving one.
std::expected<void, std::string> Builder::run(const Context& context) && {
  // Set before GTK starts, because GDK derives the window class from the program name while it
  // initializes.
  g_set_prgname(context.identity.name.c_str());
  g_set_application_name(context.identity.name.c_str());
  // Unlike gtk_init, this returns on failure instead of ending the process, so the caller gets the
  // reason.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(no_display());

  Automation automation{nullptr, &context.identity};
  // Ephemeral: the web view keeps no cache, cookies or storage between runs.
  GObjectPtr<WebKitWebContext> web_context(webkit_web_context_new_ephemeral());
  webkitgtk::register_asset_scheme(web_context.get(), context.assets);
  GObjectPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());

  Window window(new_window(context.window, context.icon));
  GtkWidget* view = new_web_view(web_context.get(), manager.get());
  // `view` is not in the window yet; the services only store the pointer, for giving the focus
  // back later.
  webkitgtk::PageServices services(manager.get(), std::move(handler_), GTK_WINDOW(window.widget()),
                                   view);
  webkitgtk::ExportServices exports(manager.get(), services.file_writer());
  // The container takes the view's floating reference and from here on keeps it alive.
  gtk_container_add(GTK_CONTAINER(window.widget()), view);
  webkitgtk::DocumentService documents(manager.get(), GTK_WINDOW(window.widget()),
                                       WEBKIT_WEB_VIEW(view), documents_);
  // The lambda refers to `documents`, which is destroyed before `services`, so it may be called
  // only while the main loop runs, as a saveDialog call does.
  services.opened_file_from([&documents] { return documents.opened_file(); });
  // The guard compares URIs as exact text, so the guard, the first load and every recovery load
  // share this one string.
  const std::string entry = std::string(webkitgtk::kPageOrigin) + context.window.entry;
  webkitgtk::PageGuard guard(WEBKIT_WEB_VIEW(view), entry);
  webkitgtk::prune_context_menus(WEBKIT_WEB_VIEW(view));
  webkitgtk::forward_touchpad_pinches(WEBKIT_WEB_VIEW(view));
  automation.view = WEBKIT_WEB_VIEW(view);
  if (kAutomation) {
    webkit_web_context_set_automation_allowed(web_context.get(), TRUE);
    g_signal_connect(web_context.get(), "automation-started", G_CALLBACK(Automation::on_started),
                     &automation);
  }

  // Allows three restarts within a minute. It is connected before the first load, so the loss of
  // that page is handled as well.
  PageRecovery recovery{&guard, entry, std::move(page_restarted_),
                        RestartBudget(3, std::chrono::minutes(1)), std::nullopt};
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(PageRecovery::on_terminated),
                   &recovery);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), entry.c_str());
  gtk_widget_show(view);
  if (context.window.visible) gtk_window_present(GTK_WINDOW(window.widget()));
  gtk_main();
  // `guard` holds its own reference to the view, so the pointer is still valid here even if
  // closing the window destroyed the widget.
  g_signal_handlers_disconnect_by_data(view, &recovery);
  // Closing the window leaves `failure` empty, so that run counts as a success.
  if (recovery.failure) return std::unexpected(*recovery.failure);
  return {};
}

}  // namespace tarnwick::shell
