#pragma once
// The data a report run collects, one entry per section of the template,
// handed to the output target of the run, which owns it from then on.
#include <memory>

#include "platform/core/collections.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "rptdesigner_core_export.h"

// Section kinds.
inline constexpr int JXR_SECTION_EMPTY = 0;
inline constexpr int JXR_SECTION_RECORDSET = 1;
inline constexpr int JXR_SECTION_PICTURES = 2;

// One section: a record set (kind 1), a picture list (kind 2) or nothing.
struct SGenDataType {
  int nKind = JXR_SECTION_EMPTY;
  CJXRRecordSet* pRecordSet = nullptr;
  SPictureList* pPictures = nullptr;
};

// Frees a picture list as the interface hands it over (the list, its
// pointer array and each diagram record made with new, as the interface
// header says): each diagram's picture through its destructor with the
// category ids of its hot spots, the diagram's record sets and category
// ids, the diagram records, the array and the list.
RPTDESIGNER_CORE_API void FreePictureList(SPictureList* list);

class RPTDESIGNER_CORE_API CGenData {
 public:
  explicit CGenData(const CString& name) : m_sName(name) {}
  ~CGenData();
  CGenData(const CGenData&) = delete;
  CGenData& operator=(const CGenData&) = delete;

  const CString& GetName() const { return m_sName; }

  // Takes over the set / the list.
  void AddRecordSet(CJXRRecordSet* set);
  void AddPictures(SPictureList* list);
  void AddTitle(const CString& title) { m_titles.Add(title); }
  // An empty title, then a section of kind 0.
  void AddEmptySection();

  int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
  int GetTitleCount() const { return static_cast<int>(m_titles.size()); }
  int GetSectionKind(int i) const { return m_sections[static_cast<std::size_t>(i)].nKind; }
  CJXRRecordSet* GetRecordSet(int i) const {
    return m_sections[static_cast<std::size_t>(i)].pRecordSet;
  }
  SPictureList* GetPictures(int i) const {
    return m_sections[static_cast<std::size_t>(i)].pPictures;
  }
  const CString& GetTitle(int i) const { return m_titles[static_cast<std::size_t>(i)]; }
  // The title without blanks, apostrophes and periods, and without the
  // characters no file name may hold ("/", "\" and control characters):
  // the name of the section's files and its progress text.
  CString GetFileTitle(int i) const;

 private:
  CString m_sName;
  CArray<SGenDataType> m_sections;
  CArray<CString> m_titles;
};
