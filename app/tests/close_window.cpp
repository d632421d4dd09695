// Test helper: asks an X11 window to close the way a window manager does, by sending it
// WM_DELETE_WINDOW (xdotool's windowclose destroys the window instead).
// Usage: close_window WINDOW_ID
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "close_window: cannot open the display\n");
    return 1;
  }
  // Base 0 takes the id in decimal or, with a leading 0x, in hexadecimal.
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);

  Atom* supported = nullptr;
  int count = 0;
  bool accepts = false;
  // On failure there is no list to free, and `accepts` stays false, so the window is reported as
  // not taking the message.
  if (XGetWMProtocols(display, window, &supported, &count)) {
    for (int i = 0; i < count; ++i) accepts = accepts || supported[i] == delete_window;
    XFree(supported);
  }
  if (!accepts) {
    std::fprintf(stderr, "close_window: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  // Format 32 means the data is read from the `l` array of longs, even where a long has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(delete_window);
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent only queues the request; this sends it and waits until the server has processed it.
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
