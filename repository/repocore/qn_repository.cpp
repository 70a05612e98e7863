#include "repository/repocore/qn_repository.h"

SHORT CQNRepository::m_nLibraryClass = 0;
SHORT CQNRepository::m_nSubjectAreaClass = 0;
SHORT CQNRepository::m_nUserClass = 0;
SHORT CQNRepository::m_nPermProfileClass = 0;
SHORT CQNRepository::m_nReportDefClass = 0;

// Until the system tables are loaded into the repository there is no class
// or property table to look in.
bool CQNRepository::IsPersistenceUnit(SHORT) { return false; }
const char* CQNRepository::ClassName(SHORT) { return ""; }
unsigned short CQNRepository::GetClassId(const char*) { return 0; }
unsigned CQNRepository::GetPhysicalPropId(const char*, int) { return 0; }
const char* CQNRepository::GetPhysicalPropName(unsigned) { return nullptr; }
