#pragma once
// A fake provider of model directories: a collection over numbered
// elements, its iterator, and directories that record what they were asked.
#include <string>
#include <utility>
#include <vector>

#include "automation/autoapi/provider/model_directory_factories.h"
#include "automation/autoapi/tests/autoapi_test.h"

namespace Ulmec::test {

using namespace UlmecProxy;

// What the fake provider was asked.
struct Calls {
  std::vector<std::pair<std::string, std::string>> adds;
  std::vector<std::pair<std::uintptr_t, bool>> removes;
  std::vector<NameList> bagNames;
  std::vector<bool> bagAsString;
  std::vector<std::pair<std::string, std::string>> locates;
  bool throwOnRemove = false;
  bool addNothing = false;
  int nextNumber = 100;
  std::vector<int> elements{1, 2, 3};
};

class FakeDirectoryCollection : public FakeProxy<IModelDirectoryCollectionProxy> {
 public:
  explicit FakeDirectoryCollection(Calls& calls) : calls_(calls) {}
  std::unique_ptr<IProxyConstructorContext> Add(const std::string& locator,
                                                const std::string& disposition) override {
    calls_.adds.emplace_back(locator, disposition);
    if (calls_.addNothing) return nullptr;
    return std::make_unique<NumberContext>(calls_.nextNumber++);
  }
  void Remove(std::uintptr_t id, bool disconnect) override {
    if (calls_.throwOnRemove)
      ThrowProxyError(ProxyError("the directory is busy", ULMEC_TEVRO_FILE_OPEN));
    calls_.removes.emplace_back(id, disconnect);
  }
  Calls& calls_;
};

class FakeIterator : public FakeProxy<IModelDirectoryIteratorProxy> {
 public:
  explicit FakeIterator(std::vector<int> elements) : elements_(std::move(elements)) {}
  void First() override {
    at_ = 0;
    ++firsts;
  }
  long GetCount() override {
    if (failCount) ThrowProxyError(ProxyError("cannot count", ULMEC_TEVRO_NOOBJECT));
    return unknownCount ? -1 : static_cast<long>(elements_.size());
  }
  bool IsDone() override { return at_ >= elements_.size(); }
  void Clone(ProxyPtr<IIteratorProxy>& copy) override { copy = new FakeIterator(elements_); }
  void Next() override { ++at_; }
  bool unknownCount = false;
  bool failCount = false;
  int firsts = 0;

  const IProxyConstructorContext* GetCurrentContext() override {
    if (IsDone()) return nullptr;
    current_ = std::make_unique<NumberContext>(elements_[at_]);
    return current_.get();
  }

 private:
  std::vector<int> elements_;
  std::size_t at_ = 0;
  std::unique_ptr<NumberContext> current_;
};

class FakeDirectory : public FakeProxy<IModelDirectoryProxy> {
 public:
  FakeDirectory(Calls& calls, int number) : calls_(calls), number_(number) {}
  std::string GetName() override { return "Directory " + std::to_string(number_); }
  std::string GetLocator() override { return "tevro://folder/" + std::to_string(number_); }
  long GetType() override { return 1; }
  long GetFlags() override { return 3; }
  std::unique_ptr<IProxyConstructorContext> LocateDirectory(const std::string& l,
                                                            const std::string& f) override {
    calls_.locates.emplace_back(l, f);
    found_ = 0;
    return LocateDirectoryNext();
  }
  std::unique_ptr<IProxyConstructorContext> LocateDirectoryNext() override {
    if (found_ >= 2) return nullptr;
    return std::make_unique<NumberContext>(number_ * 10 + ++found_);
  }
  // Units are found only under the locator "units": one, numbered 500 + the directory's number.
  std::unique_ptr<IProxyConstructorContext> LocateDirectoryUnit(const std::string& l,
                                                                const std::string& f) override {
    calls_.locates.emplace_back(l, f);
    unitsLeft_ = l == "units" ? 1 : 0;
    return LocateDirectoryUnitNext();
  }
  std::unique_ptr<IProxyConstructorContext> LocateDirectoryUnitNext() override {
    if (unitsLeft_ == 0) return nullptr;
    --unitsLeft_;
    return std::make_unique<NumberContext>(500 + number_);
  }
  bool DirectoryExists(const std::string& l) override { return l == "there"; }
  bool DirectoryUnitExists(const std::string&) override { return false; }
  void GetPropertyBag(PropertyList& bag, const NameList& names, bool asString) override {
    calls_.bagNames.push_back(names);
    calls_.bagAsString.push_back(asString);
    for (const std::string& n : names) bag.push_back({n, pm::com::Variant(GetName())});
  }
  // Directories numbered 0 are not registered members.
  std::uintptr_t GetRegistrationId() override { return static_cast<std::uintptr_t>(number_); }

 private:
  Calls& calls_;
  int number_;
  int found_ = 0;
  int unitsLeft_ = 0;
};

class FakeUnit : public FakeProxy<IModelDirectoryUnitProxy> {
 public:
  FakeUnit(Calls& calls, int number) : calls_(calls), number_(number) {}
  std::string GetName() override { return "Unit " + std::to_string(number_); }
  std::string GetLocator() override { return "tevro://unit/" + std::to_string(number_); }
  long GetType() override { return 2; }
  long GetFlags() override { return 0; }
  void GetPropertyBag(PropertyList& bag, const NameList& names, bool asString) override {
    calls_.bagNames.push_back(names);
    calls_.bagAsString.push_back(asString);
    bag.push_back({"Locator", pm::com::Variant(GetLocator())});
  }

 private:
  Calls& calls_;
  int number_;
};

inline ModelDirectoryFactories FakeFactories(Calls& calls) {
  ModelDirectoryFactories f;
  f.collection = [&calls](ProxyPtr<IModelDirectoryCollectionProxy>& out, IApplicationProxy*,
                          const IProxyConstructorContext*) {
    out = new FakeDirectoryCollection(calls);
  };
  f.iterator = [&calls](ProxyPtr<IModelDirectoryIteratorProxy>& out,
                        IModelDirectoryCollectionProxy*, const IProxyConstructorContext*) {
    out = new FakeIterator(calls.elements);
  };
  f.directory = [&calls](ProxyPtr<IModelDirectoryProxy>& out, IModelDirectoryCollectionProxy*,
                         const IProxyConstructorContext* item) {
    out = new FakeDirectory(calls, NumberOf(item));
  };
  f.unit = [&calls](ProxyPtr<IModelDirectoryUnitProxy>& out, IModelDirectoryProxy*,
                    const IProxyConstructorContext* item) {
    out = new FakeUnit(calls, NumberOf(item));
  };
  return f;
}

}  // namespace Ulmec::test
