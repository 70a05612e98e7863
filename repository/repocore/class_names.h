#pragma once
// QNClassNames: the names of the well-known repository classes (the
// repository itself, libraries, models, subject areas, users) and their
// class ids, looked up once in the current repository's class table on
// first use.
#include <string>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class REPOOBJECTS_API QNClassNames {
 public:
  QNClassNames() = default;
  QNClassNames(const QNClassNames&) = default;
  QNClassNames& operator=(const QNClassNames&) { return *this; }

  static const std::string& _Quillon();
  static const std::string& _Library();
  static const std::string& _Model();
  static const std::string& _SubjectArea();
  static const std::string& _User();

  static SHORT _QuillonId();
  static SHORT _LibraryId();
  static SHORT _ModelId();
  static SHORT _SubjectAreaId();
  static SHORT _UserId();

  // Exact, case-sensitive comparison with the class name.
  static bool _IsQuillon(const char* className);
  static bool _IsLibrary(const char* className);
  static bool _IsModel(const char* className);
  static bool _IsSubjectArea(const char* className);
  static bool _IsUser(const char* className);

  static constexpr unsigned short _PropertyId_Name = 1;

  // Tests: forget the ids so that the next accessor looks them up again.
  static void ResetIds();

 protected:
  static void InitializeIds();

 private:
  static SHORT m_nQuillonId;
  static SHORT m_nLibraryId;
  static SHORT m_nModelId;
  static SHORT m_nSubjectAreaId;
  static SHORT m_nUserId;
  static bool m_bIdsLookedUp;
};
