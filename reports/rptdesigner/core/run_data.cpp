/*
 * Stores what a run has collected and frees it at the end. Sections and titles sit in two arrays
 * matched by index, so each section needs one title: AddEmptySection adds both, while after
 * AddRecordSet or AddPictures the caller must call AddTitle. The destructor uses the section kind
 * to choose how the stored pointer is freed.
 */
#include "reports/rptdesigner/core/run_data.h"

void FreePictureList(SPictureList* list) {
  if (list == nullptr) return;
  if (list->ppPictures != nullptr) {
    for (DWORD i = 0; i < list->nCount; ++i) {
      SDiagramPicture* d = list->ppPictures[i];
      if (d == nullptr) continue;
      // The hot spots' category ids, the diagram's record sets and category
      // ids come with the picture and end with it.
      if (d->pPicture != nullptr) {
        // Must come before the picture is deleted, because the spots are reached through it.
        for (SPictureDetails* spot : d->pPicture->m_details) {
          if (spot != nullptr && spot->pCategoryId != nullptr) spot->pCategoryId->Release();
        }
      }
      delete d->pPicture;
      for (CJXRRecordSet* set : d->recordSets) delete set;
      for (ID_OBJECT* id : d->categoryIds) {
        if (id != nullptr) id->Release();
      }
      delete d;
    }
    delete[] list->ppPictures;
  }
  delete list;
}

CGenData::~CGenData() {
  for (SGenDataType& s : m_sections) {
    if (s.nKind == JXR_SECTION_RECORDSET) delete s.pRecordSet;
    if (s.nKind == JXR_SECTION_PICTURES) FreePictureList(s.pPictures);
  }
}

void CGenData::AddRecordSet(CJXRRecordSet* set) {
  SGenDataType s;
  s.nKind = JXR_SECTION_RECORDSET;
  s.pRecordSet = set;
  m_sections.Add(s);
}

void CGenData::AddPictures(SPictureList* list) {
  SGenDataType s;
  s.nKind = JXR_SECTION_PICTURES;
  s.pPictures = list;
  m_sections.Add(s);
}

void CGenData::AddEmptySection() {
  AddTitle(CString());
  m_sections.Add(SGenDataType{});
}

CString CGenData::GetFileTitle(int i) const {
  CString out;
  for (char c : GetTitle(i)) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // characters; the cast keeps them in the name. "2. Sales/East" becomes "2SalesEast".
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '\'' || c == '.' || c == '/' || c == '\\' || u < 0x20 || u == 0x7F) {
      continue;
    }
    out += c;
  }
  return out;
}
