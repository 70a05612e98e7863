#pragma once
// The pages that edit one or a few long texts of an object, each text with
// a zoom button for the large editor: definition and note (or the model's
// scope), source, the diagram's name and author, the diagram text, and the
// four texts of an IDEF3 unit of work.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/gridcells/xv_zoom_button.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

// "Definition": the definition and the note; the model's sheet edits its
// scope in the second field. Template 503; a sheet started on 504 opens it
// with the caret in the note.
class CXVDefinitionTextPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 503, IDD_NOTE = 504 };
  enum {
    IDC_DEFINITION = 50300,
    IDC_DEFINITION_ZOOM = 50301,
    IDC_NAME = 50302,
    IDC_NAME_LABEL = 50303,
    IDC_NOTE_LABEL = 50304,
    IDC_NOTE = 50305,
    IDC_NOTE_ZOOM = 50306,
  };

  CXVDefinitionTextPropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD || templateId == IDD_NOTE; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  const CXVZoomButton& NoteZoom() const { return m_noteZoom; }

  std::string m_strDefinition;
  std::string m_strNote;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnDefinitionZoom();
  void OnNoteZoom();

  CXVEdit m_definitionEdit;
  CXVEdit m_noteEdit;
  CXVZoomButton m_definitionZoom;
  CXVZoomButton m_noteZoom;
};

// "Source": one long text. Template 506.
class CXVSourcePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 506 };
  enum { IDC_SOURCE = 50500, IDC_ZOOM = 50501, IDC_NAME = 50502, IDC_NAME_LABEL = 50503 };

  CXVSourcePropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strSource;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnZoom();

  CXVEdit m_sourceEdit;
  CXVZoomButton m_zoom;
};

// "Name" of a diagram: its name and author. Template 520.
class CXVDiagramNamePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 520 };
  enum { IDC_NAME_LABEL = 52000, IDC_NAME = 52001, IDC_AUTHOR_LABEL = 52002, IDC_AUTHOR = 52003 };

  CXVDiagramNamePropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;

  std::string m_strName;
  std::string m_strAuthor;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

  CXVEdit m_nameEdit;
  CXVEdit m_authorEdit;
};

// The diagram text: one long text. Template 523, which has no caption: the
// creator gives it (11030 "Diagram Text" on the diagram sheets).
class CXVDiagramTextPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 523 };
  enum { IDC_TEXT = 52300, IDC_ZOOM = 52301, IDC_NAME = 52302, IDC_NAME_LABEL = 52303 };

  explicit CXVDiagramTextPropPage(UINT captionId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strText;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnZoom();

  CXVEdit m_textEdit;
  CXVZoomButton m_zoom;
};

// "UOW": objects, facts, description and constraints of an IDEF3 unit of
// work. Template 508.
class CXVUOWPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 508 };
  enum {
    IDC_OBJECTS = 50800,
    IDC_FACTS = 50802,
    IDC_DESCRIPTION = 50804,
    IDC_CONSTRAINTS = 50806,
    IDC_NAME = 50808,
    IDC_NAME_LABEL = 50809,
  };
  // The texts in the order of their edits: objects, facts, description,
  // constraints; each edit's zoom button has the next id.
  static constexpr int kTexts = 4;

  CXVUOWPropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  // All four texts are written whatever the earlier answers; TRUE only when
  // every one was stored.
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  const CXVZoomButton& Zoom(int text) const { return m_zoom[text]; }

  std::string m_strTexts[kTexts];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnZoom(UINT id);

  CXVEdit m_edits[kTexts];
  CXVZoomButton m_zoom[kTexts];
};
