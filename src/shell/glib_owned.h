#pragma once

// Ownership of GLib, GTK and WebKit objects: each reference the shell holds is
// released by the owner's destructor, never by hand.

#include <memory>

#include <glib-object.h>

namespace zumeli::shell {

template <class T, auto Release>
struct Releaser {
  void operator()(T* object) const {
    if (object != nullptr) Release(object);
  }
};

// Owns one reference (or one allocation) of `T`, released with `Release`.
template <class T, auto Release = g_object_unref>
using Owned = std::unique_ptr<T, Releaser<T, Release>>;

// Takes a reference the caller already holds (a "transfer full" result).
template <class T, auto Release = g_object_unref>
Owned<T, Release> adopt(T* object) {
  return Owned<T, Release>(object);
}

// Adds a reference of its own to a borrowed object.
template <class T>
Owned<T> share(T* object) {
  return Owned<T>(static_cast<T*>(g_object_ref(object)));
}

using OwnedText = Owned<gchar, g_free>;

}  // namespace zumeli::shell
