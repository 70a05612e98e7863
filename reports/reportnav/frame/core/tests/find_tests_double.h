#pragma once
// Find tests as the find in result sets would give them (it is not built
// yet): the report gets criteria whose column tests are the given ones.
#include <string>
#include <vector>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"

namespace report_test {

inline std::vector<pm::reportnav::report::FindTest>& DoubledFindTests() {
  static std::vector<pm::reportnav::report::FindTest> tests;
  return tests;
}

inline void UseFindTests(pm::reportnav::report::CReport* report,
                         std::vector<pm::reportnav::report::FindTest> tests) {
  using namespace pm::reportnav::report;
  static int criteria = 0;
  DoubledFindTests() = std::move(tests);
  struct DoubledCriteria final : NoFindCriteria {
    bool criteriaTest(void*, LONG column, WORD& flags, std::string&) override {
      for (const FindTest& t : DoubledFindTests())
        if (t.column == column) {
          flags = t.flags;
          return true;
        }
      return false;
    }
    bool findTests(CReport*, std::vector<FindTest>& out) override {
      out = DoubledFindTests();
      return true;
    }
  };
  static DoubledCriteria doubled;
  SetFindCriteriaHost(&doubled);
  report->SetFindCriteria(&criteria);
}

}  // namespace report_test
