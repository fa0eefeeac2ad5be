#include <vector>

#include "shell/gtk_shell.h"

namespace zumeli::shell {
namespace {

// The entries a text field keeps, by group; a separator goes between groups.
// Everything else (navigation, emoji and control-character pickers) is a
// browser's, not this window's.
constexpr int kNotKept = -1;
constexpr int kUndoGroup = 0;

int editing_group(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE: return 1;
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL: return 2;
    default: return kNotKept;
  }
}

// The web view's own menu has no Undo; the field's undo is the page editor's.
// It is greyed until the page says there is something to undo.
Owned<WebKitContextMenuItem> undo_item(WebKitWebView* view) {
  auto action = adopt(g_simple_action_new("undo", nullptr));
  g_simple_action_set_enabled(action.get(), FALSE);
  g_signal_connect(action.get(), "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, WebKitWebView* target) {
                     webkit_web_view_execute_editing_command(target, WEBKIT_EDITING_COMMAND_UNDO);
                   }),
                   view);
  webkit_web_view_can_execute_editing_command(
      view, WEBKIT_EDITING_COMMAND_UNDO, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer pending) {
        const auto undo = adopt(static_cast<GSimpleAction*>(pending));
        const gboolean can_undo = webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), result,
                                                                                     nullptr);
        g_simple_action_set_enabled(undo.get(), can_undo);
      },
      g_object_ref(action.get()));
  return adopt(WEBKIT_CONTEXT_MENU_ITEM(
      g_object_ref_sink(webkit_context_menu_item_new_from_gaction(G_ACTION(action.get()), "_Undo", nullptr))));
}

gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;  // no menu at all
  std::vector<Owned<WebKitContextMenuItem>> kept;
  for (GList* node = webkit_context_menu_get_items(menu); node != nullptr; node = node->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
    if (editing_group(webkit_context_menu_item_get_stock_action(item)) != kNotKept) kept.push_back(share(item));
  }
  webkit_context_menu_remove_all(menu);
  webkit_context_menu_append(menu, undo_item(view).get());
  int group = kUndoGroup;
  for (const auto& item : kept) {
    const int item_group = editing_group(webkit_context_menu_item_get_stock_action(item.get()));
    if (item_group != group) webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    group = item_group;
    webkit_context_menu_append(menu, item.get());
  }
  return FALSE;
}

}  // namespace

void limit_context_menu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace zumeli::shell
