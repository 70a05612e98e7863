#pragma once
// Where a library keeps a host that another part (or a test) hands over:
// the handed host, or the library's default while none is. The slot does
// not own the handed host.
namespace pm::platform {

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

// The one slot of a host type, made on first use and never destroyed: an
// object released while the process ends (a library's unloading deleting
// nodes and results, a repository object dropped late) may still reach it
// after other statics are gone.
template <typename Host, typename Default>
HostSlot<Host, Default>& SharedHostSlot() {
  static auto* slot = new HostSlot<Host, Default>();
  return *slot;
}

}  // namespace pm::platform
