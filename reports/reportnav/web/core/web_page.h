#pragma once
// One HTML document in memory: the element tree of a page, template or
// export style with the file it came from, its components, its text, its
// links, the state of its Find dialog and the properties the site editor
// shows.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/core/html_source.h"

namespace pm::reportnav::web {

class CWebSite;

class CWebPage {
 public:
  explicit CWebPage(CHtmlElement* root);
  virtual ~CWebPage();
  CWebPage(const CWebPage&) = delete;
  CWebPage& operator=(const CWebPage&) = delete;

  static CWebPage* LoadFromFile(const char* path, bool quiet);
  static CWebPage* LoadFromResource(const char* name, bool quiet);
  static CWebPage* Parse(const char* sourceName, HtmlReader reader, void* source, bool quiet);

  CHtmlElement* Root() const { return root_; }
  const std::string& GetTitle();
  std::string GetName();
  bool GetBaseHref(std::string& out) const;
  bool HasComponents() const;
  bool IsExportedPage() const { return FindElement(kTagKwPage, 0) != nullptr; }
  bool IsTemplate() const { return FindElement(kTagKwTemplate, 0) != nullptr; }

  CHtmlElement* FindElement(WORD tag, int flags) const;
  static CHtmlElement* FindNextElement(WORD tag, CHtmlElement* start, int flags);
  CHtmlElement* FindElementByAttribute(WORD tag, const char* attribute, const char* value,
                                       int flags) const;
  CHtmlElement* FindComponent(WORD tag, const char* attribute, const char* value, int flags) const;
  bool GetHtml(CHtmlElement* start, std::string& out) const;

  bool SaveAs(const char* path);
  bool MakeTempFile();
  const std::string& TempFile() const { return tempFile_; }
  bool ViewInBrowser();

  int CheckLinks();
  bool Edit(CHtmlElement* element);
  void ShowFindDialog(void* owner);
  CHtmlElement* FindText(WORD kind, const std::string& text, CHtmlElement* start);
  int FindAgain(void*) { return 0; }
  void AddToHistory(const char* text);
  const char* GetHistoryItem(int index) const;
  const char* GetCurrentHistoryItem() const;
  int HistoryCount() const { return static_cast<int>(history_.size()); }
  int CurrentHistoryIndex() const { return currentHistory_; }

  int GetPropertyCount() const;
  const UINT* GetPropertyIds() const;
  bool GetPropertyName(int index, std::string& out) const;
  bool GetPropertyValue(int index, std::string& out) const;
  bool SetPropertyValue(int, const char*) { return false; }
  int FindProperty(UINT id) const;
  bool IsPropertyEditable(int index) const;
  bool IsPropertyMultiLine(int index) const { return IsPropertyEditable(index); }

  void Clear();

  CWebSite* site = nullptr;
  std::string folder;
  std::string fileTitle;
  std::string extension;
  void* findDialog = nullptr;
  CHtmlElement* foundElement = nullptr;
  CHtmlElement* searchPosition = nullptr;
  WORD findKind = 0;
  int searchDown = 1;
  int modified = 0;
  std::time_t fileTime = 0;
  long siteValue = 0;

 private:
  std::string FilePath() const;
  CHtmlElement* root_ = nullptr;
  std::string title_;
  std::string tempFile_;
  std::vector<std::string> history_;
  int currentHistory_ = -1;
};

// Logs and shows 6300 with the tag's name.
void ReportMissingElement(WORD tag);

// A text run moved, removed and deleted as one unit; any other element
// alone.
class CHtmlElementRun {
 public:
  // The page tree that shows the run's rows; may be null.
  explicit CHtmlElementRun(CHtmlElement* element, CHtmlElementTree* tree = nullptr);
  const std::vector<CHtmlElement*>& Elements() const { return elements_; }
  CHtmlElement* FirstBlock() const { return firstBlock_; }
  bool GetText(std::string& out) const;
  // Shows the run's first block element in the tree; removes every element
  // of the run from it. Nothing without a tree.
  void ShowInTree() const;
  void RemoveFromTree() const;
  void MoveTo(CHtmlElement* target);
  void Detach();
  void DeleteAll();
  CHtmlElement* GetPrevious() const;
  CHtmlElement* GetNext() const;

 private:
  CHtmlElementTree* tree_ = nullptr;
  CHtmlElement* firstBlock_ = nullptr;
  std::vector<CHtmlElement*> elements_;
};

}  // namespace pm::reportnav::web
