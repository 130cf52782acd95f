// What a screen reader asks of the app's objects, answered from the last
// description the bridge followed. A reader's action or focus move goes to
// the game as input, so it is recorded and ruled on like any other.
#include <SDL.h>
#include <dbus/dbus.h>

#include <array>
#include <string_view>

#include "platform/sdl/atspi_bridge.h"
#include "platform/sdl/atspi_message.h"
#include "platform/sdl/atspi_methods.h"

namespace sdl {

using atspi::Object;

namespace {

using atspi::accessible_iface;
using atspi::action_iface;
using atspi::application_iface;
using atspi::component_iface;
using atspi::coords_screen;
using atspi::coords_window;
using atspi::introspectable_iface;
using atspi::properties_iface;

// The app's words are English, spelt as in Britain.
constexpr const char* locale = "en_GB";

// These numbers go out on the bus as AT-SPI's own layer values, so they are not free to change.
enum Layer : std::uint32_t { layer_widget = 3, layer_window = 7 };

const char* role_name(std::uint32_t role) {
  switch (role) {
    case atspi::role_application:
      return "application";
    case atspi::role_frame:
      return "frame";
    case atspi::role_push_button:
      return "push button";
    case atspi::role_heading:
      return "heading";
    case atspi::role_dialog:
      return "dialog";
    case atspi::role_image:
      return "image";
    default:
      return "static";
  }
}

// Runs `fill` before it returns, so the callers' lambdas may capture their locals by reference.
// The caller owns the reply; null means libdbus had no memory for it.
DBusMessage* reply_to(DBusMessage* m, const auto& fill) {
  DBusMessage* r = dbus_message_new_method_return(m);
  if (!r) return nullptr;
  DBusMessageIter it;
  dbus_message_iter_init_append(r, &it);
  fill(&it);
  return r;
}

DBusMessage* invalid(DBusMessage* m, const char* why) {
  return dbus_message_new_error(m, DBUS_ERROR_INVALID_ARGS, why);
}

// False when the first argument is not an int32, and then `i` is not to be used.
bool read_index(DBusMessage* m, std::int32_t& i) {
  return dbus_message_get_args(m, nullptr, DBUS_TYPE_INT32, &i, DBUS_TYPE_INVALID);
}

bool read_point(DBusMessage* m, std::int32_t& x, std::int32_t& y, std::uint32_t& coords) {
  return dbus_message_get_args(m, nullptr, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y,
                               DBUS_TYPE_UINT32, &coords, DBUS_TYPE_INVALID);
}

}  // namespace

// A call to a path of ours: checked against what its method takes before
// it is answered, so a reader always gets an answer or an error that says why.
void AtspiBridge::serve(DBusMessage* m) {
  // The checks run from the outside in: is the object there, does it have the method, do the
  // arguments fit. Only then does answer() choose the code that replies. A call that names no
  // interface finds no method and gets the unknown-method error.
  const char* path = dbus_message_get_path(m);
  const char* iface = dbus_message_get_interface(m);
  const char* member = dbus_message_get_member(m);
  const Object* o = tree_.find(atspi::id_of_path(path));
  const atspi::Method* method = iface && member ? atspi::method_of(iface, member) : nullptr;
  DBusMessage* r = nullptr;
  if (!o && method && std::string_view(iface) == introspectable_iface &&
      std::string_view(path) == atspi::objects_path) {
    // The objects' folder: each object a node in it.
    std::vector<std::string> children;
    // The folder's children are named relative to it, so the folder's path and the slash after it
    // are cut off: under "/a/b", an object at "/a/b/7" is listed as "7".
    for (const Object& each : tree_.objects())
      children.push_back(
          atspi::path_of(each.id).substr(std::string_view(atspi::objects_path).size() + 1));
    r = reply_to(m, [&](DBusMessageIter* it) { atspi::put(it, atspi::introspect({}, children)); });
  } else if (!o) {
    // A reader may still hold the path of an object that has left the tree since, so this is an
    // ordinary answer, not a broken call.
    r = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_OBJECT, "That is no longer on the screen");
  } else if (!method || !has(*o, iface)) {
    r = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "Not a call this object answers");
  } else if (!dbus_message_has_signature(m, method->in)) {
    // For GetExtents called without its argument this reads "GetExtents takes (u)". The handlers
    // below can count on the signature being right.
    const std::string why = std::string(member) + " takes (" + method->in + ")";
    r = invalid(m, why.c_str());
  } else if (std::string_view(iface) == introspectable_iface) {
    r = reply_to(
        m, [&](DBusMessageIter* it) { atspi::put(it, atspi::introspect(interfaces(*o), {})); });
  } else if (!(r = answer(m, *o))) {
    // Null from answer() means that no handler knew the member, or that libdbus could not make the
    // reply.
    r = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "Not a call this object answers");
  }
  if (!r) return;
  // Sending takes a reference of its own, so ours is dropped below whether or not the caller
  // wanted a reply.
  if (!dbus_message_get_no_reply(m)) dbus_connection_send(bus_, r, nullptr);
  dbus_message_unref(r);
}

bool AtspiBridge::has(const Object& o, std::string_view iface) const {
  // Every object answers these two, though interfaces() does not list them: that list holds just
  // the AT-SPI ones.
  if (iface == properties_iface || iface == introspectable_iface) return true;
  for (const char* i : interfaces(o))
    if (iface == i) return true;
  return false;
}

// Routes by interface. The conditions on the object agree with interfaces(): the root has no
// component, and only what acts() accepts reaches action(), which relies on that.
DBusMessage* AtspiBridge::answer(DBusMessage* m, const Object& o) {
  const char* iface = dbus_message_get_interface(m);
  if (!iface) return nullptr;
  const std::string_view i = iface;
  if (i == accessible_iface) return accessible(m, o);
  if (i == properties_iface) return properties(m, o);
  if (i == component_iface && o.id != atspi::root_id) return component(m, o);
  if (i == action_iface && acts(o)) return action(m, o);
  if (i == application_iface && o.id == atspi::root_id && dbus_message_has_member(m, "GetLocale"))
    return reply_to(m, [](DBusMessageIter* it) { atspi::put(it, locale); });
  return nullptr;
}

void AtspiBridge::put_object(DBusMessageIter* it, std::uint64_t id) const {
  // no_id stands for what lies above the root, outside this app. The desktop's fields start out as
  // an empty name and the null path, so a reference can be written before the registry has given a
  // parent.
  if (id == atspi::no_id)
    atspi::put_ref(it, desktop_name_, desktop_path_);  // the application's parent
  else
    atspi::put_ref(it, name_, atspi::path_of(id));
}

DBusMessage* AtspiBridge::accessible(DBusMessage* m, const Object& o) {
  const std::string_view member = dbus_message_get_member(m);
  if (member == "GetChildAtIndex") {
    std::int32_t i = 0;
    // With three children, 0 to 2 are valid, and 3 or -1 gets the error. The sign is tested before
    // the cast to an unsigned type.
    if (!read_index(m, i) || i < 0 || static_cast<std::size_t>(i) >= o.children.size())
      return invalid(m, "No child at that index");
    return reply_to(
        m, [&](DBusMessageIter* it) { put_object(it, o.children[static_cast<std::size_t>(i)]); });
  }
  if (member == "GetChildren")
    return reply_to(m, [&](DBusMessageIter* it) {
      atspi::put_container(it, DBUS_TYPE_ARRAY, "(so)", [&](DBusMessageIter* a) {
        for (const std::uint64_t c : o.children) put_object(a, c);
      });
    });
  if (member == "GetIndexInParent")
    return reply_to(m,
                    [&](DBusMessageIter* it) { atspi::put(it, std::int32_t{o.index_in_parent}); });
  if (member == "GetRelationSet")
    return reply_to(m, [](DBusMessageIter* it) {
      // The empty array is still opened and closed, because the reply must carry the signature the
      // method promises even with nothing to tell.
      atspi::put_container(it, DBUS_TYPE_ARRAY, "(ua(so))", [](DBusMessageIter*) {});
    });
  if (member == "GetRole")
    return reply_to(m, [&](DBusMessageIter* it) { atspi::put(it, role(o)); });
  if (member == "GetRoleName" || member == "GetLocalizedRoleName")
    return reply_to(m, [&](DBusMessageIter* it) { atspi::put(it, role_name(role(o))); });
  if (member == "GetState")
    return reply_to(m, [&](DBusMessageIter* it) {
      // The state set travels as two 32-bit words, the low one first: state 40 sets bit 40 % 32 =
      // 8 of word 40 / 32 = 1. State numbers must stay below 64, or the index runs past the array.
      std::array<std::uint32_t, 2> bits{};
      for (const std::uint32_t s : states(o)) bits[s / 32] |= 1u << (s % 32);
      atspi::put_container(it, DBUS_TYPE_ARRAY, "u", [&](DBusMessageIter* a) {
        for (const std::uint32_t b : bits) atspi::put(a, b);
      });
    });
  if (member == "GetAttributes")
    return reply_to(m, [](DBusMessageIter* it) {
      atspi::put_container(it, DBUS_TYPE_ARRAY, "{ss}", [](DBusMessageIter*) {});
    });
  if (member == "GetApplication")
    return reply_to(m, [&](DBusMessageIter* it) { put_object(it, atspi::root_id); });
  if (member == "GetInterfaces")
    return reply_to(m, [&](DBusMessageIter* it) {
      atspi::put_container(it, DBUS_TYPE_ARRAY, "s", [&](DBusMessageIter* a) {
        for (const char* i : interfaces(o)) atspi::put(a, i);
      });
    });
  return nullptr;
}

// Answers where an object lies and what lies at a point, all from extents(), so that boxes and hit
// tests agree.
DBusMessage* AtspiBridge::component(DBusMessage* m, const Object& o) {
  const std::string_view member = dbus_message_get_member(m);
  std::uint32_t coords = coords_screen;
  if (member == "GetExtents" || member == "GetPosition") {
    // The caller's choice replaces the default; extents() knows screen, window and parent
    // coordinates.
    if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &coords, DBUS_TYPE_INVALID))
      return invalid(m, "Which coordinates?");
    const Box b = extents(o, coords);
    if (member == "GetPosition")
      return reply_to(m, [&](DBusMessageIter* it) {
        // Two separate integers here, but one struct of four for GetExtents below: the signatures
        // in the method table differ in just that way.
        atspi::put(it, std::int32_t{b.x});
        atspi::put(it, std::int32_t{b.y});
      });
    return reply_to(m, [&](DBusMessageIter* it) {
      atspi::put_container(it, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* s) {
        for (const int v : {b.x, b.y, b.w, b.h}) atspi::put(s, std::int32_t{v});
      });
    });
  }
  if (member == "GetSize") {
    // Width and height come out the same in all coordinates, so any would do; the window's need no
    // offset added.
    const Box b = extents(o, coords_window);
    return reply_to(m, [&](DBusMessageIter* it) {
      atspi::put(it, std::int32_t{b.w});
      atspi::put(it, std::int32_t{b.h});
    });
  }
  if (member == "Contains" || member == "GetAccessibleAtPoint") {
    std::int32_t x = 0, y = 0;
    if (!read_point(m, x, y, coords)) return invalid(m, "Which point?");
    const auto within = [&](const Object& of) {
      const Box b = extents(of, coords);
      // The right and bottom edges are outside: a box at x 10 with width 5 holds 10 to 14, not 15.
      // Neighbours that share an edge therefore never both claim a point, and an empty box claims
      // none.
      return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h;
    };
    if (member == "Contains")
      return reply_to(m, [&](DBusMessageIter* it) { atspi::put_bool(it, within(o)); });
    // The deepest of its descendants there, the last drawn first.
    const Object* at = nullptr;
    // Goes down one level per round, into the first child from the back that holds the point, and
    // stops where no child does. It does not turn back to try a sibling, so a node that sticks out
    // of its parent is found only where the parent's box holds the point too.
    for (const Object* in = &o; in;) {
      const Object* next = nullptr;
      for (auto c = in->children.rbegin(); c != in->children.rend() && !next; ++c)
        if (const Object* child = tree_.find(*c); child && within(*child)) next = child;
      if (next) at = next;
      in = next;
    }
    return reply_to(m, [&](DBusMessageIter* it) {
      // Nothing is found when no child of the object holds the point, even if the object itself
      // does; the answer is then the null reference.
      if (at)
        put_object(it, at->id);
      else
        atspi::put_ref(it, "", "/org/a11y/atspi/null");
    });
  }
  if (member == "GetLayer")
    return reply_to(m, [&](DBusMessageIter* it) {
      atspi::put(it, std::uint32_t{o.id == atspi::frame_id ? layer_window : layer_widget});
    });
  if (member == "GetMDIZOrder")
    return reply_to(m, [](DBusMessageIter* it) {
      // libdbus copies as many bytes as the type code says, so the variable must be exactly 16
      // bits wide.
      const dbus_int16_t z = 0;
      dbus_message_iter_append_basic(it, DBUS_TYPE_INT16, &z);
    });
  if (member == "GetAlpha")
    return reply_to(m, [](DBusMessageIter* it) {
      // A double for the same reason: an int here would be copied as if it were eight bytes of
      // floating point.
      const double alpha = 1;
      dbus_message_iter_append_basic(it, DBUS_TYPE_DOUBLE, &alpha);
    });
  if (member == "GrabFocus") {
    const rt::SemanticNode* n = tree_.node_of(o);
    // The root and the frame have no node behind them, so they answer false.
    const bool taken = n && rt::takes_focus(*n);
    // game_ is set during update() only, so calls must be served from there. The reply tells that
    // the node takes the focus and that the event was handed over; it does not read the focus back
    // from the game.
    if (taken) game_->input({rt::InputEvent::focus, 0, 0, 0, o.node});
    return reply_to(m, [&](DBusMessageIter* it) { atspi::put_bool(it, taken); });
  }
  return nullptr;
}

DBusMessage* AtspiBridge::action(DBusMessage* m, const Object& o) {
  const std::string_view member = dbus_message_get_member(m);
  // The node is used without a null check because answer() lets only objects for which acts()
  // holds come here.
  const bool dialog = tree_.node_of(o)->role == rt::Role::dialog;
  const char* action_name = dialog ? "close" : "click";
  // Kept in a local because `what` may point into it until the reply is filled.
  const std::string said = description(o);
  // A button is described by what it leads to, such as a list or a page, and by a plain phrase
  // when description() has nothing to say.
  const char* what = dialog ? "Closes it" : said.empty() ? "Presses it" : said.c_str();
  if (member == "GetActions")
    return reply_to(m, [&](DBusMessageIter* it) {
      // The array has a single entry of name, description and key binding. Index 0 below and
      // NActions in put_property() must agree with it.
      atspi::put_container(it, DBUS_TYPE_ARRAY, "(sss)", [&](DBusMessageIter* a) {
        atspi::put_container(a, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* s) {
          atspi::put(s, action_name);
          atspi::put(s, what);
          atspi::put(s, "");
        });
      });
    });
  std::int32_t i = 0;
  // GetActions is dealt with above because it takes no index; the rest of the action calls do.
  if (!read_index(m, i)) return nullptr;
  if (i != 0) return invalid(m, "It has one action");
  if (member == "GetName" || member == "GetLocalizedName")
    return reply_to(m, [&](DBusMessageIter* it) { atspi::put(it, action_name); });
  if (member == "GetDescription")
    return reply_to(m, [&](DBusMessageIter* it) { atspi::put(it, what); });
  if (member == "GetKeyBinding")
    return reply_to(m, [](DBusMessageIter* it) { atspi::put(it, ""); });
  if (member == "DoAction") {
    // A link answers false when its page could not be written or opened.
    bool done = game_->activate(o.node);
    // Runs before the reply is made, so the reader's answer covers the opening as well. It is
    // skipped when the activation failed, and when no callback is set the game's own answer
    // stands.
    if (done && open_page_due) done = open_page_due();
    return reply_to(m, [&](DBusMessageIter* it) { atspi::put_bool(it, done); });
  }
  return nullptr;
}

// Get, GetAll and Set for all the interfaces. What an object has, and its values, come from
// put_property(), so Get and GetAll cannot disagree.
DBusMessage* AtspiBridge::properties(DBusMessage* m, const Object& o) {
  const std::string_view member = dbus_message_get_member(m);
  const char* iface = nullptr;
  const char* prop = nullptr;
  if (member == "Get") {
    if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &prop,
                               DBUS_TYPE_INVALID))
      return invalid(m, "Which property?");
    DBusMessage* r = reply_to(m, [&](DBusMessageIter* it) {
      // Whether the property exists turns out only while the reply is being filled, so `prop` set
      // to null carries the failure out of the lambda. The half-made reply is then dropped for an
      // error.
      if (!put_property(it, o, iface, prop)) prop = nullptr;
    });
    if (prop || !r) return r;
    dbus_message_unref(r);
    return dbus_message_new_error(m, "org.freedesktop.DBus.Error.UnknownProperty",
                                  "No such property");
  }
  if (member == "GetAll") {
    if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &iface, DBUS_TYPE_INVALID))
      return invalid(m, "Which interface?");
    // The names of every interface's properties together; put_property() picks out those that
    // belong to the one asked for. A property added there must be added here too, or GetAll will
    // not list it.
    static constexpr const char* all[] = {
        "Name",        "Description", "Parent",       "ChildCount", "Locale",  "AccessibleId",
        "ToolkitName", "Version",     "AtspiVersion", "Id",         "NActions"};
    return reply_to(m, [&](DBusMessageIter* it) {
      atspi::put_container(it, DBUS_TYPE_ARRAY, "{sv}", [&](DBusMessageIter* a) {
        for (const char* p : all) {
          // Asked without an iterator first, since a dictionary entry, once opened, must get both
          // its key and its value. An interface without properties gives an empty dictionary.
          if (!put_property(nullptr, o, iface, p)) continue;  // not the interface's
          atspi::put_container(a, DBUS_TYPE_DICT_ENTRY, nullptr, [&](DBusMessageIter* e) {
            atspi::put(e, p);
            put_property(e, o, iface, p);
          });
        }
      });
    });
  }
  if (member == "Set") {
    // The registry numbers the applications that join it.
    DBusMessageIter it, v;
    // Read step by step because the value is a variant, which has to be entered with an iterator
    // of its own.
    if (!dbus_message_iter_init(m, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING)
      return invalid(m, "Which property?");
    dbus_message_iter_get_basic(&it, &iface);
    dbus_message_iter_next(&it);
    if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return invalid(m, "Which?");
    dbus_message_iter_get_basic(&it, &prop);
    dbus_message_iter_next(&it);
    // One write is accepted: Id, on the root, under the application interface. Everything else is
    // refused before the value is looked at.
    if (o.id != atspi::root_id || std::string_view(iface) != application_iface ||
        std::string_view(prop) != "Id" || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT)
      return dbus_message_new_error(m, DBUS_ERROR_PROPERTY_READ_ONLY, "Only the Id is set");
    dbus_message_iter_recurse(&it, &v);
    if (dbus_message_iter_get_arg_type(&v) != DBUS_TYPE_INT32) return invalid(m, "An int32");
    // Get returns this number again as the root's Id.
    dbus_message_iter_get_basic(&v, &app_id_);
    // An empty reply, as the table gives Set no out arguments.
    return dbus_message_new_method_return(m);
  }
  return nullptr;
}

// One property as a variant; false (nothing written) for one the object
// lacks. With no iterator, only whether it has it.
bool AtspiBridge::put_property(DBusMessageIter* it, const Object& o, std::string_view iface,
                               std::string_view prop) const {
  // Returns true with or without an iterator, so the test for a property and the writing of it go
  // through the same conditions and cannot drift apart.
  const auto variant = [&](const char* signature, const auto& fill) {
    if (it) atspi::put_container(it, DBUS_TYPE_VARIANT, signature, fill);
    return true;
  };
  // Wraps a string as a variant; `number` does the same for an int32. The value is worked out even
  // when only existence is asked.
  const auto text = [&](const std::string& s) {
    return variant("s", [&](DBusMessageIter* v) { atspi::put(v, s); });
  };
  const auto number = [&](std::int32_t i) {
    return variant("i", [&](DBusMessageIter* v) { atspi::put(v, i); });
  };
  if (iface == accessible_iface) {
    if (prop == "Name") return text(name(o));
    if (prop == "Description") return text(description(o));
    // For the root this is the desktop, which put_object() writes for no_id.
    if (prop == "Parent")
      return variant("(so)", [&](DBusMessageIter* v) { put_object(v, o.parent); });
    if (prop == "ChildCount") return number(static_cast<std::int32_t>(o.children.size()));
    if (prop == "Locale") return text(locale);
    if (prop == "AccessibleId") return text("");
  }
  if (iface == application_iface && o.id == atspi::root_id) {
    if (prop == "ToolkitName") return text("SDL");
    if (prop == "Version") {
      SDL_version v;
      // Gives the version of the SDL library in use at run time, which can differ from the headers
      // the app was built with.
      SDL_GetVersion(&v);
      return text(std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                  std::to_string(v.patch));
    }
    if (prop == "AtspiVersion") return text("2.1");
    if (prop == "Id") return number(app_id_);
  }
  // Asked of an object that has no action, NActions does not exist, rather than being 0.
  if (iface == action_iface && acts(o) && prop == "NActions") return number(1);
  return false;
}

}  // namespace sdl
