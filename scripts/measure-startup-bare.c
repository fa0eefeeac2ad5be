/* The comparison point for measure-startup: a bare WebKitGTK window loading an
 * empty page (or the HTML in BARE_WINDOW_HTML), controllable by WebKitWebDriver
 * like the application. */
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

/* The one view the window shows, shared with the handler that answers the automation session. */
static WebKitWebView* view;

/* Hands back the view that already exists, so a driver controls the window that is shown instead
   of opening a new one. */
static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer data) {
  (void)session;
  (void)data;
  return view;
}

static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer data) {
  (void)context;
  (void)data;
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), NULL);
}

int main(int argc, char** argv) {
  /* Only the first argument is looked at, so --automation counts only in that place. */
  gboolean automation = argc > 1 && strcmp(argv[1], "--automation") == 0;
  gtk_init(NULL, NULL);
  WebKitWebContext* context = webkit_web_context_new();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), NULL);
  }
  /* Whether the view is driven by automation is set when the view is built, from the same flag
     that allows automation. */
  view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation", automation, NULL));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  /* Closing the page destroys the window, and its "destroy" handler ends gtk_main. */
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  const char* page = getenv("BARE_WINDOW_HTML");
  /* With no BARE_WINDOW_HTML set, this small empty page is loaded, with about:blank as its base. */
  webkit_web_view_load_html(view, page ? page : "<!doctype html><title>empty</title>", "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
