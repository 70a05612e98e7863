#pragma once
// The settings of one process model, and the operations on its data usage
// table and entity/attribute marks that the arrow data editors use.
//
// An XVModel wraps one sModel or none. With a model every accessor works on
// the model's own field; without one most of them work on the user's default
// for new models in the default settings section (new_base_model copies
// those into every new model), and the settings that exist only in a model
// answer a fixed default and refuse to be set. Setters answer 1 on success
// and 0 on failure; the property pages stop at the first 0.
#include <string>
#include <vector>

#include "modelstudio/shell/core/xvfont_value.h"
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

struct sDiagr;
struct sPage;

class XVModel {
 public:
  explicit XVModel(sModel* model = nullptr) : m_pModel(model) {}

  // The wrapped model (null for the defaults of new models).
  sModel* GetModel() const { return m_pModel; }

  // --- texts ---
  void GetName(std::string& out) const;
  BOOL SetName(const char* name);
  void GetProject(std::string& out) const;
  BOOL SetProject(const char* text);
  void GetDefinition(std::string& out) const;
  BOOL SetDefinition(const char* text);
  void GetScope(std::string& out) const;
  BOOL SetScope(const char* text);
  void GetSource(std::string& out) const;
  BOOL SetSource(const char* text);
  void GetViewpoint(std::string& out) const;
  BOOL SetViewpoint(const char* text);
  void GetPurpose(std::string& out) const;
  BOOL SetPurpose(const char* text);
  void GetAuthorName(std::string& out) const;
  BOOL SetAuthorName(const char* text);
  void GetAuthorInitials(std::string& out) const;
  BOOL SetAuthorInitials(const char* text);
  void GetActivityPrefix(std::string& out) const;
  BOOL SetActivityPrefix(const char* text);
  void GetTimeUnit(std::string& out) const;
  BOOL SetTimeUnit(const char* text);

  // --- numbers and switches ---
  int GetTimeFrame() const;
  BOOL SetTimeFrame(int value);
  BOOL GetEnforceRules() const;
  BOOL SetEnforceRules(BOOL value);
  int GetNextUOWNumber() const;
  BOOL SetNextUOWNumber(int value);
  int GetNextDataStoreNumber() const;
  BOOL SetNextDataStoreNumber(int value);
  int GetNextExternalNumber() const;
  BOOL SetNextExternalNumber(int value);
  int GetRootActivityNumber() const;
  BOOL SetRootActivityNumber(int value);
  BOOL GetShowActivityPrefix() const;
  BOOL SetShowActivityPrefix(BOOL value);
  BOOL GetPersistentNumbers() const;
  BOOL SetPersistentNumbers(BOOL value);
  int GetActivityNumberingConvention() const;
  BOOL SetActivityNumberingConvention(int value);
  BOOL GetShowDiagramPrefix() const;
  BOOL SetShowDiagramPrefix(BOOL value);
  int GetDiagramNumberingConvention() const;
  BOOL SetDiagramNumberingConvention(int value);
  BOOL GetShowActivityNumbers() const;
  BOOL SetShowActivityNumbers(BOOL value);
  BOOL GetShowDataStoreNumbers() const;
  BOOL SetShowDataStoreNumbers(BOOL value);
  BOOL GetShowExternalNumbers() const;
  BOOL SetShowExternalNumbers(BOOL value);
  BOOL GetShowDataStorePrefix() const;
  BOOL SetShowDataStorePrefix(BOOL value);
  BOOL GetShowExternalPrefix() const;
  BOOL SetShowExternalPrefix(BOOL value);
  BOOL GetShowArrowNames() const;
  BOOL SetShowArrowNames(BOOL value);
  BOOL GetShowICOMCodes() const;
  BOOL SetShowICOMCodes(BOOL value);
  BOOL GetShowColors() const;
  BOOL SetShowColors(BOOL value);
  BOOL GetShowTunnels() const;
  BOOL SetShowTunnels(BOOL value);
  BOOL GetShowABCData() const;
  BOOL SetShowABCData(BOOL value);
  int GetABCCornerUnit() const;
  BOOL SetABCCornerUnit(int value);
  BOOL GetShowShadows() const;
  BOOL SetShowShadows(BOOL value);
  BOOL GetShowLeafCorners() const;
  BOOL SetShowLeafCorners(BOOL value);
  BOOL GetShowSquiggles() const;
  BOOL SetShowSquiggles(BOOL value);
  BOOL GetBlockHighlighting() const;
  BOOL SetBlockHighlighting(BOOL value);
  BOOL GetLongDatesInKit() const;
  BOOL SetLongDatesInKit(BOOL value);
  int GetOffPageReferenceLabel() const;
  BOOL SetOffPageReferenceLabel(int value);
  BOOL GetBoxMovable() const;
  BOOL SetBoxMovable(BOOL value);
  BOOL GetBoxResizable() const;
  BOOL SetBoxResizable(BOOL value);
  int GetFitNameInBox() const;
  BOOL SetFitNameInBox(int value);
  BOOL GetAutoSpaceArrows() const;
  BOOL SetAutoSpaceArrows(BOOL value);
  BOOL GetSortArrows() const;
  BOOL SetSortArrows(BOOL value);
  int GetArrowBreak() const;
  BOOL SetArrowBreak(int value);
  int GetCostDecimalsInDiagrams() const;
  BOOL SetCostDecimalsInDiagrams(int value);
  int GetCostDecimalsInReports() const;
  BOOL SetCostDecimalsInReports(int value);
  int GetFrequencyDecimals() const;
  BOOL SetFrequencyDecimals(int value);
  int GetDurationDecimals() const;
  BOOL SetDurationDecimals(int value);
  int GetCurrencyPlacement() const;
  BOOL SetCurrencyPlacement(int choice);

  // --- currency texts ---
  void GetCurrencyName(std::string& out) const;
  BOOL SetCurrencyName(const char* name);
  void GetCurrencySymbol(std::string& out) const;
  BOOL SetCurrencySymbol(const char* symbol);
  // Five entries: the four placement samples with the symbol, the fifth empty.
  void GetCurrencyPlacementFormats(const char* symbol, std::vector<std::string>& out) const;

  // --- dates (model only) ---
  void GetCreationDate(std::string& out) const;
  BOOL SetCreationDate(const char* text);
  void GetUserRevisionDate(std::string& out) const;
  BOOL SetUserRevisionDate(const char* text);
  void GetSystemRevisionDate(std::string& out) const;

  // --- option list ---
  int GetModelOption(const char* key, std::string& value) const;
  BOOL SetModelOption(const char* key, const char* value);

  // --- UDP category filters ---
  int GetActivityUdpFilterMode() const;
  int GetArrowUdpFilterMode() const;
  DWORD GetActivityUdpCategoryMask() const;
  DWORD GetArrowUdpCategoryMask() const;
  // The model's own category bit vectors (every keyword, also those above
  // 31 that the masks drop); null without a model.
  const RWBitVec* GetActivityUdpCategories() const;
  const RWBitVec* GetArrowUdpCategories() const;
  // The arrow record of an arrow number; null without a model or out of range.
  sIcom* GetIcom(int arrow) const;

  // --- fonts and windows ---
  int SetFont(const XVFontValue& font, int currentIndex, BOOL changeForAll);
  // Entry `index` of the model's font table; null without a model or for an
  // index outside the table.
  sTparms* GetFontEntry(int index) const;
  void RedrawWindows(BOOL skipTreeDiagrams) const;
  void RefreshContextTextBlocks() const;
  void CheckNumberingAfterChange() const;

  // --- data usage and marks ---
  void GetDataUsageCopy(sAssoc** entries, PtUCObjectId*** ids, int* used, int* capacity) const;
  void SwapDataUsage(sAssoc** entries, PtUCObjectId*** ids, int* used, int* capacity);
  int AddDataUsage(int arrow, int entity, int attribute, BOOL changeMark, int start);
  void ClearDataUsageEntry(int index);
  void DeleteArrowDataUsage(int arrow);
  void CopyArrowDataUsage(int target, int source);
  void UpdateArrowDataFlags();
  void PackCrudIrun();
  void ClearEntityMarks(int slot);
  void ClearAttributeMarks(int slot);
  void SetEntityMark(int index, int slot);
  void SetAttributeMark(int index, int slot);
  void ResetEntityMark(int index, int slot);
  void ResetAttributeMark(int index, int slot);
  BOOL IsEntityMarked(int index, int slot) const;
  BOOL IsAttributeMarked(int index, int slot) const;
  void SetDataUsageMark(int index, int slot);
  sEnt* GetEntity(int index) const;
  sEA* GetAttribute(int index) const;
  sAssoc* GetDataUsageEntry(int index) const;

  // --- box records (box_records.h holds them for the model) ---
  void ChangeBoxActivity(sDiagr* diagram, int oldRecord, int newRecord, BOOL keepRefs, int box);
  void RenameActivityRecord(sDiagr* diagram, int record, const char* name);
  int SetDataBoxReferent(int referentKind, int referentIndex, const char* name, int current,
                         int linkMode, int linkIndex, sPage* page, BOOL* numberAssigned,
                         int boxKind = -1);
  bool IsRecordUsedElsewhere(int record, const sPage* page, int box) const;

 protected:
  sModel* m_pModel;
};

// Arrow flags of the in-use byte that the data usage operations keep.
inline constexpr BYTE kIcomHasDataUsage = 0x08;
inline constexpr BYTE kIcomDataUsageChanged = 0x10;

namespace pm::shell {

// The model's settings reach the windows, the explorer, the arrow editing
// and the node tree layout through the hosts of model_window_hosts.h and
// the ModelExplorerHost. Puts those hosts and the equal-fonts mark call back
// to their defaults (tests).
void ResetXVModelState();

// A date as the short date text of the settings (empty for no date), and a
// text stored as a date: empty clears it; a text that is no calendar date
// answers 0 and leaves the date alone.
void FormatDate(const uDate& date, std::string& out);
BOOL StoreDateText(uDate& date, const char* text);

// Raises the model's next unit-of-work number to the first number from it
// on that no box in use on one of its IDEF3 diagrams carries.
void AdjustNextUowNumber(sModel* model);

}  // namespace pm::shell
