/*
 * Builds the window's GTK menu bar: application, File, Edit, View, Window and Help menus whose
 * items run plain functions on the GtkShell. Each item keeps its function pointer as object data.
 * One shared activate callback reads that pointer back and calls it with the shell given at
 * connection, so the shell must outlive the menu. Shortcuts go into the caller's accelerator group
 * and act only once that group is added to a window.
 */
#include "platform/opener.h"
#include "shell/gtk_shell.h"

namespace zumeli::shell {
namespace {

using Action = void (*)(GtkShell&);

GtkWidget* add_menu(GtkWidget* bar, const char* title) {
  GtkWidget* menu = gtk_menu_new();
  GtkWidget* heading = gtk_menu_item_new_with_label(title);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(heading), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), heading);
  return menu;
}

void add_item(GtkWidget* menu, GtkShell& shell, GtkAccelGroup* accelerators, const std::string& label,
              const char* accelerator, Action action) {
  GtkWidget* item = gtk_menu_item_new_with_label(label.c_str());
  // The lambdas passed as Action capture nothing, so they convert to plain function pointers that
  // can be kept as the item's data.
  g_object_set_data(G_OBJECT(item), "zumeli-action", reinterpret_cast<gpointer>(action));
  g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer data) {
                     auto run = reinterpret_cast<Action>(g_object_get_data(G_OBJECT(activated), "zumeli-action"));
                     run(*static_cast<GtkShell*>(data));
                   }),
                   &shell);
  if (accelerator != nullptr) {
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accelerator_parse(accelerator, &key, &modifiers);
    // GTK_ACCEL_VISIBLE shows the shortcut beside the item's label.
    gtk_widget_add_accelerator(item, "activate", accelerators, key, modifiers, GTK_ACCEL_VISIBLE);
  }
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
}

void add_separator(GtkWidget* menu) { gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new()); }

// The command goes to the web view, which applies it to the page's focused content.
void edit(GtkShell& shell, const char* command) { webkit_web_view_execute_editing_command(shell.view(), command); }

void show_about(GtkShell& shell) {
  const Context& context = shell.context();
  // The installed icon, drawn at the dialog's size; run from the build folder, the window's own.
  const char* icon_name = context.identity.identifier.c_str();
  // The same test chooses both the property name and the value passed after it below.
  const bool installed = gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon_name) != FALSE;
  // The value is either the icon-name string or the window's pixbuf, as a gpointer so that one
  // varargs slot can carry either.
  const gpointer logo = installed ? const_cast<char*>(icon_name)
                                  : static_cast<gpointer>(gtk_window_get_icon(shell.window()));
  // The property list ends with nullptr, as the varargs of gtk_show_about_dialog require.
  gtk_show_about_dialog(shell.window(), "program-name", context.identity.product_name.c_str(), "version",
                        context.identity.version.c_str(), "comments", context.package.description.c_str(), "website",
                        context.help_url.c_str(), installed ? "logo-icon-name" : "logo", logo, nullptr);
}

bool is_state(GtkShell& shell, GdkWindowState state) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(shell.window()));
  // Before the window is realized it has no GdkWindow, and no state counts as set.
  return window != nullptr && (gdk_window_get_state(window) & state) != 0;
}

}  // namespace

// The usual desktop menus; the application adds none of its own.
GtkWidget* make_menu_bar(GtkShell& shell, GtkAccelGroup* accelerators) {
  const std::string& product = shell.context().identity.product_name;
  GtkWidget* bar = gtk_menu_bar_new();

  GtkWidget* app = add_menu(bar, product.c_str());
  add_item(app, shell, accelerators, "About " + product, nullptr, show_about);
  add_separator(app);
  // Hide and Minimize both iconify the window, and Quit and Close Window both go through
  // close_window.
  add_item(app, shell, accelerators, "Hide " + product, "<Control>h",
           [](GtkShell& s) { gtk_window_iconify(s.window()); });
  add_separator(app);
  add_item(app, shell, accelerators, "Quit " + product, "<Control>q", [](GtkShell& s) { s.close_window(); });

  GtkWidget* file = add_menu(bar, "File");
  add_item(file, shell, accelerators, "Close Window", "<Control>w", [](GtkShell& s) { s.close_window(); });

  GtkWidget* editing = add_menu(bar, "Edit");
  add_item(editing, shell, accelerators, "Undo", "<Control>z",
           [](GtkShell& s) { edit(s, WEBKIT_EDITING_COMMAND_UNDO); });
  add_item(editing, shell, accelerators, "Redo", "<Control><Shift>z",
           [](GtkShell& s) { edit(s, WEBKIT_EDITING_COMMAND_REDO); });
  add_separator(editing);
  add_item(editing, shell, accelerators, "Cut", "<Control>x", [](GtkShell& s) { edit(s, WEBKIT_EDITING_COMMAND_CUT); });
  add_item(editing, shell, accelerators, "Copy", "<Control>c",
           [](GtkShell& s) { edit(s, WEBKIT_EDITING_COMMAND_COPY); });
  add_item(editing, shell, accelerators, "Paste", "<Control>v",
           [](GtkShell& s) { edit(s, WEBKIT_EDITING_COMMAND_PASTE); });
  add_item(editing, shell, accelerators, "Select All", "<Control>a",
           [](GtkShell& s) { edit(s, WEBKIT_EDITING_COMMAND_SELECT_ALL); });

  GtkWidget* view = add_menu(bar, "View");
  add_item(view, shell, accelerators, "Toggle Full Screen", "F11", [](GtkShell& s) {
    // The toggle reads the window's current GDK state instead of a stored flag, so full-screen
    // changes made by the desktop are followed too.
    if (is_state(s, GDK_WINDOW_STATE_FULLSCREEN)) {
      gtk_window_unfullscreen(s.window());
    } else {
      gtk_window_fullscreen(s.window());
    }
  });

  GtkWidget* window = add_menu(bar, "Window");
  add_item(window, shell, accelerators, "Minimize", "<Control>m", [](GtkShell& s) { gtk_window_iconify(s.window()); });
  add_item(window, shell, accelerators, "Zoom", nullptr, [](GtkShell& s) {
    // Zoom toggles maximizing, reading the window state in the same way as the full-screen toggle.
    if (is_state(s, GDK_WINDOW_STATE_MAXIMIZED)) {
      gtk_window_unmaximize(s.window());
    } else {
      gtk_window_maximize(s.window());
    }
  });

  GtkWidget* help = add_menu(bar, "Help");
  add_item(help, shell, accelerators, product + " Website", nullptr, [](GtkShell& s) {
    // If the system opener fails, the failure is only printed to stderr; the window shows nothing.
    if (Status opened = platform::open_with_system_opener(s.context().help_url); !opened) {
      g_printerr("could not open the website: %s\n", opened.error().c_str());
    }
  });
  return bar;
}

}  // namespace zumeli::shell
