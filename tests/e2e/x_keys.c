/* Presses keys through the X server (XTest), as a keyboard would, so they take
   the toolkit's whole path: window, accelerators, then the focused widget.
   Usage: zumeli-x-keys [--focus WINDOW] X Y KEYS...  -- the pointer goes to
   X,Y first (focus follows it without a window manager); --focus also gives
   the window with that id the keyboard, as a window manager does for the
   window a user picks, so keys reach it wherever the pointer lands; each KEYS is like "ctrl+shift+z",
   "Delete" or "Left": modifiers are held around the last key; "click",
   "middleclick" and "rightclick" are clicks of the primary, middle and
   secondary button where the pointer rests, and may take modifiers too
   ("ctrl+click"). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

/* The X button a click's name stands for, or 0 when the name is a key. */
static unsigned int button_of(const char* name) {
  if (strcmp(name, "click") == 0) return 1;
  if (strcmp(name, "middleclick") == 0) return 2;
  if (strcmp(name, "rightclick") == 0) return 3;
  return 0;
}

static KeyCode code_of(Display* display, const char* name) {
  KeySym symbol = XStringToKeysym(name);
  if (strcmp(name, "ctrl") == 0) symbol = XStringToKeysym("Control_L");
  if (strcmp(name, "shift") == 0) symbol = XStringToKeysym("Shift_L");
  if (symbol == NoSymbol) return 0;
  return XKeysymToKeycode(display, symbol);
}

/* Set when the server refuses a request: a window not yet shown cannot take the focus. */
static int refused = 0;
static int note_refusal(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  refused = 1;
  return 0;
}

int main(int argc, char** argv) {
  const char* focus = NULL;
  if (argc > 2 && strcmp(argv[1], "--focus") == 0) {
    focus = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc < 4) {
    fprintf(stderr, "usage: %s [--focus WINDOW] X Y KEYS...\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  if (focus != NULL) {
    XSetErrorHandler(note_refusal);
    XSetInputFocus(display, (Window)strtoul(focus, NULL, 0), RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    if (refused) {
      fprintf(stderr, "the window %s cannot take the focus (not shown yet, or gone)\n", focus);
      XCloseDisplay(display);
      return 3;
    }
  }
  XTestFakeMotionEvent(display, -1, atoi(argv[1]), atoi(argv[2]), CurrentTime);
  XSync(display, False);
  usleep(50 * 1000);
  for (int i = 3; i < argc; ++i) {
    KeyCode codes[8];
    int count = 0;
    unsigned int button = 0;
    char spec[128];
    snprintf(spec, sizeof spec, "%s", argv[i]);
    for (char* part = strtok(spec, "+"); part != NULL && count < 8; part = strtok(NULL, "+")) {
      button = button_of(part);
      if (button != 0) break;
      codes[count] = code_of(display, part);
      if (codes[count] == 0) {
        fprintf(stderr, "unknown key %s\n", part);
        return 2;
      }
      ++count;
    }
    if (button == 0 && count == 0) {
      fprintf(stderr, "no key in \"%s\"\n", argv[i]);
      return 2;
    }
    /* A click is the last part; the keys before it are held around it. */
    const int held = button != 0 ? count : count - 1;
    for (int k = 0; k < held; ++k) XTestFakeKeyEvent(display, codes[k], True, CurrentTime);
    if (button != 0) {
      XTestFakeButtonEvent(display, button, True, CurrentTime);
      XTestFakeButtonEvent(display, button, False, CurrentTime);
    } else {
      XTestFakeKeyEvent(display, codes[held], True, CurrentTime);
      XTestFakeKeyEvent(display, codes[held], False, CurrentTime);
    }
    for (int k = held - 1; k >= 0; --k) XTestFakeKeyEvent(display, codes[k], False, CurrentTime);
    XSync(display, False);
    usleep(30 * 1000);
  }
  XCloseDisplay(display);
  return 0;
}
