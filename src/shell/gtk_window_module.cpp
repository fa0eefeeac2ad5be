/*
 * Two plug-ins, "window" and "webview", answer the page's questions about the shell's single GTK
 * window and its web view, and carry out a few toggles on them. Each request is answered by
 * reading GTK and GDK state at that moment, so nothing is cached between calls. The one exception
 * is the webview plug-in's record of whether it last opened the inspector. Sizes and positions are
 * multiplied by a scale factor so the page receives physical pixels. The factory functions at the
 * end are the only way to get these plug-ins outside this file.
 */
#include <algorithm>

#include "shell/gtk_shell.h"
#include "shell/plugin_arguments.h"

namespace zumeli::shell {
namespace {

using nlohmann::json;

// Facts are answered in physical pixels, as the page's devicePixelRatio expects.
json size_json(int width, int height, int scale) { return {{"width", width * scale}, {"height", height * scale}}; }
// Example: a logical x of 100 at scale 2 is reported as 200.
json position_json(int x, int y, int scale) { return {{"x", x * scale}, {"y", y * scale}}; }

// A null monitor gives JSON null. Otherwise geometry and work area are scaled by the monitor's own
// factor, not the window's. A monitor without a model name reports its "name" as null.
json monitor_json(GdkMonitor* monitor) {
  if (monitor == nullptr) return nullptr;
  GdkRectangle geometry{};
  GdkRectangle work_area{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work_area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model != nullptr ? json(model) : json(nullptr)},
          {"size", size_json(geometry.width, geometry.height, scale)},
          {"position", position_json(geometry.x, geometry.y, scale)},
          {"workArea",
           {{"position", position_json(work_area.x, work_area.y, scale)},
            {"size", size_json(work_area.width, work_area.height, scale)}}},
          {"scaleFactor", scale}};
}

// The page's number as a pixel coordinate; far-off values are clamped, since
// converting a double outside int's range is undefined.
bool number_member(const json& arguments, const char* key, int& value) {
  // A false result leaves `value` untouched, and the caller turns it into a failure answer.
  if (!arguments.is_object() || !arguments.contains(key) || !arguments[key].is_number()) return false;
  // The bound is 1073741824; a page value of 1e12 becomes that bound, and -1e12 becomes its
  // negative.
  constexpr double kLimit = 1 << 30;
  // The cast truncates toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
  value = static_cast<int>(std::clamp(arguments[key].get<double>(), -kLimit, kLimit));
  return true;
}

class WindowModule final : public Plugin {
 public:
  explicit WindowModule(const GtkShell& shell) : shell_(shell) {}
  std::string_view name() const override { return "window"; }
  // The request is answered exactly once, with whatever `answer` produced, whether it is a value
  // or a failure.
  void handle(std::string_view command, Request request) override { request.respond(answer(command, request)); }

 private:
  // Every handle and flag is fetched before the command is matched. While the window has no GDK
  // surface yet, `state` is empty, so every state question answers false.
  Answer answer(std::string_view command, const Request& request) const {
    GtkWindow* window = shell_.window();
    GtkWidget* widget = GTK_WIDGET(window);
    GdkWindow* surface = gtk_widget_get_window(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    const int scale = gtk_widget_get_scale_factor(widget);
    const GdkWindowState state = surface != nullptr ? gdk_window_get_state(surface) : GdkWindowState{};
    const WindowConfig& config = shell_.window_config();

    // The shell has one window, so the list always holds just the configured label.
    if (command == "get_all_windows") return json_answer(json::array({config.label}));
    if (command == "title") return json_answer(gtk_window_get_title(window));
    if (command == "scale_factor") return json_answer(scale);
    // The inner size is the web view's allocation, not the window's, so any decorations or other
    // widgets are excluded.
    if (command == "inner_size") {
      GtkWidget* view = GTK_WIDGET(shell_.view());
      return json_answer(size_json(gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view), scale));
    }
    // Frame extents include the window manager's decorations. Without a surface, the zeroed
    // rectangle is reported.
    if (command == "outer_size" || command == "outer_position") {
      GdkRectangle frame{};
      if (surface != nullptr) gdk_window_get_frame_extents(surface, &frame);
      return json_answer(command == "outer_size" ? size_json(frame.width, frame.height, scale)
                                                 : position_json(frame.x, frame.y, scale));
    }
    // The screen origin of the window's surface plus the view's offset inside the window. Example:
    // origin (10,20) and a view at (0,30) at scale 2 give (20,100).
    if (command == "inner_position") {
      int x = 0, y = 0, view_x = 0, view_y = 0;
      if (surface != nullptr) gdk_window_get_origin(surface, &x, &y);
      gtk_widget_translate_coordinates(GTK_WIDGET(shell_.view()), widget, 0, 0, &view_x, &view_y);
      return json_answer(position_json(x + view_x, y + view_y, scale));
    }
    if (command == "is_fullscreen") return json_answer((state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
    if (command == "is_minimized") return json_answer((state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    if (command == "is_maximized") return json_answer((state & GDK_WINDOW_STATE_MAXIMIZED) != 0);
    // Each gboolean is cast so the JSON holds true or false rather than a number.
    if (command == "is_focused") return json_answer(static_cast<bool>(gtk_window_is_active(window)));
    if (command == "is_decorated") return json_answer(static_cast<bool>(gtk_window_get_decorated(window)));
    if (command == "is_resizable") return json_answer(static_cast<bool>(gtk_window_get_resizable(window)));
    // GTK 3 lets the window manager decide these two; the configuration's word is what holds.
    if (command == "is_maximizable") return json_answer(config.maximizable);
    if (command == "is_minimizable") return json_answer(config.minimizable);
    if (command == "is_closable") return json_answer(static_cast<bool>(gtk_window_get_deletable(window)));
    if (command == "is_visible") return json_answer(static_cast<bool>(gtk_widget_is_visible(widget)));
    if (command == "is_enabled") return json_answer(static_cast<bool>(gtk_widget_is_sensitive(widget)));
    if (command == "is_always_on_top") return json_answer((state & GDK_WINDOW_STATE_ABOVE) != 0);
    // Without a surface, the answer is null rather than a guessed monitor.
    if (command == "current_monitor") {
      return json_answer(surface != nullptr ? monitor_json(gdk_display_get_monitor_at_window(display, surface))
                                            : nullptr);
    }
    if (command == "primary_monitor") {
      GdkMonitor* primary = gdk_display_get_primary_monitor(display);
      // When the display names no primary monitor, the first one stands in. With no monitors at
      // all, monitor_json answers null.
      if (primary == nullptr && gdk_display_get_n_monitors(display) > 0) primary = gdk_display_get_monitor(display, 0);
      return json_answer(monitor_json(primary));
    }
    if (command == "available_monitors") {
      json monitors = json::array();
      for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
      }
      return json_answer(monitors);
    }
    if (command == "monitor_from_point") {
      // Only a JSON payload can carry x and y; any other payload kind is refused like missing
      // numbers.
      const json* arguments = std::get_if<json>(&request.payload);
      int x = 0, y = 0;
      if (arguments == nullptr || !number_member(*arguments, "x", x) || !number_member(*arguments, "y", y)) {
        return Answer::failure("invalid args for command `" + request.command + "`: expected numbers x and y");
      }
      // The page's physical pixels are divided back to logical ones by the window's scale,
      // truncating. Example: x 3001 at scale 2 looks up logical x 1500.
      return json_answer(monitor_json(gdk_display_get_monitor_at_point(display, x / scale, y / scale)));
    }
    if (command == "cursor_position") {
      GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
      int x = 0, y = 0;
      // Without a pointer device, the cursor is reported at (0,0).
      if (pointer != nullptr) gdk_device_get_position(pointer, nullptr, &x, &y);
      return json_answer(position_json(x, y, scale));
    }
    if (command == "theme") return json_answer(prefers_dark() ? "dark" : "light");
    if (command == "internal_toggle_maximize") {
      // Nothing happens unless the window is both resizable and configured maximizable. Either way
      // the page gets null, so a refused toggle looks like success.
      if (gtk_window_get_resizable(window) && config.maximizable) {
        if ((state & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
          gtk_window_unmaximize(window);
        } else {
          gtk_window_maximize(window);
        }
      }
      return json_answer(nullptr);
    }
    // Every command not matched above ends here, including commands meant for other platforms.
    return Answer::failure("Command " + request.command + " is not available on this platform");
  }

  // The theme counts as dark if the prefer-dark setting is on or the theme name ends in "-dark".
  // When no theme name is set, only the setting decides.
  static bool prefers_dark() {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean dark = FALSE;
    gchar* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme_name, nullptr);
    // g_object_get hands back a newly allocated string for the theme name, and it is held in
    // OwnedText here.
    const OwnedText theme(theme_name);
    return dark || (theme && g_str_has_suffix(theme.get(), "-dark"));
  }

  const GtkShell& shell_;
};

// The shell has one web view, which shares the window's label.
class WebviewModule final : public Plugin {
 public:
  explicit WebviewModule(const GtkShell& shell) : shell_(shell) {}
  std::string_view name() const override { return "webview"; }
  void handle(std::string_view command, Request request) override { request.respond(answer(command, request)); }

 private:
  // Not const, because the devtools toggle flips `inspector_open_`.
  Answer answer(std::string_view command, const Request& request) {
    GtkWidget* view = GTK_WIDGET(shell_.view());
    const int scale = gtk_widget_get_scale_factor(view);
    const std::string& label = shell_.window_config().label;
    // The same configured label serves as both the webview label and its window's label.
    if (command == "get_all_webviews") return json_answer(json::array({{{"label", label}, {"windowLabel", label}}}));
    if (command == "webview_size") {
      return json_answer(size_json(gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view), scale));
    }
    if (command == "webview_position") {
      int x = 0, y = 0;
      // The view's top-left corner in the window's own coordinates, scaled like every other
      // position.
      gtk_widget_translate_coordinates(view, GTK_WIDGET(shell_.window()), 0, 0, &x, &y);
      return json_answer(position_json(x, y, scale));
    }
    // When the options disallow developer tools, this command falls through to the "not available"
    // failure below.
    if (command == "internal_toggle_devtools" && shell_.options().developer_tools) {
      WebKitSettings* settings = webkit_web_view_get_settings(shell_.view());
      // Developer extras must be enabled before the inspector can be shown, so they are set again
      // on every toggle.
      webkit_settings_set_enable_developer_extras(settings, TRUE);
      WebKitWebInspector* inspector = webkit_web_view_get_inspector(shell_.view());
      if (inspector_open_) {
        webkit_web_inspector_close(inspector);
      } else {
        webkit_web_inspector_show(inspector);
      }
      // The flag flips on every toggle, so it records only what this command did last.
      inspector_open_ = !inspector_open_;
      return json_answer(nullptr);
    }
    return Answer::failure("Command " + request.command + " is not available on this platform");
  }

  const GtkShell& shell_;
  bool inspector_open_ = false;
};

}  // namespace

// Both plug-ins keep a reference to `shell`, so the shell must outlive them.
std::unique_ptr<Plugin> make_window_module(const GtkShell& shell) { return std::make_unique<WindowModule>(shell); }
std::unique_ptr<Plugin> make_webview_module(const GtkShell& shell) { return std::make_unique<WebviewModule>(shell); }

}  // namespace zumeli::shell
