// Arbitrary bytes as the texts a report run takes from outside: a title
// with macros (from a template file) and the values of a record set with a
// nested table (from the model), written as delimited text under export
// settings the first byte picks. Checks: expansion leaves a text without
// "%" alone; a quoted value unquotes back to the value; finished lines end
// with exactly one line end; the flattened lines of a record whose nested
// table has n rows are max(n, 1).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "reports/rptdesigner/core/csv_target.h"
#include "reports/rptdesigner/core/macros.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/testing/fake_model.h"

namespace {

using namespace pm::rptdesigner::testing;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_jxr_text_output: %s\n", why);
  std::abort();
}

std::tm FixedTime() {
  std::tm tm{};
  tm.tm_year = 100;
  tm.tm_mday = 1;
  tm.tm_hour = 12;
  return tm;
}

std::vector<std::string> Split(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  return parts;
}

FakeValue Text(const std::string& s) {
  FakeValue v;
  v.type = JXR_COLUMN_TEXT;
  v.text = s;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static FakeModel model;
  FakeModel::current = &model;
  model.modelName = "Model";
  GetJXRReportRunner()->SetInterface(&FakeModel::GetMOInterface);
  pm::rptdesigner::SetMacroClock(&FixedTime);

  const uint8_t pick = data[0];
  std::vector<std::string> parts = Split(data + 1, size - 1);

  // The title with its macros.
  std::string title = parts[0];
  ExpandTextMacros(title);
  if (parts[0].find('%') == std::string::npos && title != parts[0]) Fail("text without % changed");

  // The export settings.
  CJXRTemplate* t = GetJXRTemplate();
  if (t->GetElementCount() == 0) {
    t->SetNameAndExtension("T", "jxr");
    t->AddDocumentElement();
  }
  CJXRExportSettings e;
  e.m_nDelimiterKind = pick & 3;
  e.m_nTextQualifier = (pick >> 2) % 3;
  e.m_bDuplicates = (pick >> 4) & 1;
  const char* fixed[] = {",", "\t", " "};
  e.m_sDelimiter = e.m_nDelimiterKind < 3 ? fixed[e.m_nDelimiterKind]
                                          : (parts.size() > 1 ? parts[1] : std::string("::"));
  dynamic_cast<CJXRDocFormat*>(t->GetElement(0)->GetFormat())->SetExportSettings(e);
  CGenCSVTarget target(nullptr, nullptr);

  const std::string q = e.m_nTextQualifier == 0 ? "\"" : e.m_nTextQualifier == 1 ? "'" : "";
  for (const std::string& value : parts) {
    const std::string quoted = target.Quote(value);
    std::string back = quoted;
    if (!q.empty() && quoted.size() >= 2 && quoted != value) {
      back.clear();
      const std::string inner = quoted.substr(1, quoted.size() - 2);
      for (size_t i = 0; i < inner.size(); ++i) {
        back += inner[i];
        if (inner[i] == q[0]) ++i;  // a doubled qualifier
      }
    }
    if (back != value) Fail("a quoted value does not read back");
    for (bool binary : {false, true}) {
      const std::string line = target.FinishLine(quoted + e.m_sDelimiter, binary);
      const std::string end = binary ? "\r\n" : "\n";
      if (line.size() < end.size() ||
          line.compare(line.size() - end.size(), end.size(), end) != 0) {
        Fail("a line without its line end");
      }
      if (binary && line.find('\r') != line.size() - 2) Fail("a carriage return inside a csv line");
    }
  }

  // A table (Name, Items (Label)) whose one record holds the parts as rows.
  auto tree = std::make_unique<CQueryTree>();
  FakeId rootId(1), nameId(2), itemsId(3), labelId(4);
  CQueryNode* root =
      tree->AddNode(CQueryInfo("Table", &rootId, std::make_unique<CJXRTabFormat>(title)));
  tree->AddNode(CQueryInfo("Name", &nameId, std::make_unique<CJXRColFormat>(parts[0])), root);
  CQueryNode* items =
      tree->AddNode(CQueryInfo("Items", &itemsId, std::make_unique<CJXRTabFormat>("Items")), root);
  tree->AddNode(CQueryInfo("Label", &labelId, std::make_unique<CJXRColFormat>("Label")), items);
  auto nested = std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT},
                                                std::vector<FakeId>{labelId});
  for (size_t i = 1; i < parts.size(); ++i) nested->AddRow({Text(parts[i])});
  FakeRecordSet set({JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET}, {nameId, itemsId});
  FakeValue n;
  n.type = JXR_COLUMN_RECORDSET;
  n.nested = nested;
  set.AddRow({Text(parts[0]), n});
  std::string header;
  target.AppendHeader(root, &set, header);
  const CSVRows rows = target.Flatten(root, &set);
  if (rows.lines.size() != parts.size() - 1) Fail("lines of the nested rows");
  if (parts.size() > 1 && rows.nCellCount != 2) Fail("cell count");
  return 0;
}
