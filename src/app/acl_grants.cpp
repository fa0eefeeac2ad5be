/*
 * Holds the permission tables as constexpr arrays built at compile time and hands them out as
 * read-only spans through main_window_grants and opener_url_scopes. Each grant pairs the window
 * label "main" with one command named "plugin:<group>|<command>", listed group by group. Each URL
 * scope pairs "opener" with an address pattern ending in "*". The arrays live in static storage,
 * so the spans stay valid for the life of the program and need no setup or call order.
 */
#include "app/acl_grants.h"

#include <array>

namespace zumeli {
namespace {

// What the default sets of the shell's core groups and of the opener resolve to
// for the window "main"; the settings store's commands are deliberately absent.
constexpr std::array<shell::Grant, 94> kMainWindowGrants{{
    // core:app:default (8)
    {"main", "plugin:app|version"},
    {"main", "plugin:app|name"},
    {"main", "plugin:app|shell_version"},
    {"main", "plugin:app|identifier"},
    {"main", "plugin:app|bundle_type"},
    {"main", "plugin:app|register_listener"},
    {"main", "plugin:app|remove_listener"},
    {"main", "plugin:app|supports_multiple_windows"},
    // core:event:default (4)
    {"main", "plugin:event|listen"},
    {"main", "plugin:event|unlisten"},
    {"main", "plugin:event|emit"},
    {"main", "plugin:event|emit_to"},
    // core:image:default (5)
    {"main", "plugin:image|new"},
    {"main", "plugin:image|from_bytes"},
    {"main", "plugin:image|from_path"},
    {"main", "plugin:image|rgba"},
    {"main", "plugin:image|size"},
    // core:menu:default (22)
    {"main", "plugin:menu|new"},
    {"main", "plugin:menu|append"},
    {"main", "plugin:menu|prepend"},
    {"main", "plugin:menu|insert"},
    {"main", "plugin:menu|remove"},
    {"main", "plugin:menu|remove_at"},
    {"main", "plugin:menu|items"},
    {"main", "plugin:menu|get"},
    {"main", "plugin:menu|popup"},
    {"main", "plugin:menu|create_default"},
    {"main", "plugin:menu|set_as_app_menu"},
    {"main", "plugin:menu|set_as_window_menu"},
    {"main", "plugin:menu|text"},
    {"main", "plugin:menu|set_text"},
    {"main", "plugin:menu|is_enabled"},
    {"main", "plugin:menu|set_enabled"},
    {"main", "plugin:menu|set_accelerator"},
    {"main", "plugin:menu|set_as_windows_menu_for_nsapp"},
    {"main", "plugin:menu|set_as_help_menu_for_nsapp"},
    {"main", "plugin:menu|is_checked"},
    {"main", "plugin:menu|set_checked"},
    {"main", "plugin:menu|set_icon"},
    // core:path:default (8)
    {"main", "plugin:path|resolve_directory"},
    {"main", "plugin:path|resolve"},
    {"main", "plugin:path|normalize"},
    {"main", "plugin:path|join"},
    {"main", "plugin:path|dirname"},
    {"main", "plugin:path|extname"},
    {"main", "plugin:path|basename"},
    {"main", "plugin:path|is_absolute"},
    // core:resources:default (1)
    {"main", "plugin:resources|close"},
    // core:tray:default (12)
    {"main", "plugin:tray|new"},
    {"main", "plugin:tray|get_by_id"},
    {"main", "plugin:tray|remove_by_id"},
    {"main", "plugin:tray|set_icon"},
    {"main", "plugin:tray|set_menu"},
    {"main", "plugin:tray|set_tooltip"},
    {"main", "plugin:tray|set_title"},
    {"main", "plugin:tray|set_visible"},
    {"main", "plugin:tray|set_temp_dir_path"},
    {"main", "plugin:tray|set_icon_as_template"},
    {"main", "plugin:tray|set_icon_with_as_template"},
    {"main", "plugin:tray|set_show_menu_on_left_click"},
    // core:webview:default (4)
    {"main", "plugin:webview|get_all_webviews"},
    {"main", "plugin:webview|webview_position"},
    {"main", "plugin:webview|webview_size"},
    {"main", "plugin:webview|internal_toggle_devtools"},
    // core:window:default (28)
    {"main", "plugin:window|get_all_windows"},
    {"main", "plugin:window|scale_factor"},
    {"main", "plugin:window|inner_position"},
    {"main", "plugin:window|outer_position"},
    {"main", "plugin:window|inner_size"},
    {"main", "plugin:window|outer_size"},
    {"main", "plugin:window|is_fullscreen"},
    {"main", "plugin:window|is_minimized"},
    {"main", "plugin:window|is_maximized"},
    {"main", "plugin:window|is_focused"},
    {"main", "plugin:window|is_decorated"},
    {"main", "plugin:window|is_resizable"},
    {"main", "plugin:window|is_maximizable"},
    {"main", "plugin:window|is_minimizable"},
    {"main", "plugin:window|is_closable"},
    {"main", "plugin:window|is_visible"},
    {"main", "plugin:window|is_enabled"},
    {"main", "plugin:window|title"},
    {"main", "plugin:window|current_monitor"},
    {"main", "plugin:window|primary_monitor"},
    {"main", "plugin:window|monitor_from_point"},
    {"main", "plugin:window|available_monitors"},
    {"main", "plugin:window|cursor_position"},
    {"main", "plugin:window|theme"},
    {"main", "plugin:window|is_always_on_top"},
    {"main", "plugin:window|activity_name"},
    {"main", "plugin:window|scene_identifier"},
    {"main", "plugin:window|internal_toggle_maximize"},
    // opener:default (2)
    {"main", "plugin:opener|open_url"},
    {"main", "plugin:opener|reveal_item_in_dir"},
}};

// Four patterns, one per scheme: mailto, tel, http and https. The size written in the type must
// match the initializers. One initializer too many fails to compile, while one too few leaves a
// default-built entry at the end of the span. So adding a scheme means raising the 4 as well.
constexpr std::array<shell::UrlScope, 4> kUrlScopes{{
    {"opener", "mailto:*"},
    {"opener", "tel:*"},
    {"opener", "http://*"},
    {"opener", "https://*"},
}};

}  // namespace

// Gives a view of the array, not a copy, so its size is that of the array. That size is 94, the
// sum of the group counts in the table's comments: 8 + 4 + 5 + 22 + 8 + 1 + 12 + 4 + 28 + 2. When
// a command is added or removed, the count in the type has to change with it.
std::span<const shell::Grant> main_window_grants() { return kMainWindowGrants; }
// The same kind of view over the four opener patterns.
std::span<const shell::UrlScope> opener_url_scopes() { return kUrlScopes; }

}  // namespace zumeli
