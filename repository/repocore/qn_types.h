#pragma once
// Scalar types of the repository core shared by its classes.
#include "platform/core/wintypes.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"

// Comparison verdict of an object and its image.
using TVRCOMP = int;
inline constexpr TVRCOMP kTvrCompUndetermined = 0;
inline constexpr TVRCOMP kTvrCompDifferent = 1;
inline constexpr TVRCOMP kTvrCompChanged = 2;
inline constexpr TVRCOMP kTvrCompSame = 3;

// Answer of the update callback of the class factory.
using TVRURC = int;
// Status of an update display record: 0 carried out, 1 cancelled, 2
// cancelled for security.
enum TVR_UPDATE_STATUS : int {};
// Code of a defect found by a diagnosis.
using TVRDEFECT = int;

// Class id that Deref takes for "any class".
inline constexpr WORD kAnyClass = 0xFFFF;
