/*
 * Holds one table of interfaces, methods and properties, and reads it in two ways. method_of()
 * finds the entry whose signature a call is compared with, and introspect() turns the entries into
 * the XML that describes an object. A call listed here still needs its answer written in the
 * bridge, and a signature changed here must change there too.
 */
#include "platform/sdl/atspi_methods.h"

#include "platform/sdl/atspi_tree.h"

namespace sdl::atspi {

namespace {

const std::vector<Interface>& all() {
  // Built on the first call and not altered afterwards, so the pointers that interface_named() and
  // method_of() give out stay valid.
  static const std::vector<Interface> interfaces{
      {accessible_iface,
       {{"GetChildAtIndex", "i", "(so)"},
        {"GetChildren", "", "a(so)"},
        {"GetIndexInParent", "", "i"},
        {"GetRelationSet", "", "a(ua(so))"},
        {"GetRole", "", "u"},
        {"GetRoleName", "", "s"},
        {"GetLocalizedRoleName", "", "s"},
        {"GetState", "", "au"},
        {"GetAttributes", "", "a{ss}"},
        {"GetApplication", "", "(so)"},
        {"GetInterfaces", "", "as"}},
       {{"Name", "s"},
        {"Description", "s"},
        {"Parent", "(so)"},
        {"ChildCount", "i"},
        {"Locale", "s"},
        {"AccessibleId", "s"}}},
      {application_iface,
       {{"GetLocale", "u", "s"}},
       {{"ToolkitName", "s"}, {"Version", "s"}, {"AtspiVersion", "s"}, {"Id", "i"}}},
      {component_iface,
       {{"Contains", "iiu", "b"},
        {"GetAccessibleAtPoint", "iiu", "(so)"},
        {"GetExtents", "u", "(iiii)"},
        {"GetPosition", "u", "ii"},
        {"GetSize", "", "ii"},
        {"GetLayer", "", "u"},
        {"GetMDIZOrder", "", "n"},
        {"GetAlpha", "", "d"},
        {"GrabFocus", "", "b"}},
       {}},
      {action_iface,
       {{"GetActions", "", "a(sss)"},
        {"GetName", "i", "s"},
        {"GetLocalizedName", "i", "s"},
        {"GetDescription", "i", "s"},
        {"GetKeyBinding", "i", "s"},
        {"DoAction", "i", "b"}},
       {{"NActions", "i"}}},
      {properties_iface, {{"Get", "ss", "v"}, {"GetAll", "s", "a{sv}"}, {"Set", "ssv", ""}}, {}},
      {introspectable_iface, {{"Introspect", "", "s"}}, {}},
  };
  return interfaces;
}

// One D-Bus signature as the single complete types it is made of.
std::vector<std::string> types_of(std::string_view signature) {
  std::vector<std::string> out;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const char c = signature[i];
    if (c == '(' || c == '{') ++depth;
    if (c == ')' || c == '}') --depth;
    // A type is complete when no bracket is open and the character is not the 'a' of an array,
    // which needs its element type after it. So "iiu" gives "i", "i" and "u", while "a(so)" stays
    // whole: 'a' is passed over, the bracket raises the depth, and the closing one brings it back
    // to 0.
    if (depth == 0 && c != 'a') {
      out.emplace_back(signature.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  return out;
}

void put_interface(std::string& xml, const Interface& i) {
  xml += "  <interface name=\"";
  xml += i.name;
  xml += "\">\n";
  for (const Method& m : i.methods) {
    xml += "    <method name=\"";
    xml += m.name;
    xml += "\">\n";
    // Each complete type becomes an argument of its own: GetPosition, with "ii", lists two out
    // arguments, GetExtents, with "(iiii)", one.
    for (const auto& [signature, direction] : {std::pair{m.in, "in"}, std::pair{m.out, "out"}})
      for (const std::string& type : types_of(signature))
        xml += "      <arg type=\"" + type + "\" direction=\"" + direction + "\"/>\n";
    xml += "    </method>\n";
  }
  // Id alone is writable, which matches the one property that the bridge's Set accepts.
  for (const Property& p : i.properties)
    xml += std::string("    <property name=\"") + p.name + "\" type=\"" + p.type + "\" access=\"" +
           (std::string_view(p.name) == "Id" ? "readwrite" : "read") + "\"/>\n";
  xml += "  </interface>\n";
}

}  // namespace

const Interface* interface_named(std::string_view name) {
  for (const Interface& i : all())
    if (name == i.name) return &i;
  return nullptr;
}

const Method* method_of(std::string_view iface, std::string_view member) {
  const Interface* i = interface_named(iface);
  if (!i) return nullptr;
  for (const Method& m : i->methods)
    if (member == m.name) return &m;
  return nullptr;
}

std::string introspect(const std::vector<const char*>& interfaces,
                       const std::vector<std::string>& children) {
  std::string xml =
      "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
      "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n";
  for (const char* name : interfaces)
    if (const Interface* i = interface_named(name)) put_interface(xml, *i);
  // With no interfaces given, the standard ones are left out too and the node holds just its
  // children, as for the objects' folder. The two lookups below cannot give null, both names being
  // in the table.
  if (!interfaces.empty()) {
    put_interface(xml, *interface_named(properties_iface));
    put_interface(xml, *interface_named(introspectable_iface));
  }
  for (const std::string& c : children) xml += "  <node name=\"" + c + "\"/>\n";
  xml += "</node>\n";
  return xml;
}

}  // namespace sdl::atspi
