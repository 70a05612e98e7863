#pragma once
// Where the repository models keep a host that tests hand over: the handed
// host, or the built one while none is. The slot does not own the handed
// host. Read only inside the library (each of its users keeps one slot).
namespace pm::repomodels {

template <typename Host, typename Built>
class HostSlot {
 public:
  // Puts the host in (null puts the built one back) and answers the one it
  // replaces (null when that was the built one).
  Host* Set(Host* host) {
    Host* previous = handed_;
    handed_ = host;
    return previous;
  }
  Host& Get() { return handed_ != nullptr ? *handed_ : built_; }

 private:
  Built built_;
  Host* handed_ = nullptr;
};

// The one slot of a host type, made on first use and never destroyed: an
// object released while the process ends may still reach it.
template <typename Host, typename Built>
HostSlot<Host, Built>& SlotOf() {
  static auto* slot = new HostSlot<Host, Built>();
  return *slot;
}

}  // namespace pm::repomodels
