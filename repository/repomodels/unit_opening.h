#pragma once
// Opening stored models as persistence units for a repository's client,
// building an unsaved image of a client model, and loading the current
// version of a unit opened at an older one. The plug-in repository and the
// narrow interface open units through these; the comparison of two
// versions and change control build on them.
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNFactoryContext;
class CQNLibrary;
class CQNObject;
class CQNPersistenceUnit;
class CQNRepository;

namespace pm::repomodels {

// Open flags of an access mode: 1 -> 0x0001, 2 -> 0x0002, 6 -> 0x2001,
// any other -> 0.
REPOOBJECTS_API unsigned long OpenFlagsOfAccessMode(unsigned short accessMode);
// Flag of a unit the session already accessed, and of the unit's own
// retrieval.
inline constexpr unsigned long kOpenAccessedInSession = 0x0010;
inline constexpr unsigned long kOpenRetrieval = 0x0040;
inline constexpr unsigned long kOpenLibrary = 0x0042;
inline constexpr unsigned long kOpenRollback = 0x0012;
inline constexpr unsigned long kOpenCurrentVersion = 0x2002;
inline constexpr unsigned long kOpenCurrentForMerge = 0x2042;

// Opens the unit a context names in the library a context names, with the
// flags of the access mode (and 0x0010 when checkAccessed is set and "Session
// Get Accessed" lists the unit). On failure result is none and nothing the
// open made stays in memory.
REPOOBJECTS_API TVRRC OpenPersistenceUnit(CQNRepository* repository, CQNFactoryContext* library,
                                          CQNFactoryContext* unit, unsigned short accessMode,
                                          CQNPersistenceUnit*& result, int checkAccessed);
// The same with the flags given: the library object is made and opened
// (0x0042) first; a failing open closes and drops it.
REPOOBJECTS_API TVRRC OpenPersistenceUnitWithOpenFlags(CQNRepository* repository,
                                                       CQNFactoryContext* library,
                                                       CQNFactoryContext* unit,
                                                       unsigned long openFlags,
                                                       CQNPersistenceUnit*& result);
// Opens the unit in a library object: the root object is opened on the
// server with the low 16 bits of the flags, then the unit is retrieved
// (flags | 0x0040). A failed server open closes and drops the root object.
REPOOBJECTS_API TVRRC OpenPersistenceUnit(CQNLibrary* library, CQNFactoryContext* unit,
                                          unsigned long openFlags, CQNPersistenceUnit*& result);
// An unread unit for the client object in the library (the caller fills it
// with RetrieveFromClient); its factory context stays with the unit.
REPOOBJECTS_API CQNPersistenceUnit* ConstructPersistenceUnitImage(CQNObject* client,
                                                                  CQNLibrary* library);
// Closes and drops a unit's root object and, when asked, the library object
// it lies in (nothing for none).
REPOOBJECTS_API void ReleaseUnitObject(CQNPersistenceUnit* unit, bool withLibrary);

// Loads the current version of an image opened at an older one (or, with
// keepVersion, the image's own version again under the master's id and
// name). Always true; current is none when nothing was loaded, and then the
// image is left as it is. Once loaded, the image's root object is closed
// and dropped.
REPOOBJECTS_API bool LoadCurrentVersion(CQNPersistenceUnit* image, CQNPersistenceUnit* client,
                                        bool keepVersion, unsigned short namePropertyId,
                                        CQNPersistenceUnit*& current);

}  // namespace pm::repomodels
