#pragma once
// Hands a host to the library's setter for a scope and puts back the one
// it replaced, so that a test's double never outlives its hand-over.
namespace repomodels_test {

template <auto Set>
class Handed {
 public:
  template <typename Host>
  explicit Handed(Host* host) : previous_(Set(host)) {}
  ~Handed() { Set(previous_); }
  Handed(const Handed&) = delete;
  Handed& operator=(const Handed&) = delete;

 private:
  decltype(Set(nullptr)) previous_;
};

}  // namespace repomodels_test
