#pragma once
// A typed cursor over the raw member list of one UDP definition, and the
// builders that turn that list into a sorted display list.
//
// States: 0 new, 1 before the first member, 2 positioned, 3 past the end,
// 4 no list, 5 destroyed. Each reader answers only in state 2 and only for
// its own data type, else a neutral value.
#include <string>

#include "modelstudio/gridcells/core/udp_multi_value.h"
#include "procdata/core/intl.h"
#include "procdata/core/model.h"

class XVBaseObjectUdpIter;

class XVUdpValueIter {
 public:
  enum State { kNew = 0, kBefore = 1, kPositioned = 2, kEnd = 3, kNoList = 4, kDestroyed = 5 };
  XVUdpValueIter(const sUdf* definition, const sUdfList* list);
  virtual ~XVUdpValueIter();
  void Reset();
  BOOL Next();
  int GetState() const { return m_nState; }
  int GetPosition() const { return m_nPosition; }

  LONG GetInteger() const;
  // Writes the date only for a date list.
  void GetDate(uDate& date) const;
  double GetReal() const;
  BYTE GetCharacter() const;
  // `type` must be the definition's type (8 text list, 10 command list);
  // else the text is emptied.
  void GetText(std::string& text, int type) const;

 private:
  bool At(int type) const { return m_nState == kPositioned && m_nType == type && m_pValues; }
  int m_nState = kNew;
  const sUdf* m_pDefinition;
  const sUdfList* m_pList;
  const void* m_pValues = nullptr;
  int m_nType = 0;
  int m_nPosition = 0;
  int m_nMembers = 0;
};

// Each builds the member list of the iterator's current definition into a
// new list of the holder; null when the holder cannot make one.
XVUdpMultiValueList* BuildTextMemberList(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder);
XVUdpMultiValueList* BuildIntegerMemberList(XVBaseObjectUdpIter* iter,
                                            UDPDisplayListHolder* holder);
// flag 0 with bit 0 of the option byte set: long date texts; else short.
XVUdpMultiValueList* BuildDateMemberList(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder,
                                         int flag);
XVUdpMultiValueList* BuildRealMemberList(XVBaseObjectUdpIter* iter, UDPDisplayListHolder* holder);
XVUdpMultiValueList* BuildCharacterMemberList(XVBaseObjectUdpIter* iter,
                                              UDPDisplayListHolder* holder);
