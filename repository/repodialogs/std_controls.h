#pragma once
// The standard controls of the repository dialogs: control classes each
// bound to one fixed control id of the dialog templates, so that a dialog
// declares the member and calls Init from its OnInitDialog instead of
// repeating the id. CStdControlBase is their shared mix-in (the richer
// standard controls, the object tree and the session list, use it too).
#include <string>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"

// Fixed ids of the standard controls in the repository dialog templates.
inline constexpr UINT IDC_STD_NAME = 30001;
inline constexpr UINT IDC_STD_CREATE = 30002;
inline constexpr UINT IDC_STD_RENAME = 30003;
inline constexpr UINT IDC_STD_UPDATE = 30004;
inline constexpr UINT IDC_STD_DELETE = 30005;
inline constexpr UINT IDC_STD_OPEN = 30006;
inline constexpr UINT IDC_STD_VERSION = 30007;
inline constexpr UINT IDC_STD_REPOSITORY = 30008;
inline constexpr UINT IDC_STD_DIFF = 30009;
inline constexpr UINT IDC_STD_DETAILS = 30011;
inline constexpr UINT IDC_STD_DESCRIPTION = 30012;
inline constexpr UINT IDC_STD_OK = 1;

// Longest texts of the name and description edits.
inline constexpr UINT kStdNameChars = 128;
inline constexpr UINT kStdDescriptionChars = 250;

// A window procedure, for the slot of the procedure a subclassed control
// replaced.
using StdWindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

class REPODIALOGS_API CStdControlBase {
 public:
  // (id of the dialog item, the control itself, the dialog, a flag kept
  // for the owner).
  CStdControlBase(UINT id, CWnd* control, CWnd* parent, int flag)
      : m_nResId(id), m_pControlWnd(control), m_pParentWnd(parent), m_nFlag(flag) {}
  CStdControlBase(const CStdControlBase&) = default;
  CStdControlBase& operator=(const CStdControlBase&) = default;

  // The address of the slot of the replaced window procedure.
  virtual StdWindowProc* GetSuperWndProcAddr() { return &m_pfnSuper; }
  virtual ~CStdControlBase() = default;
  // The control takes over the dialog item of its id; without such an
  // item (or without a dialog) it stays without a window.
  virtual void Init();

  UINT GetResId() const { return m_nResId; }
  CWnd* GetControlWnd() const { return m_pControlWnd; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  int GetFlag() const { return m_nFlag; }
  // Whether the control has a live window.
  BOOL IsWindow() const;

 protected:
  StdWindowProc m_pfnSuper = nullptr;
  UINT m_nResId = 0;
  CWnd* m_pControlWnd = nullptr;
  CWnd* m_pParentWnd = nullptr;
  int m_nFlag = 0;
};

// --- Edits ---

class CStdNameEdit : public CEdit, public CStdControlBase {
 public:
  explicit CStdNameEdit(CWnd* parent) : CStdControlBase(IDC_STD_NAME, this, parent, 0) {}
  ~CStdNameEdit() override = default;
  void Init() override {
    CStdControlBase::Init();
    if (CStdControlBase::IsWindow()) SetLimitText(kStdNameChars);
  }
};

class CStdDescriptionEdit : public CEdit, public CStdControlBase {
 public:
  explicit CStdDescriptionEdit(CWnd* parent)
      : CStdControlBase(IDC_STD_DESCRIPTION, this, parent, 0) {}
  ~CStdDescriptionEdit() override = default;
  void Init() override {
    CStdControlBase::Init();
    if (CStdControlBase::IsWindow()) SetLimitText(kStdDescriptionChars);
  }
};

class CStdDetailsEdit : public CEdit, public CStdControlBase {
 public:
  explicit CStdDetailsEdit(CWnd* parent) : CStdControlBase(IDC_STD_DETAILS, this, parent, 0) {}
  ~CStdDetailsEdit() override = default;
  void Init() override { CStdControlBase::Init(); }
  void Update(const std::string& text) {
    if (CStdControlBase::IsWindow()) SetText(text);
  }
};

// --- Buttons ---

// A standard button of a fixed id and flag.
template <UINT Id>
class CStdButton : public CButton, public CStdControlBase {
 public:
  CStdButton(CWnd* parent, int flag) : CStdControlBase(Id, this, parent, flag) {}
  ~CStdButton() override = default;
  void Init() override { CStdControlBase::Init(); }
};

class CStdCreateButton : public CStdButton<IDC_STD_CREATE> {
 public:
  explicit CStdCreateButton(CWnd* parent) : CStdButton(parent, 0) {}
};
class CStdRenameButton : public CStdButton<IDC_STD_RENAME> {
 public:
  explicit CStdRenameButton(CWnd* parent) : CStdButton(parent, 0) {}
};
class CStdUpdateButton : public CStdButton<IDC_STD_UPDATE> {
 public:
  explicit CStdUpdateButton(CWnd* parent) : CStdButton(parent, 0) {}
};
class CStdDeleteButton : public CStdButton<IDC_STD_DELETE> {
 public:
  explicit CStdDeleteButton(CWnd* parent) : CStdButton(parent, 0) {}
};
class CStdOkButton : public CStdButton<IDC_STD_OK> {
 public:
  CStdOkButton(CWnd* parent, int flag) : CStdButton(parent, flag) {}
};
class CStdOpenButton : public CStdButton<IDC_STD_OPEN> {
 public:
  CStdOpenButton(CWnd* parent, int flag) : CStdButton(parent, flag) {}
};
class CStdVersionButton : public CStdButton<IDC_STD_VERSION> {
 public:
  explicit CStdVersionButton(CWnd* parent) : CStdButton(parent, 0) {}
};
class CStdRepositoryButton : public CStdButton<IDC_STD_REPOSITORY> {
 public:
  explicit CStdRepositoryButton(CWnd* parent) : CStdButton(parent, 1) {}
};
class CStdDiffButton : public CStdButton<IDC_STD_DIFF> {
 public:
  explicit CStdDiffButton(CWnd* parent) : CStdButton(parent, 1) {}
};
