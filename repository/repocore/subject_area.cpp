#include "repository/repocore/subject_area.h"

#include "repository/repocore/qn_repository.h"

CQNSubjectArea::CQNSubjectArea(const char* name, CQNObject* context, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nSubjectAreaClass), name, context,
                    id) {
  AddObject(this, sizeof(CQNSubjectArea));
}

CQNSubjectArea::~CQNSubjectArea() { DeleteObject(this, sizeof(CQNSubjectArea)); }
