#pragma once
// The three colour role interfaces share their operation names, so a wrapper
// that carries all three gives them one body each through this forwarder:
// every role operation calls the Role... operation with the role's number
// (0 A, 1 B, 2 C), which the wrapper overrides once for all three.
#include <string>

#include "modelstudio/propframework/core/graphical_interfaces.h"

template <int Role>
class XVColorRoleForward : public XVBaseColorRoleProp<Role> {
 public:
  BOOL GetColorIndex(int& index) override { return RoleGetColorIndex(Role, index); }
  BOOL SetColorIndex(BYTE index) override { return RoleSetColorIndex(Role, index); }
  void GetRoleName(std::string& name) override { RoleGetName(Role, name); }
  void GetRoleLetter(char& letter) override { RoleGetLetter(Role, letter); }
  COLORREF GetDefaultColor() override { return RoleGetDefaultColor(Role); }

 protected:
  virtual BOOL RoleGetColorIndex(int role, int& index) = 0;
  virtual BOOL RoleSetColorIndex(int role, BYTE index) = 0;
  virtual void RoleGetName(int role, std::string& name) = 0;
  virtual void RoleGetLetter(int role, char& letter) = 0;
  virtual COLORREF RoleGetDefaultColor(int role) = 0;
};
