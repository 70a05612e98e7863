#pragma once
// Gives each colour role interface (A, B, C) of a wrapper its own body: the
// role's operations call the owner's role functions with the role number.
// The owner derives from ColorRoleForward<Owner, 0>, <Owner, 1>, ... and
// implements the five Role... functions.
#include <string>

#include "modelstudio/propframework/core/graphical_interfaces.h"

namespace pm::propframework {

template <class Owner, int Role>
class ColorRoleForward : public XVBaseColorRoleProp<Role> {
 public:
  BOOL GetColorIndex(int& index) override { return Self()->RoleGetColorIndex(Role, index); }
  BOOL SetColorIndex(BYTE index) override { return Self()->RoleSetColorIndex(Role, index); }
  void GetRoleName(std::string& name) override { Self()->RoleGetName(Role, name); }
  void GetRoleLetter(char& letter) override { Self()->RoleGetLetter(Role, letter); }
  COLORREF GetDefaultColor() override { return Self()->RoleGetDefaultColor(Role); }

 private:
  Owner* Self() { return static_cast<Owner*>(this); }
};

}  // namespace pm::propframework
