#pragma once
// Header-only: one enum that every library of the repository layer and its
// callers compare return codes against.
//
// Return codes of the repository layer (TVRRC): the server-procedure object,
// the repository core, its models and the flat functions all answer them,
// and their callers tell them apart, so each value has one name here. 0 is
// success; where one value means related things in different operations,
// the comment lists them.

using TVRRC = int;

enum TvrResult : TVRRC {
  kTvrOk = 0,
  // Cancelled by the keyword callback or the user; an update with nothing
  // to apply.
  kTvrCancelled = 1,
  // Failure: not made, invalid or refused.
  kTvrFailure = 2,
  // The operation is not supported by the object's class.
  kTvrNotSupported = 5,
  kTvrNoServerName = 6,
  // The database is not opened (not connected, no name, the open or the
  // logon failed).
  kTvrNoDatabase = 7,
  // The repository database does not open, or the master information names
  // no repository.
  kTvrDatabaseNotOpened = 8,
  // The query connection does not open or is refused.
  kTvrNoQueryConnection = 9,
  // No current repository (no session could be started).
  kTvrNoCurrentRepository = 10,
  kTvrBadHandle = 14,
  // The object is not found on the server.
  kTvrObjectNotFound = 15,
  // The user's record is being changed by another session.
  kTvrUserBeingChanged = 17,
  // A stored-procedure call failed, or the server refused a name.
  kTvrProcedureFailed = 19,
  // Unknown query, failed SQL execution or a server error during a fetch.
  kTvrQueryFailed = 20,
  kTvrNotAList = 22,
  // A system table failed to load.
  kTvrSystemTableLoad = 26,
  // Not a property of the object.
  kTvrInvalidProperty = 27,
  // The data type does not fit.
  kTvrBadDataType = 28,
  kTvrBufferTooSmall = 29,
  kTvrEnrolledTooEarly = 32,
  // The model list query failed, or the library or the model was not found.
  kTvrModelNotFound = 34,
  // Libraries remain open.
  kTvrLibrariesOpen = 35,
  // Not applicable here: a path that does not belong to this repository; no
  // merge, or a merge that is not possible.
  kTvrNotApplicable = 36,
  // A bulk copy cannot start.
  kTvrBulkStartFailed = 39,
  // A bulk-copy column cannot be bound, or a later store failed.
  kTvrBindFailed = 40,
  // A row cannot be sent, or the server's row count differs.
  kTvrSendFailed = 41,
  // Syntax error in a query catalogue file, or a bulk-copy failure while
  // storing a query.
  kTvrQueryLoad = 43,
  kTvrNoProfile = 45,
  // The connect was cancelled.
  kTvrConnectCancelled = 55,
  // Not permitted (also: not a user of the repository).
  kTvrPermissionRefused = 47,
  // A bulk save of built-in metadata failed.
  kTvrMetadataSave = 57,
  // A member failed to copy.
  kTvrMemberCopyFailed = 60,
  kTvrNoInstallMaster = 63,
  // A file does not open or cannot be used (the system-table cache file, a
  // trace archive).
  kTvrFileUnusable = 64,
  // Trace archive header errors.
  kTvrArchiveOtherRepository = 65,
  kTvrArchiveInvalid = 66,
  kTvrCacheTableUnreadable = 67,
  kTvrCacheTableUnwritable = 68,
  // The call set failed, or a server error was recorded during the call.
  kTvrCallFailed = 69,
  // Initialisation or connection failed.
  kTvrInitFailed = 70,
  // No more rows or results.
  kTvrNoMore = 71,
  // A result without rows.
  kTvrNoRows = 72,
  // The master information names no repository database.
  kTvrNoRepositoryDatabase = 73,
  // A command failed without a recorded server error.
  kTvrCommandFailed = 74,
  // The query catalogue or batch file is not found.
  kTvrQueryFileMissing = 75,
  // Not applied: the repository is newer than this program, or an update's
  // changes were reversed.
  kTvrNotApplied = 76,
  // The command text holds nothing to execute.
  kTvrNothingToRun = 78,
  // The client refused a value it was sent; the caller goes on.
  kTvrClientRefused = 79,
  // Nothing to do: no table, no rows, or no change since the stamp or the
  // checkout.
  kTvrNothingToDo = 81,
  // What a save wrote does not read back as the model it was written from:
  // the save was rolled back, and the user was told.
  kTvrReadBackDiffers = 82,
  // The builds of the two sides do not work together.
  kTvrBuildsIncompatible = 95,
  // A stored object's framework object cannot be built; also the id of the
  // message that says so.
  kTvrUnknownStoredType = 16653,
};
