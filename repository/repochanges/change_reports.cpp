// The review's reports for the report browser.
#include "repository/repochanges/change_reports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "reportdata/labelmap/labelmap.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repochanges/update_script_list.h"

namespace pm::repochanges {
namespace {

DWORD Cell(Record r, int column) { return r != nullptr ? Layer().getProp(r, column) : 0; }

std::string Label(const std::string& name) {
  const char* label = KWGetLabelFromName(name.c_str());
  return label != nullptr ? label : name;
}

// A report's table: columns by name (through the label map) and typed cells.
class Table {
 public:
  Table(const char* name, DWORD rows, int columns) : m_table(rtm_create(name, rows, columns)) {}
  int Column(int type, const std::string& name, bool startsNull = false) {
    const int c = rtm_col_add(m_table, type, Label(name).c_str());
    if (startsNull) rtm_col_init_null(m_table, c);
    return c;
  }
  HRTMROW Row() { return m_row = rtm_row_add(m_table); }
  void Number(int column, long value) {
    rtm_row_set(m_table, m_row, column, RtmValue::Number(value));
  }
  void Text(int column, const std::string& text) {
    rtm_row_set(m_table, m_row, column, RtmValue::Text(text.c_str()));
  }
  HRTM Release() {
    const HRTM t = m_table;
    m_table = 0;
    return t;
  }
  ~Table() {
    if (m_table != 0) rtm_delete(m_table);
  }
  HRTM Handle() const { return m_table; }

 private:
  HRTM m_table;
  HRTMROW m_row = 0;
};

bool Ask(ReportProgress progress, LONG_PTR connection, long count) {
  return progress == nullptr || progress(reinterpret_cast<void*>(connection), nullptr, nullptr,
                                         static_cast<int>(count)) != 0;
}

std::string OperationText(DWORD kind) { return KindText(static_cast<int>(kind)); }

// The "old " and "new " values of a record's popup table for the
// object-and-property text as the record gives it.
struct Values {
  std::string oldValue, newValue;
  bool any = false;
};
Values PopupValues(Record r, const std::string& property) {
  Values v;
  const HRTM popup = Layer().popupInfo(r);
  if (popup == 0) return v;
  v.any = true;
  const int p = rtm_col_exists(popup, "property") ? rtm_col_index(popup, "property") : -1;
  const int value = rtm_col_exists(popup, "value") ? rtm_col_index(popup, "value") : -1;
  const std::string oldKey = ChangeString(kIdsOldPrefix) + property;
  const std::string newKey = ChangeString(kIdsNewPrefix) + property;
  if (p >= 0 && value >= 0) {
    for (DWORD i = 0; i < rtm_get_nrows(popup); ++i) {
      const HRTMROW row = rtm_nth_row(popup, i);
      const char* key = rtm_row_val(p, row).AsText();
      const char* text = rtm_row_val(value, row).AsText();
      if (key == nullptr || text == nullptr) continue;
      if (oldKey == key) v.oldValue = text;
      if (newKey == key) v.newValue = text;
    }
  }
  rtm_delete(popup);
  return v;
}

bool IsGraphical(Record r) {
  const DWORD converse = Cell(r, kConverse);
  return Cell(r, kOperation) == 3 &&
         Layer().isInternal(converse != 0 ? converse : Cell(r, kUpdate));
}

std::string ImageName(DWORD image) {
  std::string name = Layer().fileName(image);
  if (name.empty()) name = Layer().serverName(image);
  if (name.empty()) name = Layer().objectName(image);
  return name;
}

}  // namespace

HRTM NewReportList() {
  const HRTM t = rtm_create("script editor reports", 3, 4);
  rtm_col_add(t, RTM_COL_STRING, "Name");
  rtm_col_add(t, RTM_COL_STRING, "Path");
  for (const char* name : {"Definition", "Can Edit Report", "Can Edit Object"}) {
    const int c =
        rtm_col_add(t, std::strcmp(name, "Definition") == 0 ? RTM_COL_STRING : RTM_COL_SHORT, name);
    rtm_col_init_null(t, c);
  }
  rtm_col_init_null(t, rtm_col_add(t, RTM_COL_LONG, "Help Context Id"));
  return t;
}

void AddReport(HRTM list, const std::string& name, const std::string& definition) {
  const HRTMROW row = rtm_row_add(list);
  rtm_row_set(list, row, 0, RtmValue::Text(name.c_str()));
  const std::string path = ChangeString(kIdsScriptReportsPath) + name;
  rtm_row_set(list, row, 1, RtmValue::Text(path.c_str()));
  rtm_row_set(list, row, 2, RtmValue::Text(definition.c_str()));
}

std::string ReportDefinition(UINT pattern, const std::string& heading, long count) {
  std::string text = ChangeString(pattern);
  // "%s" first (when present), then "%ld".
  const size_t s = text.find("%s");
  if (s != std::string::npos) text.replace(s, 2, heading);
  const size_t n = text.find("%ld");
  if (n != std::string::npos) text.replace(n, 3, std::to_string(count));
  return text;
}

int UpdateScriptReport(CUpdateScript& list, const std::string& heading, RowFilter filter,
                       LONG_PTR connection, ReportProgress progress, HRTM* result) {
  *result = 0;
  if (progress != nullptr)
    progress(reinterpret_cast<void*>(connection), "$Rename", const_cast<char*>(heading.c_str()), 0);
  Table t("update script report", static_cast<DWORD>(std::max(list.m_nOperations, 1)), 9);
  const int cOp = t.Column(RTM_COL_STRING, "Operation");
  const int cClassId = t.Column(RTM_COL_SHORT, "~Class Id");
  const int cClass = t.Column(RTM_COL_STRING, "Class");
  const int cId = t.Column(RTM_COL_LONG, "~#Object Id");
  const int cName = t.Column(RTM_COL_STRING, "~#Object Name");
  const int cObject = t.Column(RTM_COL_STRING, "?Object");
  const int cProperty = t.Column(RTM_COL_STRING, "Property", true);
  const int cOld = t.Column(RTM_COL_STRING, "+Old Value", true);
  const int cNew = t.Column(RTM_COL_STRING, "+New Value", true);
  const int cCancelled = t.Column(RTM_COL_SHORT, "Cancelled");
  const int cProhibited = t.Column(RTM_COL_SHORT, "Prohibited");
  long updates = 0;
  bool cancelled = false;
  ForEachRecord(list.Displays(), [&](Record r) {
    if (cancelled) return;
    if (filter == RowFilter::kTopLevel && Cell(r, kTopLevel) == 0) return;
    if (filter == RowFilter::kVisible && !list.IsVisible(r)) return;
    const DWORD object = Cell(r, kObject);
    const DWORD kind = Cell(r, kOperation);
    t.Row();
    t.Text(cOp, OperationText(kind));
    t.Number(cClassId, Layer().objectClassId(object));
    t.Text(cClass, Label(Layer().objectClass(object)));
    t.Number(cId, static_cast<long>(Layer().objectId(object)));
    t.Text(cName, Layer().objectName(object));
    t.Text(cObject, Layer().designation(object, 512, 1));
    if (kind == 3) {
      std::string property;
      if (Layer().objectProperty(r, 127, property)) t.Text(cProperty, Label(property));
      const Values v = PopupValues(r, property);
      const std::string oldText = PlainText(v.oldValue);
      const std::string newText = PlainText(v.newValue);
      if (!oldText.empty()) t.Text(cOld, oldText);
      if (!newText.empty()) t.Text(cNew, newText);
      if (++updates % 10 == 0 && !Ask(progress, connection, updates)) cancelled = true;
    }
    const DWORD status = Cell(r, kStatus);
    t.Number(cCancelled, status == 1 ? 1 : 0);
    t.Number(cProhibited, status == 2 ? 1 : 0);
  });
  if (cancelled) return 4;
  *result = t.Release();
  return 0;
}

int ConflictsReport(CUpdateScript& left, LONG_PTR connection, ReportProgress progress,
                    HRTM* result) {
  *result = 0;
  Table t("conflicts report", static_cast<DWORD>(std::max(left.m_nConflicts, 1)), 10);
  const int cClassId = t.Column(RTM_COL_SHORT, "~Class Id");
  const int cClass = t.Column(RTM_COL_STRING, "Class");
  const int cId = t.Column(RTM_COL_LONG, "~#Object Id");
  const int cName = t.Column(RTM_COL_STRING, "~#Object Name");
  const int cObject = t.Column(RTM_COL_STRING, "?Object");
  const int cFileOp = t.Column(RTM_COL_STRING, "File Operation");
  const int cServerOp = t.Column(RTM_COL_STRING, "Server Operation");
  const int cProperty = t.Column(RTM_COL_STRING, "Property", true);
  const int cFile = t.Column(RTM_COL_STRING, "+File Value", true);
  const int cServer = t.Column(RTM_COL_STRING, "+Server Value", true);
  const int cToggled = t.Column(RTM_COL_SHORT, "Toggled");
  if (left.Partner() == nullptr) {
    *result = t.Release();
    return 0;
  }
  long rows = 0;
  bool cancelled = false;
  ForEachRecord(left.Displays(), [&](Record r) {
    if (cancelled) return;
    const DWORD partnerHandle = Cell(r, kPartner);
    if (partnerHandle == 0) return;
    Record p = Layer().recordOfHandle(partnerHandle);
    const DWORD object = Cell(r, kObject);
    t.Row();
    t.Number(cClassId, Layer().objectClassId(object));
    t.Text(cClass, Label(Layer().objectClass(object)));
    t.Number(cId, static_cast<long>(Layer().objectId(object)));
    t.Text(cName, Layer().objectName(object));
    t.Text(cObject, Layer().designation(object, 512, 1));
    t.Text(cFileOp, OperationText(Cell(r, kOperation)));
    t.Text(cServerOp, OperationText(Cell(p, kOperation)));
    if (Cell(r, kOperation) == 3 || Cell(p, kOperation) == 3) {
      std::string mine, theirs;
      Layer().objectProperty(r, 127, mine);
      if (p != nullptr) Layer().objectProperty(p, 127, theirs);
      const Values vm = PopupValues(r, mine);
      const Values vt = p != nullptr ? PopupValues(p, theirs) : Values{};
      t.Text(cProperty, Label(vm.any ? mine : theirs));
      if (!vm.newValue.empty()) t.Text(cFile, vm.newValue);
      if (!vt.newValue.empty()) t.Text(cServer, vt.newValue);
    }
    t.Number(cToggled, static_cast<long>(Cell(r, kToggleMark)));
    if (++rows % 10 == 0 && !Ask(progress, connection, rows)) cancelled = true;
  });
  if (cancelled) return 4;
  *result = t.Release();
  return 0;
}

long CountMatches(DWORD target) {
  std::vector<DWORD> objects;
  if (target == 0 || !Layer().contents(target, objects)) return 0;
  return static_cast<long>(std::count_if(objects.begin(), objects.end(), [](DWORD o) {
    return Layer().association(o, "Image") != 0;
  }));
}

int MatchReport(DWORD target, LONG_PTR connection, ReportProgress progress, HRTM* result) {
  *result = 0;
  std::vector<DWORD> objects;
  if (target == 0 || !Layer().contents(target, objects)) return 3;
  const long count = CountMatches(target);
  if (count == 0) return 3;
  Table t("match report", static_cast<DWORD>(count), 18);
  struct Side {
    int classId, cls, id, name, designation;
  };
  auto side = [&](const char* what, bool withId) {
    Side s{};
    s.classId = t.Column(RTM_COL_SHORT, std::string("~") + what + " Class Id");
    s.cls = t.Column(RTM_COL_STRING, std::string(what) + " Class");
    s.id = withId ? t.Column(RTM_COL_LONG, std::string("~#") + (std::strcmp(what, "Source") == 0
                                                                    ? "Object Id"
                                                                    : "Owner Object Id"))
                  : -1;
    s.name = t.Column(RTM_COL_STRING, std::string("~#") + what + " Object Name");
    s.designation = t.Column(RTM_COL_STRING, std::string("?") + what + " Object");
    return s;
  };
  const Side source = side("Source", true);
  const Side sourceOwner = side("Source Owner", true);
  const Side image = side("Target", false);
  const Side imageOwner = side("Target Owner", false);
  auto fill = [&](const Side& s, DWORD o) {
    t.Number(s.classId, Layer().objectClassId(o));
    t.Text(s.cls, Label(Layer().objectClass(o)));
    if (s.id >= 0) t.Number(s.id, static_cast<long>(Layer().objectId(o)));
    t.Text(s.name, Layer().objectName(o));
    t.Text(s.designation, Layer().designation(o, 512, 1));
  };
  long rows = 0;
  for (DWORD o : objects) {
    const DWORD i = Layer().association(o, "Image");
    if (i == 0) continue;
    t.Row();
    fill(source, o);
    fill(sourceOwner, Layer().association(o, "Context"));
    fill(image, i);
    fill(imageOwner, Layer().association(i, "Context"));
    if (++rows % 10 == 0 && !Ask(progress, connection, rows)) return 4;
  }
  *result = t.Release();
  return 0;
}

std::string ShortValue(const std::string& property, const std::string& value) {
  static const char* const kLong[] = {
      "Definition",       "Note",           "Att Def",      "Comment",
      "PB Table Comment", "Report Options", "Template Code"};
  bool isLong = false;
  for (const char* name : kLong) {
    const size_t n = std::strlen(name);
    if (property.size() >= n && property.compare(property.size() - n, n, name) == 0 &&
        (property.size() == n ||
         !std::isalnum(static_cast<unsigned char>(property[property.size() - n - 1]))))
      isLong = true;
  }
  std::string text = value;
  if (isLong)
    for (char& c : text)
      if (!std::isprint(static_cast<unsigned char>(c))) c = ' ';
  const size_t limit = isLong ? 80 : 150;
  if (text.size() < limit) return text;
  size_t cut = limit;
  for (size_t i = limit + 1; i-- > 0;)
    if (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
      cut = i;
      break;
    }
  return text.substr(0, cut) + "...";
}

KWBRRC ReportServer(LONG_PTR session, LONG_PTR, int message, LONG_PTR a1, LONG_PTR a2,
                    LONG_PTR a3) {
  if (message < 1 || message > 12) return KWBR_FAILED;
  CUpdateFrame* frame = UpdateApp().m_pCurrentFrame;
  switch (message) {
    case 1: {
      if (frame == nullptr || a1 == 0) return KWBR_FAILED;
      const HRTM list = NewReportList();
      frame->FillReportList(list);
      *reinterpret_cast<HRTM*>(a1) = list;
      return KWBR_OK;
    }
    case 2: {
      if (frame == nullptr || a1 == 0 || a2 == 0) return KWBR_FAILED;
      const std::string path = reinterpret_cast<const char*>(a1);
      const size_t caret = path.rfind('^');
      const std::string name = caret == std::string::npos ? path : path.substr(caret + 1);
      HRTM table = 0;
      const int rc = frame->RunReport(&table, name, session, reinterpret_cast<ReportProgress>(a3));
      if (rc == 0) *reinterpret_cast<HRTM*>(a2) = table;
      return rc;
    }
    case KWBR_BROWSER_CLOSED:
      if (frame != nullptr) frame->EndReportMode();
      return KWBR_OK;
    default:
      return KWBR_NOT_SUPPORTED;
  }
}

}  // namespace pm::repochanges

// --- structured report -------------------------------------------------------

using namespace pm::repochanges;

CStructuredReport::CStructuredReport(CPtrList* displays, CQNUpdateScript* script)
    : m_pDisplays(displays), m_pScript(script) {}

const std::string& CStructuredReport::Name() {
  if (m_bNamed) return m_strName;
  m_bNamed = true;
  const std::string pre = ImageName(Layer().preImage(m_pScript));
  const std::string post = ImageName(Layer().postImage(m_pScript));
  if (Layer().facts(m_pScript))
    m_strName = FillPlaceholders(ChangeString(kIdsCurrentState), pre, "");
  else if (pre != post)
    m_strName = FillPlaceholders(ChangeString(kIdsCompare), pre, post);
  else
    m_strName = FillPlaceholders(ChangeString(kIdsCompareOldWithUpdated), pre, post);
  return m_strName;
}

int CStructuredReport::Depth(DWORD object, DWORD root) {
  const int cls = Layer().objectClassId(object);
  if (cls == 0) return 0;
  auto it = m_depths.find(cls);
  if (it != m_depths.end()) return it->second;
  int depth = 0;
  // Bounded by the chain's length: a context chain never loops in a model,
  // but a broken one must not hang the report.
  for (DWORD o = object; o != 0 && o != root && Layer().objectClassId(o) > 2 && depth < 256;
       o = Layer().association(o, "Context"))
    ++depth;
  m_depths[cls] = depth;
  return depth;
}

struct CStructuredReport::Node {
  DWORD source = 0, target = 0;
  std::vector<Record> records;
  int depth = 0;
  int classId = 0, subclassId = 0;
  std::string name;
  std::vector<Node*> children;
};

void CStructuredReport::BuildMap() {
  if (m_bMapped) return;
  m_bMapped = true;
  m_map.clear();
  m_depths.clear();
  const bool facts = Layer().facts(m_pScript);
  std::unordered_map<DWORD, std::vector<Record>> bySource, byTarget;
  DWORD sourceRoot = 0, targetRoot = 0;
  ForEachRecord(m_pDisplays, [&](Record r) {
    if (IsGraphical(r)) return;
    const DWORD o = Cell(r, kObject);
    if (o == 0) return;
    DWORD source = 0, target = 0;
    if (facts || Cell(r, kOperation) == 2) {
      source = o;
    } else {
      target = o;
      source = Layer().association(o, "Image");
    }
    if (source != 0) {
      bySource[source].push_back(r);
      if (sourceRoot == 0) {
        sourceRoot = source;
        for (int guard = 0; Layer().objectClassId(sourceRoot) > 21 && guard < 256; ++guard) {
          const DWORD up = Layer().association(sourceRoot, "Context");
          if (up == 0) break;
          sourceRoot = up;
        }
      }
    } else {
      byTarget[target].push_back(r);
      if (targetRoot == 0) {
        targetRoot = target;
        for (int guard = 0; Layer().objectClassId(targetRoot) > 3 && guard < 256; ++guard) {
          const DWORD up = Layer().association(targetRoot, "Context");
          if (up == 0) break;
          targetRoot = up;
        }
      }
    }
  });
  std::deque<Node> nodes;
  std::vector<Node*> top;
  std::unordered_map<DWORD, Node*> ofSource, ofTarget;
  // Within the children of one owner, the objects of one class stand
  // together, sorted by name; a class not met yet goes at the end.
  auto place = [](std::vector<Node*>& siblings, Node* n) {
    auto groupEnd = siblings.end();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      Node* s = *it;
      if (s->classId != n->classId || s->subclassId != n->subclassId) {
        if (groupEnd != siblings.end()) break;
        continue;
      }
      if (std::strcoll(s->name.c_str(), n->name.c_str()) > 0) {
        siblings.insert(it, n);
        return;
      }
      groupEnd = it + 1;
    }
    siblings.insert(groupEnd, n);
  };
  auto make = [&](DWORD source, DWORD target, DWORD named, DWORD root, Node* owner) {
    Node& n = nodes.emplace_back();
    n.source = source;
    n.target = target;
    n.classId = Layer().objectClassId(named);
    n.subclassId = Layer().objectSubclassId(named);
    n.name = Layer().objectName(named);
    n.depth = Depth(named, root);
    place(owner != nullptr ? owner->children : top, &n);
    return &n;
  };
  if (sourceRoot != 0) {
    std::vector<DWORD> objects;
    Layer().contents(sourceRoot, objects);
    // The root itself is a row only when it has changes of its own.
    if (bySource.count(sourceRoot) != 0) objects.insert(objects.begin(), sourceRoot);
    for (DWORD o : objects) {
      if (ofSource.count(o) != 0) continue;
      const DWORD owner = o == sourceRoot ? 0 : Layer().association(o, "Context");
      auto it = ofSource.find(owner);
      Node* n = make(o, Layer().association(o, "Image"), o, sourceRoot,
                     it != ofSource.end() ? it->second : nullptr);
      auto filed = bySource.find(o);
      if (filed != bySource.end()) n->records = filed->second;
      ofSource[o] = n;
      if (n->target != 0) ofTarget[n->target] = n;
    }
  }
  if (targetRoot != 0) {
    std::vector<DWORD> objects;
    Layer().contents(targetRoot, objects);
    if (byTarget.count(targetRoot) != 0) objects.insert(objects.begin(), targetRoot);
    for (DWORD t : objects) {
      auto filed = byTarget.find(t);
      auto known = ofTarget.find(t);
      const DWORD image = Layer().association(t, "Image");
      Node* n = known != ofTarget.end()                    ? known->second
                : image != 0 && ofSource.count(image) != 0 ? ofSource[image]
                                                           : nullptr;
      if (n == nullptr) {
        const DWORD owner = t == targetRoot ? 0 : Layer().association(t, "Context");
        Node* ownerNode = nullptr;
        if (auto o = ofTarget.find(owner); o != ofTarget.end()) ownerNode = o->second;
        n = make(0, t, t, targetRoot, ownerNode);
      }
      n->target = t;
      ofTarget[t] = n;
      if (filed != byTarget.end() && n->records.empty()) n->records = filed->second;
    }
  }
  // Depth first: an owner's entries before its children's.
  std::vector<std::pair<Node*, long>> stack;
  for (auto it = top.rbegin(); it != top.rend(); ++it) stack.emplace_back(*it, -1);
  while (!stack.empty()) {
    auto [n, parent] = stack.back();
    stack.pop_back();
    const long first = static_cast<long>(m_map.size());
    if (n->records.empty()) {
      m_map.push_back({n->source, n->target, nullptr, n->depth, parent});
    } else {
      for (Record r : n->records) m_map.push_back({n->source, n->target, r, n->depth, parent});
    }
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
      stack.emplace_back(*it, first);
  }
}

int CStructuredReport::Build(LONG_PTR connection, ReportProgress progress, HRTM* result) {
  *result = 0;
  BuildMap();
  const bool facts = Layer().facts(m_pScript);
  const std::string preName = ImageName(Layer().preImage(m_pScript));
  const std::string postName = ImageName(Layer().postImage(m_pScript));
  auto named = [](UINT heading, const std::string& name) {
    std::string text = ChangeString(heading);
    if (!name.empty()) text += " (" + name + ")";
    return text;
  };
  // Which entries become rows: every entry with an operation, each
  // preceded by its owners that no row shows yet.
  std::vector<long> rows;
  std::vector<long> rowOfEntry(m_map.size(), -1);
  for (long i = 0; i < static_cast<long>(m_map.size()); ++i) {
    const Entry& e = m_map[static_cast<size_t>(i)];
    if (e.record == nullptr || Cell(e.record, kOperation) == 0) continue;
    std::vector<long> owners;
    for (long p = e.parent; p >= 0 && rowOfEntry[static_cast<size_t>(p)] < 0;
         p = m_map[static_cast<size_t>(p)].parent)
      owners.push_back(p);
    for (auto it = owners.rbegin(); it != owners.rend(); ++it) {
      rowOfEntry[static_cast<size_t>(*it)] = static_cast<long>(rows.size());
      rows.push_back(*it);
    }
    rowOfEntry[static_cast<size_t>(i)] = static_cast<long>(rows.size());
    rows.push_back(i);
  }
  std::unordered_map<DWORD, long> rowOfObject;
  std::unordered_map<Record, long> rowOfRecord;
  for (long r = 0; r < static_cast<long>(rows.size()); ++r) {
    const Entry& e = m_map[static_cast<size_t>(rows[static_cast<size_t>(r)])];
    if (e.source != 0) rowOfObject.emplace(e.source, r);
    if (e.target != 0) rowOfObject.emplace(e.target, r);
    if (e.record != nullptr) rowOfRecord.emplace(e.record, r);
  }

  HRTM table = rtm_create("structured report", 100, facts ? 9 : 15);
  auto column = [&](int type, const std::string& name, bool startsNull) {
    const int c = rtm_col_add(table, type, Label(name).c_str());
    if (startsNull) rtm_col_init_null(table, c);
    return c;
  };
  const int cRow = column(RTM_COL_LONG, "", false);
  const int cStatus = column(RTM_COL_STRING, "?!", false);
  const int cObject = column(RTM_COL_STRING, "|?]Object", false);
  const int cSourceClass = column(RTM_COL_SHORT, "~|Class Id", false);
  const int cSourceId = column(RTM_COL_LONG, "~#[Source Object Id", false);
  const int cOld =
      column(RTM_COL_STRING, named(facts ? kIdsCurrentVersion : kIdsOldVersion, preName), false);
  const int cOldParents = column(RTM_COL_STRING, "~[+?Parent", true);
  const int cOldProperty =
      column(RTM_COL_STRING, ChangeString(facts ? kIdsCurrentProperty : kIdsOldProperty), true);
  int cTargetClass = -1, cTargetId = -1, cNew = -1, cNewParents = -1, cNewProperty = -1;
  if (!facts) {
    cTargetClass = column(RTM_COL_SHORT, "~|Class Id", false);
    cTargetId = column(RTM_COL_LONG, "~#[Target Object Id", false);
    cNew = column(RTM_COL_STRING, named(kIdsNewVersion, postName), false);
    cNewParents = column(RTM_COL_STRING, "~[+?Parent", true);
    cNewProperty = column(RTM_COL_STRING, ChangeString(kIdsNewProperty), true);
  }
  const int cAction = column(RTM_COL_STRING, "?Action", true);
  const int cCause = facts ? -1 : column(RTM_COL_STRING, "?Caused by", true);
  auto set = [&](HRTMROW row, int c, const std::string& text) {
    rtm_row_set(table, row, c, RtmValue::Text(text.c_str()));
  };
  auto number = [&](HRTMROW row, int c, long value) {
    rtm_row_set(table, row, c, RtmValue::Number(value));
  };
  auto idOf = [](DWORD o) {
    const DWORD id = Layer().objectId(o);
    return static_cast<long>(id != 0 ? id : o);
  };
  auto parentsText = [&](DWORD o) {
    std::string text;
    const int n = Layer().parentCount(o);
    for (int i = 0; i < n; ++i) {
      const DWORD p = Layer().parent(o, i);
      const std::string d = Layer().designation(p, 256, 0);
      if (!text.empty()) text += "\r\n";
      auto it = rowOfObject.find(p);
      if (it != rowOfObject.end()) {
        char link[64];
        std::snprintf(link, sizeof link, "\\}{\\lrow:%ld\\}", it->second);
        text += "{\\h" + d + link;
      } else {
        text += d;
      }
    }
    return text;
  };
  for (long r = 0; r < static_cast<long>(rows.size()); ++r) {
    const Entry& e = m_map[static_cast<size_t>(rows[static_cast<size_t>(r)])];
    const HRTMROW row = rtm_row_add(table);
    number(row, cRow, r + 1);
    const DWORD status = Cell(e.record, kStatus);
    const DWORD op = Cell(e.record, kOperation);
    const bool refused = e.record != nullptr && (status == 1 || status == 2);
    const bool structure = e.record == nullptr || op == 0;
    std::string mark = refused     ? "{\\b X \\}"
                       : structure ? "{\\b = \\}"
                       : op == 1   ? "{\\b + \\}"
                       : op == 2   ? "{\\b - \\}"
                                   : "{\\b-->\\}";
    set(row, cStatus, mark);
    const std::string open = refused ? "{\\r" : structure ? "{\\g" : "";
    const std::string close = open.empty() ? "" : "\\}";
    // The owner at depth 1 names the row's place in the model.
    long top = rows[static_cast<size_t>(r)];
    while (m_map[static_cast<size_t>(top)].depth > 1 && m_map[static_cast<size_t>(top)].parent >= 0)
      top = m_map[static_cast<size_t>(top)].parent;
    const Entry& t = m_map[static_cast<size_t>(top)];
    const DWORD topObject = t.source != 0 ? t.source : t.target;
    char id[32];
    std::snprintf(id, sizeof id, "{\\d%ld\\}", idOf(topObject));
    set(row, cObject, open + Layer().designation(topObject, 128, 1) + close + id);
    const std::string indent(static_cast<size_t>(std::max(0, e.depth - 1) * 6), ' ');
    std::string property;
    const bool hasProperty = e.record != nullptr && Layer().objectProperty(e.record, 127, property);
    const Values v = hasProperty ? PopupValues(e.record, property) : Values{};
    auto propertyText = [&](const std::string& value) {
      return open + property + ": {\\b" + ShortValue(property, value) + "\\}" + close;
    };
    if (e.source != 0) {
      number(row, cSourceClass, Layer().objectClassId(e.source));
      number(row, cSourceId, static_cast<long>(Layer().objectId(e.source)));
      std::snprintf(id, sizeof id, "{\\d%ld\\}", idOf(e.source));
      set(row, cOld, indent + open + Layer().designation(e.source, 128, 1) + close + id);
      const std::string parents = parentsText(e.source);
      if (!parents.empty()) set(row, cOldParents, parents);
      if (hasProperty)
        set(row, cOldProperty, propertyText(facts ? v.newValue : PlainText(v.oldValue)));
    } else {
      set(row, cOld, indent + open + "-- -- --" + close);
    }
    if (!facts) {
      if (e.target != 0) {
        number(row, cTargetClass, Layer().objectClassId(e.target));
        number(row, cTargetId, static_cast<long>(Layer().objectId(e.target)));
        std::snprintf(id, sizeof id, "{\\d%ld\\}", static_cast<long>(e.target));
        set(row, cNew, indent + open + Layer().designation(e.target, 128, 1) + close + id);
        const std::string parents = parentsText(e.target);
        if (!parents.empty()) set(row, cNewParents, parents);
        std::string action;
        if (e.record != nullptr && Layer().objectAction(e.record, 255, action))
          set(row, cAction, open + action + close);
        else if (hasProperty)
          set(row, cNewProperty, propertyText(PlainText(v.newValue)));
      } else {
        set(row, cNew, indent + open + "-- -- --" + close);
      }
    }
    if ((r + 1) % 10 == 0 && !Ask(progress, connection, r + 1)) {
      rtm_delete(table);
      return 4;
    }
  }
  if (!facts) {
    for (long r = 0; r < static_cast<long>(rows.size()); ++r) {
      const Entry& e = m_map[static_cast<size_t>(rows[static_cast<size_t>(r)])];
      if (e.record == nullptr || Cell(e.record, kParents) == 0) continue;
      std::string causes;
      for (int n = 0; n < 4096; ++n) {
        Record p = Layer().parentRecord(m_pDisplays, e.record, n);
        if (p == nullptr) break;
        auto it = rowOfRecord.find(p);
        if (it == rowOfRecord.end()) continue;
        char link[64];
        std::snprintf(link, sizeof link, "{\\h%ld\\}{\\lrow:%ld\\}", it->second + 1, it->second);
        if (!causes.empty()) causes += ", ";
        causes += link;
      }
      if (!causes.empty())
        rtm_row_set(table, rtm_nth_row(table, static_cast<DWORD>(r)), cCause,
                    RtmValue::Text(causes.c_str()));
    }
  }
  *result = table;
  return 0;
}
