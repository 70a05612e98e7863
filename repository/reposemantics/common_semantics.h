#pragma once
// The common semantics of update scripts: while the repository links a
// script, every record passes through the semantic registry, and these
// rules make a record the child of the record it depends on:
//  - ContextCD: an object's create or delete under its context's create or
//    delete;
//  - Membership: an add-member or remove-member under the member's create or
//    delete;
//  - SetProperty: an object's create or delete adopts the object's
//    parentless physical-property, permission and membership records;
//  - UsersAndPermissions: a profile assignment under its user's create or
//    delete.
// One static instance of each exists from library load. Initialize
// registers the first three for records of every class; the fourth files a
// delayed registration at load, which the registry completes at its first
// Fire. The record kinds are the repository's run-time codes, read at each
// comparison.
#include "reposemantics_export.h"
#include "repository/repomodels/semantic_registry.h"

class REPOSEMANTICS_API QNCommonSemantics {
 public:
  // Registers ContextCD, Membership and SetProperty, in this order, with
  // class id 0. No guard against a second call: each call registers again.
  static void Initialize();
  QNCommonSemantics& operator=(const QNCommonSemantics&) = default;
};

namespace pm::reposemantics {

// The semantics are static objects: their reference operations do nothing.
class REPOSEMANTICS_API StaticSemantic : public QNSemanticI {
 public:
  void AddReference() override {}
  void RemoveReference() override {}
};

}  // namespace pm::reposemantics

class REPOSEMANTICS_API QNCSemantic_ContextCD : public pm::reposemantics::StaticSemantic {
 public:
  void Fire(CQNUpdate* update, CQNUpdateScript* script) override;
};

class REPOSEMANTICS_API QNSemantic_Membership : public pm::reposemantics::StaticSemantic {
 public:
  void Fire(CQNUpdate* update, CQNUpdateScript* script) override;
};

class REPOSEMANTICS_API QNSemantic_SetProperty : public pm::reposemantics::StaticSemantic {
 public:
  void Fire(CQNUpdate* update, CQNUpdateScript* script) override;
};

class REPOSEMANTICS_API QNCSemantic_UsersAndPermissions : public pm::reposemantics::StaticSemantic,
                                                          public QNDelayedSemanticRegistrationI {
 public:
  // Files the delayed registration with the registry (made if need be).
  QNCSemantic_UsersAndPermissions();
  void Fire(CQNUpdate* update, CQNUpdateScript* script) override;
  // Registers the instance for records of every class.
  void Register() override;
};

namespace pm::reposemantics {

// For tests: destroys the registry (QNSemanticRegistry::Terminate) and files
// the delayed registration of UsersAndPermissions again, so the state is
// that of a freshly loaded library whatever ran before.
REPOSEMANTICS_API void ResetSemantics();

}  // namespace pm::reposemantics
