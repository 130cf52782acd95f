// Every call the bridge answers, with the arguments it takes and gives, and
// every property: what a call is checked against before it is answered, and
// what Introspect tells tools that browse the bus.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sdl::atspi {

inline constexpr const char* properties_iface = "org.freedesktop.DBus.Properties";
inline constexpr const char* introspectable_iface = "org.freedesktop.DBus.Introspectable";

struct Method {
  const char* name;
  const char* in;   // the signature a call must have
  const char* out;  // the answer's
};
struct Property {
  const char* name;
  const char* type;
};
struct Interface {
  const char* name;
  std::vector<Method> methods;
  std::vector<Property> properties;
};

// The interface of that name, null for one the bridge has nothing of.
const Interface* interface_named(std::string_view name);
// The method `member` of interface `iface`, null when there is none.
const Method* method_of(std::string_view iface, std::string_view member);

// Introspection data for an object with these AT-SPI interfaces (the
// standard D-Bus ones are added) and these child nodes.
std::string introspect(const std::vector<const char*>& interfaces,
                       const std::vector<std::string>& children);

}  // namespace sdl::atspi
