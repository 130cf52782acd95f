// Small writers of D-Bus message arguments, for the bridge's replies and events.
#pragma once
#include <dbus/dbus.h>

#include <cstdint>
#include <string>

namespace sdl::atspi {

// libdbus aborts on a string that is not UTF-8: such a one goes out empty.
inline void put(DBusMessageIter* it, const char* s) {
  if (!dbus_validate_utf8(s, nullptr)) s = "";
  dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &s);
}
inline void put(DBusMessageIter* it, const std::string& s) { put(it, s.c_str()); }
inline void put(DBusMessageIter* it, std::int32_t v) {
  dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &v);
}
inline void put(DBusMessageIter* it, std::uint32_t v) {
  dbus_message_iter_append_basic(it, DBUS_TYPE_UINT32, &v);
}
inline void put_bool(DBusMessageIter* it, bool b) {
  const dbus_bool_t v = b;
  dbus_message_iter_append_basic(it, DBUS_TYPE_BOOLEAN, &v);
}

// An object reference: a bus name and an object path, "(so)".
inline void put_ref(DBusMessageIter* it, const std::string& name, const std::string& path) {
  DBusMessageIter s;
  dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
  put(&s, name);
  const char* p = path.c_str();
  dbus_message_iter_append_basic(&s, DBUS_TYPE_OBJECT_PATH, &p);
  dbus_message_iter_close_container(it, &s);
}

// A container of `signature` around what `fill` appends to it.
template <typename Fill>
void put_container(DBusMessageIter* it, int type, const char* signature, Fill&& fill) {
  DBusMessageIter c;
  dbus_message_iter_open_container(it, type, signature, &c);
  fill(&c);
  dbus_message_iter_close_container(it, &c);
}

}  // namespace sdl::atspi
