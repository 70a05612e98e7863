#pragma once
// Reference counting of the framework's shared objects, and the library's
// start-up entry.
//
// A counted object starts at count 0 and deletes itself through its virtual
// destructor in the RemoveReference that takes the count below 1. Counted
// objects are made on the heap; holders (KWTReferenceUser and the classes
// named ...User) keep one reference each for as long as they live. Counts
// are plain integers: one thread only.
#include "coretools_export.h"

class CORETOOLS_API KWTReference {
 public:
  KWTReference() = default;
  // A copy starts unreferenced; assignment keeps the target's own count.
  KWTReference(const KWTReference&) {}
  KWTReference& operator=(const KWTReference&) { return *this; }
  virtual ~KWTReference() = 0;

  void AddReference() { ++m_nReferenceCount; }
  void RemoveReference();
  int GetReferenceCount() const { return m_nReferenceCount; }

 private:
  int m_nReferenceCount = 0;
};

class CORETOOLS_API KWTReferenceUser {
 public:
  KWTReferenceUser(KWTReference* object = nullptr);  // NOLINT: holds what it is given
  KWTReferenceUser(KWTReference& object);            // NOLINT
  KWTReferenceUser(const KWTReferenceUser& other);
  virtual ~KWTReferenceUser();

  // Takes the new object, then lets the old one go, so assigning the object
  // already held leaves its count as it was.
  KWTReferenceUser& operator=(const KWTReferenceUser& other);
  KWTReferenceUser& operator=(KWTReference& object);

  KWTReference* operator()() const { return m_pxObject; }

 private:
  void Take(KWTReference* object);
  KWTReference* m_pxObject = nullptr;
};

class CORETOOLS_API KWTools {
 public:
  KWTools() = delete;
  static void Initialize();
  static double GetVersion();
};
