#pragma once
// The data usage check against arrows, which the reports subsystem builds
// above the model files and the exchange file: it drops the CRUD and IRUN
// rows whose arrow no longer meets its activity on a diagram and packs both
// tables. A save to the repository, a split and the exchange file writer ask
// for it; the reports' window part hands its host over at start-up.
struct sModel;

namespace pm::modelfiles {

class DataUsageCheck {
 public:
  virtual ~DataUsageCheck() = default;
  // Runs the check on the model; false when no check ran and the rows stand
  // as they are.
  virtual bool refreshDataUsage(sModel* model) = 0;
};

// No check: nothing runs.
class NoDataUsageCheck : public DataUsageCheck {
 public:
  bool refreshDataUsage(sModel*) override { return false; }
};

// The host is not owned; null puts NoDataUsageCheck back.
void SetDataUsageCheck(DataUsageCheck* check);
DataUsageCheck& CurrentDataUsageCheck();

}  // namespace pm::modelfiles
