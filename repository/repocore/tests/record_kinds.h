#pragma once
// The record kinds' numbers that a repository reads from its "Action"
// table, fixed for the programs that build update records without a
// repository: tests, fuzz targets and benchmarks.
#include "repository/repocore/qn_repository.h"

namespace repocore_test {

inline void NumberRecordKinds() {
  CQNRepository::m_nDoNothing = 0;
  CQNRepository::m_nDoCreate = 1;
  CQNRepository::m_nDoDelete = 2;
  CQNRepository::m_nDoAddMember = 3;
  CQNRepository::m_nDoRemoveMember = 4;
  CQNRepository::m_nDoSetProperty = 5;
  CQNRepository::m_nDoSetPhysicalProp = 6;
  CQNRepository::m_nDoSetPermission = 7;
  CQNRepository::m_nDoSetProfileAssignment = 8;
  CQNRepository::m_nDoSetFeature = 9;
}

}  // namespace repocore_test
