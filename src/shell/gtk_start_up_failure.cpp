/*
 * Shows a modal error dialog titled with the product name when start-up fails, and returns once
 * the user closes it or at once when GTK cannot start.
 */
#include <gtk/gtk.h>

#include <string>

#include "shell/shell.h"

namespace zumeli::shell {

void show_start_up_failure(std::string_view product_name, std::string_view message) {
  // Without a display, nothing is shown.
  if (!gtk_init_check(nullptr, nullptr)) return;
  const std::string product(product_name);
  std::string sentence(message);
  // Makes the message a sentence: "no display found" becomes "No display found.", and only a
  // lowercase ASCII first letter is changed.
  if (!sentence.empty() && sentence.front() >= 'a' && sentence.front() <= 'z') sentence.front() -= 'a' - 'A';
  sentence += '.';
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                             "%s cannot start", product.c_str());
  // The message is passed through "%s", so any percent signs in it are shown as they are.
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", sentence.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), product.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace zumeli::shell
