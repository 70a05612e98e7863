#pragma once
// Where the browser keeps a host that one of its parts hands over: the
// installed host, or the part's default while none is. The slot does not
// own the host.
namespace pm::reportnav {

template <typename Host, typename Default>
class HostSlot {
 public:
  // Puts the host in (null puts the default back) and answers the one it
  // replaces.
  Host* Set(Host* host) {
    Host* previous = current_;
    current_ = host != nullptr ? host : &default_;
    return previous;
  }
  Host& Get() { return *current_; }

 private:
  Default default_;
  Host* current_ = &default_;
};

// The one slot of a host type, made on first use and never destroyed: the
// library's unloading may still reach a part (deleting nodes and results,
// ending edits) after other statics are gone.
template <typename Host, typename Default>
HostSlot<Host, Default>& SharedHostSlot() {
  static auto* slot = new HostSlot<Host, Default>();
  return *slot;
}

}  // namespace pm::reportnav
