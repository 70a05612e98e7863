#pragma once
// CQNSubjectArea: a named group of objects of one model. Its membership,
// comparison and server operations come with the subject areas of the
// repository models; this record is what the subject-area iterator is made
// over. Subject areas are not walked through GetIterator (it answers null).
#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

class REPOOBJECTS_API CQNSubjectArea : public CQNBaseObject {
 public:
  // Class CQNRepository::m_nSubjectAreaClass.
  CQNSubjectArea(const char* name, CQNObject* context, DWORD id);
  CQNSubjectArea(const CQNSubjectArea&) = delete;
  CQNSubjectArea& operator=(const CQNSubjectArea&) = delete;
  ~CQNSubjectArea() override;

  CQNIterator* GetIterator(unsigned short, long) override { return nullptr; }
};
