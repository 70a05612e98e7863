#pragma once
// "Entity and Attribute Dictionary Editor": the entities of a model in one
// list and the attributes of the selected entity in another. Every Add,
// Update, Delete and definition change acts on the model at once; the
// dialog has only Close and Help. Imported entities and attributes (neither
// local nor exchanged) can be looked at but not changed; an attribute of a
// local entity is always local.
#include <string>

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "procdata/ui/text_editor.h"

struct sModel;

// The text field editor for a definition; read-only also disables OK.
class CEntAttDefinitionDlg : public XVTextFieldEditorDlg {
 public:
  CEntAttDefinitionDlg(CWnd* parent, const std::string& text, const std::string& label,
                       const std::string& title, BOOL readOnly);
  BOOL OnInitDialog() override;

 private:
  BOOL m_bReadOnly;
};

class CEntAttEditorDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 383,
    IDC_ENTITIES = 38300,
    IDC_ATTRIBUTES = 38301,
    IDC_ENT_UPDATE = 38302,
    IDC_ENT_ADD = 38303,
    IDC_ENT_DELETE = 38304,
    IDC_ENT_EDIT = 38305,
    IDC_ENT_EXCHANGE = 38306,
    IDC_ATT_UPDATE = 38307,
    IDC_ATT_ADD = 38308,
    IDC_ATT_DELETE = 38309,
    IDC_ATT_EDIT = 38310,
    IDC_ATT_EXCHANGE = 38311,
    IDC_ENT_DEFINITION = 38312,
    IDC_ATT_DEFINITION = 38313,
    IDC_CLOSE = 38314,
  };

  CEntAttEditorDlg(CWnd* parent, sModel* model);

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int GetSelectedEntity() const { return m_nEntity; }
  int GetSelectedAttribute() const { return m_nAttribute; }

  // Whether a record was made here (local or exchanged) and whether it is
  // kept local.
  static bool DefinedHere(BYTE local, BYTE exchanged) { return local || exchanged; }
  // The text of an attribute as the lists show it: "Q.N", or "N".
  static std::string AttributeText(const char* qualifier, const char* name);
  // An edited attribute text split into qualifier and name: one leading
  // point goes, the first point splits; a text whose only point ends it is
  // a name.
  static void SplitAttributeText(const std::string& text, std::string* qualifier,
                                 std::string* name);

 private:
  // The exchange file link of the model: read back, else asked with 10189;
  // false when the user keeps the link.
  bool LeaveExchangeLink();
  void FillEntities();
  void FillAttributes();
  void UpdateEntityControls();
  void UpdateAttributeControls();
  bool EntityValid() const;
  bool AttributeValid() const;
  bool EntityImported() const;
  bool AttributeImported() const;
  bool EntityLocal() const;
  void Enable(int id, bool on);
  void SetDefaultButton(int id);
  void SelectEditText(int id);
  // Adds a list string with its item data; -1 (after the list-box message)
  // when the list refuses it.
  int AddListString(CListBox* list, const std::string& text, int data);
  int FindListData(CListBox* list, int data) const;
  CListBox* ListOf(int id) const;
  std::string EntityName(int entity) const;

  void OnEntitySelect();
  void OnAttributeSelect();
  void OnEntityDoubleClick();
  void OnAttributeDoubleClick();
  void OnEntityEditChange();
  void OnAttributeEditChange();
  void OnEntityEditFocus();
  void OnAttributeEditFocus();
  void OnEntityAdd();
  void OnEntityUpdate();
  void OnEntityDelete();
  void OnEntityDefinition();
  void OnAttributeAdd();
  void OnAttributeUpdate();
  void OnAttributeDelete();
  void OnAttributeDefinition();
  void OnCloseButton();
  void EditDefinition(bool entity);

  sModel* m_pModel;
  int m_nEntity = -1;
  int m_nAttribute = -1;
  int m_nEntityPos = -1;
  int m_nAttributePos = -1;
  int m_bEntityLocal = 1;
};

namespace pm::proppages {

// The arrow data dialog's and page's editor: CEntAttEditorDlg on their
// model, modal.
class EntityAttributeEditing final : public pm::arrows::ArrowDataWindowHost {
 public:
  void entAttEditor(CWnd* parent, sModel* model) override;
};

}  // namespace pm::proppages
