#pragma once
// CDataUsageIndex: the association, CRUD and IRUN tables of a model grouped
// by ICOM, so that "does this arrow carry that entity", "which CRUD letters
// does this activity have here" and "all associations in arrow name order"
// are answered without scanning whole tables.
//
// Each table has an order (record indexes) and a start per ICOM slot: the
// records of ICOM k are the run that begins at start[k] (-1: none). An order
// holds the records in use when it was built plus those added since; records
// freed after the build stay in the order and every scan skips them. The
// index is a snapshot of one model: built, read and destroyed by one owner.
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

class PROCDATA_API CDataUsageIndex {
 public:
  // The comparison of two record indexes of one table (negative, 0,
  // positive), used to keep runs in sort-key order.
  using RecordCompare = int (CDataUsageIndex::*)(int, int) const;

  // Per table: mode 0 leaves the order unbuilt, 2 builds it with sorted runs,
  // any other value builds it with runs in record order.
  CDataUsageIndex(sModel* model, int assoc_mode, int crud_mode, int irun_mode);
  virtual ~CDataUsageIndex();
  CDataUsageIndex(const CDataUsageIndex&) = delete;
  CDataUsageIndex& operator=(const CDataUsageIndex&) = delete;

  // (Re)build one order: mode 2 sorted, else record order.
  void set_assoctab(int mode);
  void set_crudtab(int mode);
  void set_iruntab(int mode);
  // All three in record order.
  void set_acctabs();

  // The grouping build behind the setters; `compare` null keeps record order.
  void FullHashAssocSort(std::vector<int>& order, std::vector<int>& starts, RecordCompare compare);
  void FullHashCrudSort(std::vector<int>& order, std::vector<int>& starts, RecordCompare compare);
  void FullHashIrunSort(std::vector<int>& order, std::vector<int>& starts, RecordCompare compare);

  // Sort the run of every ICOM in use that has more than one entry.
  void SortAssocTTab();
  void SortCrudTTab();
  void SortIrunTTab();
  void SortTTabs();

  // ICOM indexes of all ICOM slots in name order (used ones first).
  void CreateArrowNameIndexVectors();

  // 1 when the ICOM has an association run.
  int ck_assoc(int icom) const;
  // 1 when the ICOM carries the entity (attribute -1: any association of the
  // entity) or that attribute of it; 0 when the entity, or the attribute's
  // entity, is a free record.
  int ck_assoc(int icom, int ent, int att) const;
  // The record with exactly that entity and attribute (-1: the entity as a
  // whole), -1 none.
  int FindAssoc(int icom, int ent, int att) const;

  int ck_crud(int act, int icom, int role, int ent, int value) const;
  int ck_irun(int act, int icom, int role, int att, int value) const;
  int FindCRUD(int act, int icom, int role, int ent) const;
  int FindIRUN(int act, int icom, int role, int att) const;
  // The low four value bits, 255 without a record.
  int GetCRUD(int act, int icom, int role, int ent) const;
  int GetIRUN(int act, int icom, int role, int att) const;
  // New four-character text (farzfree): the letter of each value bit that is
  // set, a blank for each that is clear; four blanks without a record.
  char* GetCRUDStr(int act, int icom, int role, int ent) const;
  char* GetIRUNStr(int act, int icom, int role, int att) const;

  // Entries of the ICOM's run, including records freed since the build.
  int count_arr_assocs(int icom) const;
  int count_arr_cruds(int icom) const;
  int count_arr_iruns(int icom) const;
  // New array (farzfree) of the association records in use of the ICOM's
  // run, in run order; at least `expected` entries, zero-filled after the
  // last record; grown one entry at a time beyond it. Null when empty.
  sAssoc** get_arr_assocs(int icom, int expected) const;
  // Start of the ICOM's association run, -1 none.
  int GetAssocIV(int icom) const;

  // Add a record of the ICOM to the index; a sorted table re-sorts the run.
  void AddAssocAccIdx(int icom, int record);
  void AddCrudAccIdx(int icom, int record);
  void AddIrunAccIdx(int icom, int record);
  // The insertion behind the add operations; answers the position used.
  static int add_acctblidx(std::vector<int>& starts, std::vector<int>& order, int& length, int icom,
                           int record);

  // Walks in ICOM name order: the next record index, -1 at the end. The name
  // order is built on first use when it is not built yet.
  int GetFirstAssoc();
  int GetNextAssoc();
  int GetFirstCrud();
  int GetNextCrud();
  int GetFirstIrun();
  int GetNextIrun();

  // Sort keys (bstrcmp of the names).
  int CompareIcoms(int a, int b) const;
  int CompareEntities(int a, int b) const;
  int CompareAttributes(int a, int b) const;
  static int CompareRoles(int a, int b);
  int CompareAssocRecords(int a, int b) const;
  int CompareCrudRecords(int a, int b) const;
  int CompareIrunRecords(int a, int b) const;

 private:
  // One table's order, starts and walk.
  struct Walk {
    int icom = -2;
    int pos = 0;
    int name_pos = -1;
  };
  struct Table {
    std::vector<int> order;
    std::vector<int> starts;
    std::vector<int> counts;  // entries of each ICOM's run
    int length = 0;
    int sorted = 0;
    Walk walk;
  };
  enum Kind { kAssoc, kCrud, kIrun };

  int IcomOf(Kind kind, int record) const;
  int Slots(Kind kind) const;
  RecordCompare CompareOf(Kind kind) const;
  Table& TableOf(Kind kind);
  const Table& TableOf(Kind kind) const;
  void Build(Kind kind, std::vector<int>& order, std::vector<int>& starts, std::vector<int>& counts,
             RecordCompare compare);
  void SetTab(Kind kind, int mode);
  void SortRuns(Kind kind);
  void SortRun(Kind kind, int icom);
  static int RunEnd(const Table& t, int icom);
  void AddRecord(Kind kind, int icom, int record);
  // Calls visit(record) for every record in use of the ICOM's run until it
  // answers true; answers that record, -1 when none.
  template <typename Visit>
  int ScanRun(Kind kind, int icom, Visit visit) const;
  int WalkFirst(Kind kind);
  int WalkNext(Kind kind);
  int FindUsage(Kind kind, int act, int icom, int role, int key) const;
  bool EntityFree(int ent) const;
  const char* AttributeKeyText(int att) const;

  sModel* model_;
  Table tables_[3];
  std::vector<int> icom_names_;
  int walk_icoms_ = 0;
  int names_built_ = 0;
};
