#include "shell/gtk_shell.h"

// Last: Xlib's headers define Status, a name of the shell's own.
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace zumeli::shell {

void bring_forward(GtkWindow* window, const std::string& activation_token) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  // As GTK does for the launch that started the process: the display's startup id is what the
  // present below hands the desktop (xdg-activation on Wayland, the launch time on X11).
  if (!activation_token.empty()) {
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
      gdk_wayland_display_set_startup_notification_id(display, activation_token.c_str());
    }
#endif
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_startup_notification_id(display, activation_token.c_str());
#endif
  }
  gtk_window_present(window);
  // The other launch is over: its busy cursor or spinner can stop.
  if (!activation_token.empty()) gdk_display_notify_startup_complete(display, nullptr);
}

}  // namespace zumeli::shell
