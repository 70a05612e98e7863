#pragma once
// CQNSubjectArea: a named group of objects of one model. Its membership,
// comparison and server operations come with the subject areas of the
// repository models; this record is what the subject-area iterator is made
// over. Subject areas are not walked through GetIterator (it answers null).
#include <vector>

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

  // --- Members (not owned; each object once, in the order added) ---
  void AddMember(CQNObject* member);
  void RemoveMemberAt(int index);
  bool ContainsObject(const CQNObject* member) const;
  int GetMemberCount() const { return static_cast<int>(m_Members.size()); }
  CQNObject* GetMember(int index) const { return m_Members[static_cast<std::size_t>(index)]; }

  // Writes the subject areas among the iterator's objects ("qnSubjectArea")
  // and their members ("tvr_Subject_Area_Member") inside the caller's bulk
  // copy: 39 when a copy cannot start, 40 when a column cannot be bound,
  // else the code of the sends and flushes. On SQLite and PostgreSQL
  // outside a caller's transaction a failure leaves nothing written.
  static TVRRC ServerPopulate(CQNIterator* iterator);

 private:
  std::vector<CQNObject*> m_Members;
};
