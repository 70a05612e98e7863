-- Persistence units: the catalogue of libraries and units ("qnLibrary" of
-- QuillonSchema, one row per unit and per container of a unit, written by
-- bulk copy when a unit is created) and the longest joined text of a unit
-- ("qn_MaxSeqCnt").
-- Runs after QuillonSchema. Every statement may run again: a table that
-- exists stays, each definition is replaced whole.
-- The number of pieces of the longest text value among the objects of the
-- unit with that master id (0 for none); the unit's objects first, then
-- their values through the index by object.
DELETE FROM qnProcedure WHERE Name = 'qn_MaxSeqCnt'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_MaxSeqCnt', NULL,
'master int4
count int4 out',
'SELECT CAST(COALESCE(MAX(p.ValueSequenceCount) + 1, 0) AS INTEGER) INTO :count
 FROM qnObjectProperty p WHERE p.ObjectId IN (SELECT o.ObjectId FROM qnObject o
  WHERE o.ContainerId = CAST(:master AS INTEGER) OR o.ObjectId = CAST(:master AS INTEGER))')
go
-- Saving a unit through an update script. qnScriptRun: the script a session
-- is running (qn_Script_Start until qn_Script_Close); qnCachedId: the
-- objects a running script changes (qn_InitCachedId until qn_ClearCachedId);
-- qnLegacyScript: the library scripts of fast library creates (tvr4_*);
-- qnSessionRead: the version of each object a session last read (its open
-- or modified check), which qn_PU_IncrementVersion holds against the stored
-- one so that a save never overwrites a version its session did not see.
CREATE TABLE IF NOT EXISTS qnScriptRun (
  SessionId INTEGER NOT NULL PRIMARY KEY,
  StartTime TIMESTAMP
)
go
CREATE TABLE IF NOT EXISTS qnCachedId (
  SessionId INTEGER NOT NULL PRIMARY KEY,
  ObjectCount INTEGER NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnLegacyScript (
  ScriptId INTEGER NOT NULL PRIMARY KEY,
  ObjectId INTEGER NOT NULL,
  State VARCHAR(1) NOT NULL,
  StartTime TIMESTAMP
)
go
CREATE TABLE IF NOT EXISTS qnSessionRead (
  SessionId INTEGER NOT NULL,
  ObjectId INTEGER NOT NULL,
  Version INTEGER NOT NULL,
  PRIMARY KEY (SessionId, ObjectId)
)
go
INSERT INTO qnNextId (Kind, NextId) SELECT 'script', 1
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = 'script')
go
DELETE FROM qnProcedure WHERE Name = 'qn_InitCachedId'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_InitCachedId', NULL,
'session int4
count int4',
'INSERT INTO qnRefusal (Reason) SELECT ''a negative number of objects'' WHERE CAST(:count AS INTEGER) < 0;
DELETE FROM qnCachedId WHERE SessionId = CAST(:session AS INTEGER);
INSERT INTO qnCachedId (SessionId, ObjectCount) VALUES (CAST(:session AS INTEGER), CAST(:count AS INTEGER))')
go
DELETE FROM qnProcedure WHERE Name = 'qn_ClearCachedId'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ClearCachedId', NULL,
'session int4',
'DELETE FROM qnCachedId WHERE SessionId = CAST(:session AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Script_Start'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Script_Start', NULL,
'session int4',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: this session was ended; connect again''
 WHERE CAST(:session AS INTEGER) <> 0 AND NOT EXISTS (SELECT 1 FROM qnSession
  WHERE SessionId = CAST(:session AS INTEGER) AND SessionEnd IS NULL);
DELETE FROM qnScriptRun WHERE SessionId = CAST(:session AS INTEGER);
INSERT INTO qnScriptRun (SessionId, StartTime) VALUES (CAST(:session AS INTEGER), CURRENT_TIMESTAMP)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Script_Close'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Script_Close', NULL,
'session int4',
'DELETE FROM qnScriptRun WHERE SessionId = CAST(:session AS INTEGER);
DELETE FROM qnVersionMap WHERE SessionId = CAST(:session AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'tvr4_start_script'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr4_start_script', 'qnLegacyScript',
'zero int4
object int4
script int4 out
second int4 out',
#IF DBMS == POSTGRESQL
'SELECT qnScriptNumber(), 0 INTO :script, :second;
#ELSE
'INSERT INTO qnNextId (Kind, NextId) SELECT ''script'', 1
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = ''script'');
SELECT NextId, 0 INTO :script, :second FROM qnNextId WHERE Kind = ''script'';
UPDATE qnNextId SET NextId = NextId + 1 WHERE Kind = ''script'';
#ENDIF
INSERT INTO qnLegacyScript (ScriptId, ObjectId, State, StartTime)
 VALUES (CAST(:script AS INTEGER), CAST(:object AS INTEGER), ''R'', CURRENT_TIMESTAMP)')
go
DELETE FROM qnProcedure WHERE Name = 'tvr4_commit_script'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr4_commit_script', 'qnLegacyScript',
'zero int4
object int4
script int4',
'INSERT INTO qnRefusal (Reason) SELECT ''no such running script'' WHERE NOT EXISTS
 (SELECT 1 FROM qnLegacyScript WHERE ScriptId = CAST(:script AS INTEGER)
   AND ObjectId = CAST(:object AS INTEGER) AND State = ''R'');
UPDATE qnLegacyScript SET State = ''C'' WHERE ScriptId = CAST(:script AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'tvr4_rollback_script'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr4_rollback_script', 'qnLegacyScript',
'zero int4
object int4
script int4',
'INSERT INTO qnRefusal (Reason) SELECT ''no such running script'' WHERE NOT EXISTS
 (SELECT 1 FROM qnLegacyScript WHERE ScriptId = CAST(:script AS INTEGER)
   AND ObjectId = CAST(:object AS INTEGER) AND State = ''R'');
UPDATE qnLegacyScript SET State = ''A'' WHERE ScriptId = CAST(:script AS INTEGER)')
go
-- The version check records, for the session of the connection, the
-- version its image is based on: the one it holds when it holds one no
-- newer than the stored one, else the stored one; a record never goes down.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_GetVersion'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_GetVersion', NULL,
'object int4
version int4 out
modified int2 out',
#IF DBMS == POSTGRESQL
'SELECT qnReadVersion(CAST(:object AS INTEGER), CAST(:version AS INTEGER)) INTO :modified;
#ELSE
'INSERT INTO qnSessionRead (SessionId, ObjectId, Version)
 SELECT s.SessionId, o.ObjectId, 0 FROM qnObject o, qnSession s
 WHERE o.ObjectId = CAST(:object AS INTEGER) AND s.Token = :$token AND s.SessionEnd IS NULL
  AND NOT EXISTS (SELECT 1 FROM qnSessionRead r WHERE r.SessionId = s.SessionId AND r.ObjectId = o.ObjectId);
UPDATE qnSessionRead SET Version = (SELECT CASE
   WHEN COALESCE(CAST(:version AS INTEGER), 0) = 0 OR CAST(:version AS INTEGER) > o.Version THEN o.Version
   ELSE CAST(:version AS INTEGER) END FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER))
 WHERE ObjectId = CAST(:object AS INTEGER)
  AND SessionId IN (SELECT s.SessionId FROM qnSession s WHERE s.Token = :$token AND s.SessionEnd IS NULL)
  AND Version < (SELECT CASE
   WHEN COALESCE(CAST(:version AS INTEGER), 0) = 0 OR CAST(:version AS INTEGER) > o.Version THEN o.Version
   ELSE CAST(:version AS INTEGER) END FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER));
#ENDIF
SELECT CASE WHEN o.Version = CAST(:version AS INTEGER) THEN 0 ELSE 1 END, o.Version
 INTO :modified, :version FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER)')
go
-- The ids a save's copies of a unit's rows take (qn_PU_IncrementVersion,
-- qn_PU_KeepObject; emptied again before each ends, but for the row of
-- the unit that names the version its save made, which goes when the
-- save's script closes).
CREATE TABLE IF NOT EXISTS qnVersionMap (
  SessionId INTEGER NOT NULL,
  OldId INTEGER NOT NULL,
  NewId INTEGER NOT NULL,
  PRIMARY KEY (SessionId, OldId)
)
go
-- Refused when the stored version is newer than the one the session last
-- read, or when another session holds an update or exclusive lock on it.
-- In a library that keeps versions (qnLibrary.IsArchive of the library),
-- the unit's version n is kept before the save writes: a row of the
-- unit's class named "Version <n>" whose container, context and master id
-- are the unit, with a copy of the unit's own values and its catalogue row
-- (marked an earlier version not named). The unit's objects are not
-- copied here: the save keeps each object it is about to change or delete
-- (qn_PU_KeepObject), so that a version costs what its save changed.
DELETE FROM qnProcedure WHERE Name = 'qn_PU_IncrementVersion'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_PU_IncrementVersion', 'qnObject',
'session int4
object int4
zero int4',
'INSERT INTO qnRefusal (Reason) SELECT ''no such object''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER));
INSERT INTO qnRefusal (Reason) SELECT ''The repository has no object numbers left''
 WHERE (SELECT MAX(x) FROM (SELECT MAX(ObjectId) AS x FROM qnObject
#IF DBMS == POSTGRESQL
  UNION ALL SELECT qnObjectIdsNext()) a) > 2147483647 - 100000;
#ELSE
  UNION ALL SELECT NextId FROM qnNextId WHERE Kind = ''object'') a) > 2147483647 - 100000;
#ENDIF
INSERT INTO qnRefusal (Reason) SELECT ''the unit was saved by another session since this session read it''
 WHERE EXISTS (SELECT 1 FROM qnSessionRead r, qnObject o WHERE o.ObjectId = r.ObjectId
  AND r.SessionId = CAST(:session AS INTEGER) AND r.ObjectId = CAST(:object AS INTEGER) AND o.Version > r.Version);
INSERT INTO qnRefusal (Reason) SELECT ''another session holds an update or exclusive lock on the unit''
 WHERE EXISTS (SELECT 1 FROM qnLock l WHERE l.ObjectId = CAST(:object AS INTEGER)
  AND l.LockType IN (''X'', ''U'') AND l.SessionId <> CAST(:session AS INTEGER));
DELETE FROM qnVersionMap WHERE SessionId = CAST(:session AS INTEGER);
INSERT INTO qnVersionMap (SessionId, OldId, NewId)
 SELECT CAST(:session AS INTEGER), o.ObjectId,
  CAST(CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END AS INTEGER)
 FROM qnObject o
  CROSS JOIN (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
  CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n
#ELSE
  LEFT JOIN qnNextId n ON n.Kind = ''object''
#ENDIF
 WHERE o.ObjectId = CAST(:object AS INTEGER) AND o.EndVersion IS NULL
  AND COALESCE(o.MasterId, o.ObjectId) = o.ObjectId
  AND EXISTS (SELECT 1 FROM qnLibrary l WHERE l.ObjectId = o.ContainerId AND l.IsArchive = 1);
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, EndVersion, MasterId)
 SELECT m.NewId, o.ClassId, ''Version '' || CAST(o.Version AS VARCHAR(12)), o.ObjectId, o.ObjectId,
  o.OriginId, o.Version, o.CreatedBy, o.StartVersion, NULL, o.ObjectId
 FROM qnObject o JOIN qnVersionMap m ON m.OldId = o.ObjectId
 WHERE m.SessionId = CAST(:session AS INTEGER)
 ORDER BY m.NewId;
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT m.NewId, p.PropertyId, p.SequenceNumber, p.ValueSequenceCount,
  CASE WHEN p.ValueObjectId = m.OldId THEN m.NewId ELSE p.ValueObjectId END,
  p.StringValue, p.IntValue
 FROM qnObjectProperty p, qnVersionMap m
 WHERE p.ObjectId = CAST(:object AS INTEGER) AND m.SessionId = CAST(:session AS INTEGER)
  AND m.OldId = CAST(:object AS INTEGER);
INSERT INTO qnLibrary (ObjectId, ObjectName, ObjectCount, SpecialObjectCount, PropertyCount,
  CreatedBy, CreatedDate, ModifiedBy, ModifiedDate, IsArchive)
 SELECT m.NewId, v.ObjectName, l.ObjectCount, l.SpecialObjectCount, l.PropertyCount,
  l.CreatedBy, l.CreatedDate, l.ModifiedBy, l.ModifiedDate, 1
 FROM qnLibrary l JOIN qnVersionMap m ON m.OldId = l.ObjectId
  JOIN qnObject v ON v.ObjectId = m.NewId
 WHERE m.SessionId = CAST(:session AS INTEGER);
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
UPDATE qnObject SET Version = Version + 1 WHERE ObjectId = CAST(:object AS INTEGER);
#IF DBMS == POSTGRESQL
SELECT qnReadVersionSaved(CAST(:session AS INTEGER), CAST(:object AS INTEGER)) INTO :object;
SELECT qnTraceWrite(CAST(:session AS INTEGER), 6, CAST(:object AS INTEGER), NULL, NULL, NULL)
 INTO :object')
#ELSE
UPDATE qnSessionRead SET Version = (SELECT Version FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER))
 WHERE SessionId = CAST(:session AS INTEGER) AND ObjectId = CAST(:object AS INTEGER);
UPDATE qnNextId SET NextId = NextId WHERE Kind = ''trace'';
INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, ObjectId)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, 6, CAST(:session AS INTEGER),
  (SELECT UserId FROM qnUser WHERE ServerName = :$login), CAST(:object AS INTEGER) FROM qnTrace')
#ENDIF
go
-- Keeps an object of a unit as the unit's last version held it, before the
-- running save changes it (contents 0) or deletes it with everything in its
-- context (contents 1): each current row of the unit among them that is
-- not yet kept by this save gets a copy contained by the version the save's
-- qn_PU_IncrementVersion made, with its values, its master id (the object),
-- its first version and, as its last, that version; the current row then
-- starts at the unit's new version. The rows of a version are so the
-- copies of the versions from it on whose last version is not before it
-- (their first not after it), and the current rows of the unit that start
-- no later. kept is 1 when the save's increment made a version (its row of
-- qnVersionMap names it until the save's script closes), else 0 (the
-- library keeps no versions, nothing is written).
DELETE FROM qnProcedure WHERE Name = 'qn_PU_KeepObject'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_PU_KeepObject', 'qnObject',
'session int4
unit int4
object int4
contents int4
kept int2 out',
'INSERT INTO qnRefusal (Reason) SELECT ''The repository has no object numbers left''
 WHERE (SELECT MAX(x) FROM (SELECT MAX(ObjectId) AS x FROM qnObject
#IF DBMS == POSTGRESQL
  UNION ALL SELECT qnObjectIdsNext()) a) > 2147483647 - 100000;
#ELSE
  UNION ALL SELECT NextId FROM qnNextId WHERE Kind = ''object'') a) > 2147483647 - 100000;
#ENDIF
SELECT CASE WHEN EXISTS (SELECT 1 FROM qnVersionMap m JOIN qnObject v ON v.ObjectId = m.NewId
   WHERE m.SessionId = CAST(:session AS INTEGER) AND m.OldId = CAST(:unit AS INTEGER)
    AND v.MasterId = m.OldId) THEN 1 ELSE 0 END
 INTO :kept;
INSERT INTO qnVersionMap (SessionId, OldId, NewId)
 SELECT CAST(:session AS INTEGER), o.ObjectId, CAST(b.Base AS INTEGER)
 FROM qnObject o JOIN qnObject u ON u.ObjectId = CAST(:unit AS INTEGER),
  (SELECT MAX(x) AS Base FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS x FROM qnObject
#IF DBMS == POSTGRESQL
    UNION ALL SELECT qnObjectIdsNext()
#ELSE
    UNION ALL SELECT NextId FROM qnNextId WHERE Kind = ''object''
#ENDIF
    UNION ALL SELECT COALESCE(MAX(NewId), 0) + 1 FROM qnVersionMap
     WHERE SessionId = CAST(:session AS INTEGER)) a) b
 WHERE o.ObjectId = CAST(:object AS INTEGER) AND o.ObjectId <> u.ObjectId
  AND o.ContainerId = u.ObjectId AND o.EndVersion IS NULL
  AND COALESCE(o.MasterId, 0) <> u.ObjectId AND COALESCE(o.StartVersion, 1) < u.Version
  AND CAST(:kept AS INTEGER) = 1;
INSERT INTO qnVersionMap (SessionId, OldId, NewId)
 SELECT CAST(:session AS INTEGER), k.ObjectId,
  CAST(b.Base + ROW_NUMBER() OVER (ORDER BY k.ObjectId) - 1 AS INTEGER)
 FROM (WITH RECURSIVE c (Id) AS (
   SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
    AND CAST(:contents AS INTEGER) <> 0
   UNION SELECT o.ObjectId FROM qnObject o JOIN c ON o.ContextId = c.Id WHERE o.EndVersion IS NULL)
  SELECT o.ObjectId FROM qnObject o JOIN c ON c.Id = o.ObjectId
   JOIN qnObject u ON u.ObjectId = CAST(:unit AS INTEGER)
  WHERE o.ObjectId <> CAST(:object AS INTEGER) AND o.ObjectId <> u.ObjectId
   AND o.ContainerId = u.ObjectId AND o.EndVersion IS NULL
   AND COALESCE(o.MasterId, 0) <> u.ObjectId AND COALESCE(o.StartVersion, 1) < u.Version) k,
  (SELECT MAX(x) AS Base FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS x FROM qnObject
#IF DBMS == POSTGRESQL
    UNION ALL SELECT qnObjectIdsNext()
#ELSE
    UNION ALL SELECT NextId FROM qnNextId WHERE Kind = ''object''
#ENDIF
    UNION ALL SELECT COALESCE(MAX(NewId), 0) + 1 FROM qnVersionMap
     WHERE SessionId = CAST(:session AS INTEGER)) a) b
 WHERE CAST(:kept AS INTEGER) = 1 AND CAST(:contents AS INTEGER) <> 0;
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, EndVersion, MasterId)
 SELECT m.NewId, o.ClassId, o.ObjectName, v.ObjectId, o.ContextId, o.OriginId, o.Version,
  o.CreatedBy, COALESCE(o.StartVersion, 1), v.Version, COALESCE(o.MasterId, o.ObjectId)
 FROM qnVersionMap m JOIN qnObject o ON o.ObjectId = m.OldId
  JOIN qnVersionMap vm ON vm.SessionId = m.SessionId AND vm.OldId = CAST(:unit AS INTEGER)
  JOIN qnObject v ON v.ObjectId = vm.NewId
 WHERE m.SessionId = CAST(:session AS INTEGER) AND m.OldId <> CAST(:unit AS INTEGER)
 ORDER BY m.NewId;
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT m.NewId, p.PropertyId, p.SequenceNumber, p.ValueSequenceCount, p.ValueObjectId,
  p.StringValue, p.IntValue
 FROM qnObjectProperty p, qnVersionMap m
 WHERE p.ObjectId = CAST(:object AS INTEGER) AND m.SessionId = CAST(:session AS INTEGER)
  AND m.OldId = CAST(:object AS INTEGER);
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT m.NewId, p.PropertyId, p.SequenceNumber, p.ValueSequenceCount, p.ValueObjectId,
  p.StringValue, p.IntValue
 FROM qnVersionMap m JOIN qnObjectProperty p ON p.ObjectId = m.OldId
 WHERE m.SessionId = CAST(:session AS INTEGER) AND m.OldId <> CAST(:unit AS INTEGER)
  AND m.OldId <> CAST(:object AS INTEGER) AND CAST(:contents AS INTEGER) <> 0;
INSERT INTO qnLibrary (ObjectId, ObjectName, ObjectCount, SpecialObjectCount, PropertyCount,
  CreatedBy, CreatedDate, ModifiedBy, ModifiedDate, IsArchive)
 SELECT m.NewId, l.ObjectName, l.ObjectCount, l.SpecialObjectCount, l.PropertyCount,
  l.CreatedBy, l.CreatedDate, l.ModifiedBy, l.ModifiedDate, l.IsArchive
 FROM qnVersionMap m JOIN qnLibrary l ON l.ObjectId = m.OldId
 WHERE m.SessionId = CAST(:session AS INTEGER) AND m.OldId <> CAST(:unit AS INTEGER);
UPDATE qnObject SET StartVersion = (SELECT u.Version FROM qnObject u WHERE u.ObjectId = CAST(:unit AS INTEGER))
 WHERE ObjectId IN (SELECT OldId FROM qnVersionMap WHERE SessionId = CAST(:session AS INTEGER)
  AND OldId <> CAST(:unit AS INTEGER));
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnVersionMap WHERE SessionId = CAST(:session AS INTEGER) AND OldId <> CAST(:unit AS INTEGER)')
go
-- The number of pieces of the longest text value a version of a unit
-- reads (its own rows, the copies of its unit's versions, the unit's
-- current rows), 0 for none.
DELETE FROM qnProcedure WHERE Name = 'qn_Version_MaxSeqCnt'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Version_MaxSeqCnt', NULL,
'version int4
count int4 out',
'SELECT CAST(COALESCE(MAX(p.ValueSequenceCount) + 1, 0) AS INTEGER) INTO :count
 FROM qnObjectProperty p WHERE p.ObjectId IN (SELECT o.ObjectId FROM qnObject o
  JOIN qnObject v ON v.ObjectId = CAST(:version AS INTEGER)
  WHERE o.ObjectId = v.ObjectId OR o.ContainerId = v.MasterId
   OR o.ContainerId IN (SELECT w.ObjectId FROM qnObject w WHERE w.MasterId = v.MasterId
    AND w.ContainerId = v.MasterId AND w.ObjectId <> v.MasterId))')
go
-- Subject areas: the duplicate-name test, deletion, enrolment and removal
-- of members. The first argument of the last three is always 0.
DELETE FROM qnProcedure WHERE Name = 'tvr_subject_area_is_duplicate'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr_subject_area_is_duplicate', NULL,
'name text
context int4
count int2 out',
'SELECT COUNT(*) INTO :count FROM qnObject o, qnSubjectArea a
 WHERE a.SubjectAreaId = o.ObjectId AND o.ObjectName = :name AND o.ContextId = CAST(:context AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'tvr_subject_area_delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr_subject_area_delete', 'qnObject',
'zero int4
area int4
edit int4',
'INSERT INTO qnRefusal (Reason) SELECT ''no such subject area''
 WHERE NOT EXISTS (SELECT 1 FROM qnSubjectArea WHERE SubjectAreaId = CAST(:area AS INTEGER));
DELETE FROM tvr_Subject_Area_Member WHERE SubjectAreaId = CAST(:area AS INTEGER);
DELETE FROM qnSubjectArea WHERE SubjectAreaId = CAST(:area AS INTEGER);
DELETE FROM qnObjectProperty WHERE ObjectId = CAST(:area AS INTEGER);
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnObject WHERE ObjectId = CAST(:area AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'tvr_subject_area_enroll'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr_subject_area_enroll', 'qnObject',
'zero int4
area int4
member int4
flag int4',
'INSERT INTO qnRefusal (Reason) SELECT ''no such subject area''
 WHERE NOT EXISTS (SELECT 1 FROM qnSubjectArea WHERE SubjectAreaId = CAST(:area AS INTEGER));
INSERT INTO qnRefusal (Reason) SELECT ''no such member''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:member AS INTEGER));
INSERT INTO tvr_Subject_Area_Member (SubjectAreaId, MemberId)
 SELECT CAST(:area AS INTEGER), CAST(:member AS INTEGER)
 WHERE NOT EXISTS (SELECT 1 FROM tvr_Subject_Area_Member WHERE SubjectAreaId = CAST(:area AS INTEGER)
  AND MemberId = CAST(:member AS INTEGER))')
go
DELETE FROM qnProcedure WHERE Name = 'tvr_subject_area_remove'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('tvr_subject_area_remove', 'qnObject',
'zero int4
area int4
member int4',
'DELETE FROM tvr_Subject_Area_Member WHERE SubjectAreaId = CAST(:area AS INTEGER)
  AND MemberId = CAST(:member AS INTEGER)')
go
