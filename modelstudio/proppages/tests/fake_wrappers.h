#pragma once
// Fake property interfaces for the page tests, one small class per
// interface; a test wrapper offers exactly the interfaces it derives from
// (Fake<...>). Every setter appends "what:value" to the shared call log and
// answers what the test set.
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/tests/vector_name_list.h"
#include "procdata/core/name_list_iter.h"

namespace pm::test {

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}
inline BOOL Logged(const std::string& what, const std::string& value, BOOL answer = TRUE) {
  CallLog().push_back(what + ":" + value);
  return answer;
}

template <class... Interfaces>
class Fake : public XVBaseWrapper, public Interfaces... {
 public:
  Fake() : XVBaseWrapper(nullptr, nullptr, "Name:") {}
  void UpdateDisplay() override {}
};

class FakeName : public XVBaseNameProp {
 public:
  std::string name = "Order Entry";
  BOOL editable = TRUE;
  void GetName(std::string& out) override { out = name; }
  BOOL SetName(std::string n) override { return Logged("name", name = n); }
  BOOL IsNameEditable() override { return editable; }
};

class FakeDefinition : public XVBaseDefinitionProp {
 public:
  std::string text = "What it is";
  BOOL answer = TRUE;
  void GetDefinition(std::string& out) override { out = text; }
  BOOL SetDefinition(std::string t) override { return Logged("definition", text = t, answer); }
};

class FakeNote : public XVBaseNoteProp {
 public:
  std::string text = "A note";
  void GetNote(std::string& out) override { out = text; }
  BOOL SetNote(std::string t) override { return Logged("note", text = t); }
};

class FakeSource : public XVBaseSourceProp {
 public:
  std::string text = "Interviews";
  void GetSource(std::string& out) override { out = text; }
  BOOL SetSource(std::string t) override { return Logged("source", text = t); }
};

class FakeDiagramText : public XVBaseDiagramTextProp {
 public:
  std::string text = "The diagram's text";
  void GetDiagramText(std::string& out) override { out = text; }
  BOOL SetDiagramText(std::string t) override { return Logged("diagramtext", text = t); }
};

class FakeAuthor : public XVBaseAuthorProp {
 public:
  std::string author = "Kim";
  BOOL hasAuthor = TRUE;
  void GetAuthor(std::string& out) override { out = author; }
  BOOL SetAuthor(std::string a) override { return Logged("author", author = a); }
  BOOL IsAuthorEditable() override { return hasAuthor; }
};

class FakeUOW : public XVBaseUOWProp {
 public:
  std::string objects = "Orders", facts = "Paid", constraints = "Weekdays",
              description = "Checks orders";
  BOOL answers[4] = {TRUE, TRUE, TRUE, TRUE};  // objects, facts, description, constraints
  void GetFacts(std::string& out) override { out = facts; }
  BOOL SetFacts(std::string t) override { return Logged("facts", facts = t, answers[1]); }
  void GetObjects(std::string& out) override { out = objects; }
  BOOL SetObjects(std::string t) override { return Logged("objects", objects = t, answers[0]); }
  void GetConstraints(std::string& out) override { out = constraints; }
  BOOL SetConstraints(std::string t) override {
    return Logged("constraints", constraints = t, answers[3]);
  }
  void GetDescription(std::string& out) override { out = description; }
  BOOL SetDescription(std::string t) override {
    return Logged("description", description = t, answers[2]);
  }
};

class FakeStatus : public XVBaseStatusProp {
 public:
  int kind = 1, index = 2;
  std::string text;
  int GetStatusKind() override { return kind; }
  int GetStatusIndex() override { return index; }
  void GetStatusText(std::string& out) override { out = text; }
  BOOL SetStatus(int mode, int code, std::string t) override {
    return Logged("status", std::to_string(mode) + "," + std::to_string(code) + "," + t,
                  mode == 1 || mode == 2);
  }
};

class FakeDates : public XVBaseDateProp {
 public:
  std::string format = "MM/DD/YYYY", creation = "01/02/2020", revision = "03/04/2021",
              system = "05/06/2022";
  std::vector<std::string> invalid;
  void GetDateFormat(std::string& out) override { out = format; }
  BOOL IsValidDate(std::string t) override {
    for (const std::string& bad : invalid) {
      if (t == bad) return FALSE;
    }
    return TRUE;
  }
  void GetCreationDate(std::string& out) override { out = creation; }
  BOOL SetCreationDate(std::string t) override { return Logged("creation", t); }
  void GetRevisionDate(std::string& out) override { out = revision; }
  BOOL SetRevisionDate(std::string t) override { return Logged("revision", t); }
  void GetSystemDate(std::string& out) override { out = system; }
};

class FakeTextBlock : public XVTextBlockProp {
 public:
  std::string normal = "Normal text", purpose = "Purpose text", viewpoint = "Viewpoint text";
  int kind = 3, pageType = 0;
  void GetText(std::string& out) override { out = normal; }
  BOOL SetText(std::string t) override { return Logged("normal", t); }
  void GetPurpose(std::string& out) override { out = purpose; }
  BOOL SetPurpose(std::string t) override { return Logged("purpose", t); }
  void GetViewpoint(std::string& out) override { out = viewpoint; }
  BOOL SetViewpoint(std::string t) override { return Logged("viewpoint", t); }
  void GetPageType(int& out) override { out = pageType; }
  void GetTextKind(int& out) override { out = kind; }
};

class FakeCNumber : public XVDiagramCNumberProp {
 public:
  std::string text = "C-12";
  BOOL answer = TRUE;
  void GetCNumber(std::string& out) override { out = text; }
  BOOL SetCNumber(std::string t) override { return Logged("cnumber", t, answer); }
};

class FakeUsedAt : public XVDiagramUsedAtProp {
 public:
  std::string text = "A0";
  BOOL answer = TRUE;
  void GetUsedAt(std::string& out) override { out = text; }
  BOOL SetUsedAt(std::string t) override { return Logged("usedat", t, answer); }
};

class FakePageNumber : public XVDiagramPageNumProp {
 public:
  std::string text = "7";
  BOOL answer = TRUE;
  void GetPageNumber(std::string& out) override { out = text; }
  BOOL SetPageNumber(std::string t) override { return Logged("pagenumber", t, answer); }
};

class FakeNodeNumber : public XVDiagramNodeNumProp {
 public:
  std::string text = "A1";
  BOOL shown = TRUE, editable = TRUE, answer = TRUE;
  void GetNodeNumber(std::string& out) override { out = text; }
  BOOL SetNodeNumber(std::string t) override { return Logged("nodenumber", t, answer); }
  BOOL IsNodeNumberShown() override { return shown; }
  BOOL IsNodeNumberEditable() override { return editable; }
};

class FakeScenario : public XVDiagramScenarioProp {
 public:
  std::string text = "Rush order";
  BOOL has = TRUE, answer = TRUE;
  void GetScenario(std::string& out) override { out = text; }
  BOOL SetScenario(std::string t) override { return Logged("scenario", t, answer); }
  BOOL IsScenario() override { return has; }
};

using VectorIter = VectorNameList;

// A node tree: its name follows the chosen top activity, as the wrapper's
// does when the tree has no name of its own.
class FakeNodeTree : public XVBaseNodeNameProp, public XVBaseNameListProp {
 public:
  std::string name = "Sales Tree";
  int root = 1, levels = 4;
  VectorIter list;
  std::vector<int> validated;
  void GetName(std::string& out) override { out = name; }
  BOOL SetName(std::string n) override { return Logged("name", name = n); }
  int GetSelectedRoot() override { return root; }
  void GetModelText(std::string& out) override { out.clear(); }
  void GetDefaultText(std::string& out) override { out = name; }
  int GetLevelCount() override { return levels; }
  void SetLevelCount(int n) override { Logged("levels", std::to_string(levels = n)); }
  BOOL ValidateLevelCount(int n) override {
    validated.push_back(n);
    return n >= 2 && n <= 9999 ? TRUE : FALSE;
  }
  void SetRootValue(int tag) override { Logged("root", std::to_string(tag)); }
  XVBaseNameListIter* GetNameList() override { return &list; }
  BOOL AcceptListName(std::string n, int tag) override {
    name = n;
    Logged("accept", n + "," + std::to_string(tag));
    return FALSE;
  }
};

class FakeNodeStyle : public XVBaseNodeStyleProp {
 public:
  int values[7] = {1, 0, 1, 255, 0, 1, 1};  // bullet, numbers, boxes, size, kit, title, lines
  int GetBulletLastLevel() override { return values[0]; }
  int GetDrawNodeNumbers() override { return values[1]; }
  int GetDrawBoxes() override { return values[2]; }
  int GetBoxStyle() override { return values[3]; }
  int GetIncludeKit() override { return values[4]; }
  int GetIncludeTitle() override { return values[5]; }
  int GetConnectionStyle() override { return values[6]; }
  int GetBoxContents() override { return 0; }
  void SetBulletLastLevel(int v) override { Logged("bullet", std::to_string(v)); }
  void SetDrawNodeNumbers(int v) override { Logged("numbers", std::to_string(v)); }
  void SetDrawBoxes(int v) override { Logged("boxes", std::to_string(v)); }
  void SetBoxStyle(int v) override { Logged("boxsize", std::to_string(v)); }
  void SetIncludeKit(int v) override { Logged("kit", std::to_string(v)); }
  void SetIncludeTitle(int v) override { Logged("title", std::to_string(v)); }
  void SetConnectionStyle(int v) override { Logged("lines", std::to_string(v)); }
  void SetBoxContents(int) override {}
};

class FakeJunction : public XVBaseJunctionTypeProp {
 public:
  int type = 8;
  void GetJunctionType(int& out) override { out = type; }
  BOOL SetJunctionType(int t) override { return Logged("junction", std::to_string(t)); }
};

}  // namespace pm::test
