#pragma once
// Tests' access to the validity mark of an object record (the mark a live
// object carries and a destroyed one loses).
#include "repository/repocore/qn_object.h"

struct CQNObjectTestAccess {
  static const SHORT* Mark(const CQNObject& o) { return &o.m_nValid; }
  static void SetMark(CQNObject& o, SHORT mark) { o.m_nValid = mark; }
};
