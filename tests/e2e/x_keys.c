/* Presses keys through the X server (XTest), as a keyboard would, so they take
   the toolkit's whole path: window, accelerators, then the focused widget.
   Usage: zumeli-x-keys X Y KEYS...  -- the pointer goes to X,Y first (focus
   follows it without a window manager); each KEYS is like "ctrl+shift+z",
   "Delete" or "Left": modifiers are held around the last key; "click" and
   "rightclick" are clicks of the primary and the secondary button where the
   pointer rests. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

static KeyCode code_of(Display* display, const char* name) {
  KeySym symbol = XStringToKeysym(name);
  if (strcmp(name, "ctrl") == 0) symbol = XStringToKeysym("Control_L");
  if (strcmp(name, "shift") == 0) symbol = XStringToKeysym("Shift_L");
  if (symbol == NoSymbol) return 0;
  return XKeysymToKeycode(display, symbol);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s X Y KEYS...\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XTestFakeMotionEvent(display, -1, atoi(argv[1]), atoi(argv[2]), CurrentTime);
  XSync(display, False);
  usleep(50 * 1000);
  for (int i = 3; i < argc; ++i) {
    const unsigned int button = strcmp(argv[i], "click") == 0 ? 1 : strcmp(argv[i], "rightclick") == 0 ? 3 : 0;
    if (button != 0) {
      XTestFakeButtonEvent(display, button, True, CurrentTime);
      XTestFakeButtonEvent(display, button, False, CurrentTime);
      XSync(display, False);
      usleep(30 * 1000);
      continue;
    }
    KeyCode codes[8];
    int count = 0;
    char spec[128];
    snprintf(spec, sizeof spec, "%s", argv[i]);
    for (char* part = strtok(spec, "+"); part != NULL && count < 8; part = strtok(NULL, "+")) {
      codes[count] = code_of(display, part);
      if (codes[count] == 0) {
        fprintf(stderr, "unknown key %s\n", part);
        return 2;
      }
      ++count;
    }
    for (int k = 0; k < count; ++k) XTestFakeKeyEvent(display, codes[k], True, CurrentTime);
    for (int k = count - 1; k >= 0; --k) XTestFakeKeyEvent(display, codes[k], False, CurrentTime);
    XSync(display, False);
    usleep(30 * 1000);
  }
  XCloseDisplay(display);
  return 0;
}
