#pragma once
// The element tree of a parsed page: HTML elements with their attributes,
// text runs, comments and the DOCTYPE (CHtmlTextElement), and the template
// components (CKwElement). Children form a doubly linked chain under their
// parent; document order is the order of start tags.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/web/core/html_tags.h"

namespace pm::reportnav::web {

class CWebPage;
class CKwElement;
class CHtmlElement;

// Element flags.
inline constexpr WORD kElemOpen = 0x01;
inline constexpr WORD kElemCommentForm = 0x02;
inline constexpr WORD kElemSelectAfterEdit = 0x04;
inline constexpr WORD kElemShownInTree = 0x08;
inline constexpr WORD kElemExpanded = 0x10;
inline constexpr WORD kElemWritten = 0x20;
inline constexpr WORD kElemInRun = 0x40;

// One string item of a context menu: its command and text.
struct HtmlMenuItem {
  CommandId command;
  std::string text;
};

// The page tree as the elements see it: rows shown and hidden by element.
class CHtmlElementTree {
 public:
  virtual void ShowElement(CHtmlElement* element) = 0;
  virtual void HideElement(CHtmlElement* element) = 0;

 protected:
  ~CHtmlElementTree() = default;
};

// What an export target offers the generation of a page: the current text
// and the attributes set for the current item.
struct ExportValues {
  std::string text;
  std::vector<std::pair<std::string, std::string>> attributes;
  // The value of a listed attribute (names compared without regard to case).
  const std::string* FindAttribute(const std::string& name) const;
};

// What a component's export stamp needs of the print job.
struct ExportJobInfo {
  bool hasDefinition = false;
  std::string definitionTitle;
  bool hasResultCaption = false;
  std::string resultCaption;
};

class CHtmlElement {
 public:
  explicit CHtmlElement(WORD tagId);
  explicit CHtmlElement(const char* name);
  virtual ~CHtmlElement();
  CHtmlElement(const CHtmlElement&) = delete;
  CHtmlElement& operator=(const CHtmlElement&) = delete;

  virtual CHtmlElement* Clone() const;
  virtual CHtmlElement* Instantiate(const ExportValues& target, CKwElement* component);
  virtual int GetKwxEvent() const;
  virtual bool HandlesEvent(int /*event*/) const { return false; }
  virtual bool IsKwxRepeat() const;
  virtual void GetLabel(std::string& out) const { out = name_; }
  virtual int GetText(std::string& /*out*/) const { return 0; }
  virtual const std::string& GetTextPtr() const;
  virtual bool IsLinkText() const { return false; }
  virtual bool GetDisplayText(std::string& out) const;
  virtual bool WriteStartTag(std::string& out) const;
  virtual bool WriteEndTag(std::string& out) const;
  virtual bool IsComponent() const { return false; }
  // Appends the element's context-menu items: insert (or, on a component,
  // edit) a component, edit the HTML and, unless the element is
  // structural, delete it.
  virtual void AddMenuItems(std::vector<HtmlMenuItem>& menu) const;

  // Links and identity.
  CHtmlElement* FirstChild() const { return firstChild_; }
  CHtmlElement* Parent() const { return parent_; }
  CHtmlElement* PrevSibling() const { return prev_; }
  CHtmlElement* NextSibling() const { return next_; }
  CHtmlElement* LastChild() const;
  const HtmlTagInfo* TagRow() const { return row_; }
  WORD TagId() const { return tagId_; }
  const std::string& Name() const { return name_; }
  WORD Flags() const { return flags_; }
  bool HasFlags(WORD mask) const { return (flags_ & mask) != 0; }
  void SetFlags(WORD mask, bool on);
  void SetOpen(bool open) { SetFlags(kElemOpen, open); }
  bool RowHas(WORD tagFlags) const { return row_ != nullptr && (row_->flags & tagFlags) != 0; }
  CHtmlElement* instance = nullptr;

  // Navigation.
  CHtmlElement* GetNext() const;
  CHtmlElement* GetPrevious() const;
  CHtmlElement* GetLastDescendant() const;
  CHtmlElement* GetPrevSiblingOrParent() const { return prev_ != nullptr ? prev_ : parent_; }
  CHtmlElement* FindAncestorOrSelf(WORD tagId);
  bool HasAncestorOrSelf(WORD tagId) { return FindAncestorOrSelf(tagId) != nullptr; }
  int GetDepth() const;
  int GetIndent() const;
  bool IsImplicitEndOf(const CHtmlElement& open) const;

  // Editing; a chain is an element with the siblings that follow it.
  void Unlink();
  void InsertChildren(CHtmlElement* chain, bool atEnd);
  void InsertBefore(CHtmlElement* reference);
  void InsertAfter(CHtmlElement* reference);
  void InsertBehind(CHtmlElement* chain);
  void ReplaceWith(CHtmlElement* chain);
  CHtmlElement* CloneTree() const;

  // Attributes (names without regard to case).
  int FindAttribute(const char* name) const;
  bool GetAttribute(const char* name, std::string& value) const;
  bool GetAttributeAt(int index, std::string& name, std::string& value) const;
  int AttributeCount() const { return static_cast<int>(names_.size()); }
  void SetAttribute(const char* name, const char* value);
  // Appends even when the name is there already (as the tokenizer reads them).
  void AppendAttribute(const std::string& name, const std::string& value);
  void SetAttributeValueAt(int index, const char* value);
  void RemoveAttribute(const char* name);
  void RemoveAttributeAt(int index);
  void CopyAttributesTo(CHtmlElement& other) const;
  const char* GetAttributeText(const char* name) const;
  const char* GetDescription() const { return GetAttributeText("DESCRIPTION"); }
  long GetAttributeNumber(const char* name) const;
  bool GetAttributeTimeText(const char* name, std::string& out) const;
  void StampTimeUser(const char* prefix);
  void WriteAttributes(std::string& out) const;

  // Links.
  bool GetLinkAttribute(std::string& name, std::string& value) const;
  bool ResolveLink(const CWebPage& page, const char* base, WORD& type, DWORD& status,
                   std::string& path, std::string& anchor) const;
  bool CheckLink(const CWebPage& page, DWORD& status) const;

  // Display.
  bool IsListed() const;
  CHtmlElement* FindListed();
  CHtmlElement* FindListedAncestor() const;
  bool HasListed() const;
  bool HasNonTextChildren() const;
  int MarkTextRun();
  WORD GetIconId() const;
  bool Matches(WORD tagId, const std::string& searchText) const;

 protected:
  void CloneInto(CHtmlElement& copy) const;
  void TakeName(const std::string& name) { name_ = name; }
  void TakeRow(const HtmlTagInfo* row, WORD id);

 private:
  friend class CHtmlElementRun;
  CHtmlElement* firstChild_ = nullptr;
  CHtmlElement* parent_ = nullptr;
  CHtmlElement* prev_ = nullptr;
  CHtmlElement* next_ = nullptr;
  const HtmlTagInfo* row_ = nullptr;
  WORD tagId_ = 0;
  std::string name_;
  std::vector<std::string> names_;
  std::vector<std::string> values_;
  WORD flags_ = 0;

 public:
  int displayValues[15] = {};
};

class CHtmlTextElement : public CHtmlElement {
 public:
  CHtmlTextElement(WORD tagId, std::string text);
  CHtmlElement* Clone() const override;
  CHtmlElement* Instantiate(const ExportValues& target, CKwElement* component) override;
  int GetKwxEvent() const override;
  bool IsKwxRepeat() const override;
  int GetText(std::string& out) const override;
  const std::string& GetTextPtr() const override { return text_; }
  bool IsLinkText() const override;
  bool GetDisplayText(std::string& out) const override;
  bool WriteStartTag(std::string& out) const override;
  bool WriteEndTag(std::string&) const override { return false; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  // The event name of a "KWX=" text, with its star; empty when none.
  std::string MarkerName() const;
  std::string text_;
};

// One piece of a link's HREF or ANCHORNAME: a literal text or the value
// taken at an export event.
struct CAnchorElement {
  int event = 0;
  std::string second;
  std::string text;
};

class CKwElement : public CHtmlElement {
 public:
  explicit CKwElement(WORD tagId);
  ~CKwElement() override;
  CHtmlElement* Clone() const override;
  CHtmlElement* Instantiate(const ExportValues& target, CKwElement* component) override;
  bool HandlesEvent(int event) const override;
  void GetLabel(std::string& out) const override;
  bool GetDisplayText(std::string& out) const override;
  bool WriteStartTag(std::string& out) const override;
  bool WriteEndTag(std::string& out) const override;
  bool IsComponent() const override { return true; }

  void SetKind(const ComponentKind* kind);
  const ComponentKind* Kind() const { return kind_; }
  void SetStylePage(CWebPage* page);
  CWebPage* StylePage() const { return stylePage_; }
  std::string exportStyleName;
  int startEvent = 0;
  int endEvent = 0;
  CHtmlElement* stylePosition = nullptr;
  CKwElement* currentLink = nullptr;
  std::vector<std::unique_ptr<CAnchorElement>> hrefPieces;
  std::vector<std::unique_ptr<CAnchorElement>> anchorPieces;

  void DeleteContent();
  void ResetGeneration();
  void StampExport(const ExportJobInfo& job);
  bool ParseAnchorList(const char* attribute, std::vector<std::unique_ptr<CAnchorElement>>& out);
  bool GetLinkHref(std::string& out) const;
  bool GetLinkAnchorName(std::string& out) const;

  // Generation from export events: 0 done, 3 failure.
  int Generate(int event, const ExportValues& target);
  // 1 copied (or nothing to copy), 0 failure (after message 6357).
  int Emit(CHtmlElement* element, const ExportValues& target);
  bool FillAnchors(const std::string& value, int event);

 private:
  CWebPage* stylePage_ = nullptr;
  const ComponentKind* kind_ = nullptr;
};

// Character references.
void DecodeHtmlEntities(std::string& text);
void EncodeHtmlEntities(const std::string& text, std::string& out);
// The Windows-1252 byte of a character code; '?' for none.
char CodeToWindows1252(long code);

// Link texts.
void GetLinkTypeText(WORD type, std::string& out);
void GetLinkStatusText(DWORD status, std::string& out);

// The "[any]" entry and one entry per element kind of a page, sorted by
// tag name: the texts the element list shows.
std::vector<std::string> ElementListTexts(const CWebPage& page);

}  // namespace pm::reportnav::web
