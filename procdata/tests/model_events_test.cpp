#include "procdata/core/model_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "procdata/core/diagram.h"

namespace {

using pm::procdata::ModelChange;
using pm::procdata::ModelEvent;
using pm::procdata::ModelObjectKind;

// Records what it is told as "name:change/kind/id"; an optional action runs
// on each report, for the observers that change the list while told.
class Recorder : public pm::procdata::ModelObserver {
 public:
  Recorder(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  std::function<void()> action;
  void OnModelEvent(const ModelEvent& e) override {
    log_->push_back(name_ + ":" + std::to_string(static_cast<int>(e.change)) + "/" +
                    std::to_string(static_cast<int>(e.kind)) + "/" + std::to_string(e.id));
    if (action) action();
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

TEST(ModelEvents, ObserversAreToldInRegistrationOrderOnce) {
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log);
  pm::procdata::AddModelObserver(&a);
  pm::procdata::AddModelObserver(&b);
  pm::procdata::AddModelObserver(&a);  // twice registers once
  sModel model{};
  pm::procdata::NotifyModelChange(ModelChange::kRemoved, ModelObjectKind::kActivity, &model, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1/1/7", "b:1/1/7"}));
  pm::procdata::RemoveModelObserver(&a);
  pm::procdata::RemoveModelObserver(&b);
}

TEST(ModelEvents, TheEventCarriesItsModel) {
  struct Last : pm::procdata::ModelObserver {
    ModelEvent seen;
    void OnModelEvent(const ModelEvent& e) override { seen = e; }
  } last;
  pm::procdata::AddModelObserver(&last);
  sModel model{};
  pm::procdata::NotifyModelChange(ModelChange::kAdded, ModelObjectKind::kModel, &model);
  EXPECT_EQ(last.seen.model, &model);
  EXPECT_EQ(last.seen.change, ModelChange::kAdded);
  EXPECT_EQ(last.seen.id, -1);
  pm::procdata::RemoveModelObserver(&last);
}

// Changes of the list while a report is delivered: the one removed is not
// told (and may be destroyed), the one added waits for the next report.
TEST(ModelEvents, ListChangesDuringAReportTakeEffectSafely) {
  std::vector<std::string> log;
  Recorder late("late", &log);
  auto* victim = new Recorder("victim", &log);
  Recorder first("first", &log);
  first.action = [&] {
    if (victim) {
      delete victim;  // unregisters itself
      victim = nullptr;
    }
    pm::procdata::AddModelObserver(&late);
  };
  pm::procdata::AddModelObserver(&first);
  pm::procdata::AddModelObserver(victim);
  pm::procdata::NotifyModelChange(ModelChange::kRenamed, ModelObjectKind::kDiagram, nullptr, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first:2/2/2"}));
  log.clear();
  pm::procdata::NotifyModelChange(ModelChange::kChanged, ModelObjectKind::kModel, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"first:3/0/-1", "late:3/0/-1"}));
  pm::procdata::RemoveModelObserver(&first);
  pm::procdata::RemoveModelObserver(&late);
}

// An observer that throws leaves the notifier whole: one removed during
// that report is gone, and the next report reaches the rest.
TEST(ModelEvents, AThrowingObserverLeavesTheListWhole) {
  std::vector<std::string> log;
  Recorder other("other", &log);
  Recorder thrower("thrower", &log);
  thrower.action = [&] {
    pm::procdata::RemoveModelObserver(&other);
    throw 1;
  };
  pm::procdata::AddModelObserver(&thrower);
  pm::procdata::AddModelObserver(&other);
  EXPECT_THROW(
      pm::procdata::NotifyModelChange(ModelChange::kAdded, ModelObjectKind::kModel, nullptr), int);
  pm::procdata::RemoveModelObserver(&thrower);
  pm::procdata::AddModelObserver(&other);
  log.clear();
  pm::procdata::NotifyModelChange(ModelChange::kAdded, ModelObjectKind::kModel, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"other:0/0/-1"}));
}

}  // namespace
