#pragma once
// The dialogs of the model spelling check: the progress dialog (392) in
// whose timer the run happens, the options (393) with the tree of fields
// to check and the engine's own dialogs, and the language choice (436) of
// the engine's main lexicon; the frame's "&Spelling\tF7" (25376) and
// "Spelling &Options..." (25377).
#include <string>
#include <vector>

#include "modelstudio/arrows/core/ck_tree_data.h"
#include "modelstudio/dictionaries/core/spell_check.h"
#include "modelstudio/gridcells/ck_tree_ctl.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"

inline constexpr UINT IDD_SPELL_CHECK = 392;
inline constexpr UINT IDD_SPELL_OPTIONS = 393;
inline constexpr UINT IDD_SPELL_LANGUAGES = 436;
inline constexpr int IDC_SPELL_MODEL = 634;
inline constexpr int IDC_SPELL_KIND = 12032;
inline constexpr int IDC_SPELL_NAME = 12000;
inline constexpr int IDC_SPELL_PROPERTY = 647;
inline constexpr int IDC_SPELL_LABEL = 12181;
inline constexpr int IDC_SPELL_TEXT = 12025;
inline constexpr int IDC_SPELL_TREE = 12179;
inline constexpr int IDC_SPELL_DICTIONARIES = 741;
inline constexpr int IDC_SPELL_ENGINE_OPTIONS = 12178;
inline constexpr int IDC_SPELL_LANGUAGE = 759;
inline constexpr int IDC_SPELL_CHECK_NOW = 758;
inline constexpr int IDC_SPELL_LANGUAGE_LIST = 43600;
inline constexpr UINT_PTR kSpellCheckTimerId = 7;
inline constexpr UINT kSpellCheckTimerMs = 300;

// The progress dialog: shows the model, then runs the check in its timer
// and closes with OK when the run ends or fails.
class CSpellCheckDlg : public CXVBaseDialog {
 public:
  CSpellCheckDlg(CWnd* parent, CSpellCheckSelection* selection);
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  LRESULT OnTimer(WPARAM id, LPARAM);
  CSpellCheckSelection* m_pSelection;
};

// The options: headings with their fields in a check-box tree.
class CSpellCheckOptions : public CXVBaseDialog, private XVAbstractCkTreeData {
 public:
  CSpellCheckOptions(CWnd* parent, CSpellCheckSelection* selection);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  BOOL m_bCheckNow = FALSE;
  CCkTreeCtl& Tree() { return m_tree; }

 private:
  // What a field item of the tree stands for.
  struct Field {
    std::string* select;
    size_t position;
  };
  void FillTree(XVCkTree* tree) override;
  BOOL OnExpanding(XVCkTree*, int, BOOL) override { return TRUE; }
  void OnCollapsed(XVCkTree*, int, BOOL) override {}
  BOOL HasChildItems(XVCkTree*, int, int level) override { return level == 0; }
  void BeginChildUpdate(XVCkTree*, int, int) override {}
  void EndChildUpdate(XVCkTree*, int, int) override {}
  void OnCheckStateChanged(XVCkTree*, int, int, int) override {}
  void Refill(XVCkTree*) override {}
  void StoreData(XVCkTree*) override {}
  void RevertData(XVCkTree*) override {}
  void OnEngineOptions();
  void OnDictionaries();
  void OnLanguages();
  void OnCheckNow();

  CSpellCheckSelection* m_pSelection;
  sModel* m_pModel;
  CCkTreeCtl m_tree;
  std::vector<Field> m_fields;
};

// The language of the engine's main lexicon, from the lexicon files found.
class CSpellLanguagesDlg : public CXVBaseDialog {
 public:
  explicit CSpellLanguagesDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The frame's commands: the check of the current window's model, and the
// options over it (none without a window), which may run the check.
void RunModelSpellCheck();
void RunSpellCheckOptions();

namespace pm::dictionaries {
// The frame's Spelling and Spelling Options commands (dictionaries_install.cpp).
void InstallSpellCheck();
}  // namespace pm::dictionaries
