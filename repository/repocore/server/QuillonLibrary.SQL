-- Libraries: the creation of a library ("qn_Library_New"), which writes
-- its "Create Object" entry in the trace log and refuses a name (case
-- ignored) that a current library already has; the library's versions
-- option ("qn_Library_Set_Archive", kept in qnLibrary of QuillonUnits)
-- and the number of its models per client application
-- ("qn_CountModelType"); the versions of a unit: a
-- version purged with its contents ("qn_Version_Purge"; a copy it holds
-- that another kept version lies within moves to that version) and a version
-- marked with a name and description ("qn_Version_Label"). Runs after QuillonSchema. Library rows carry class id 2,
-- the built-in class of "Library". Every statement may run again: each
-- definition is replaced whole.
DELETE FROM qnProcedure WHERE Name = 'qn_Library_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Library_New', 'qnObject',
'name text
origin longid
id int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: a library of that name exists''
 WHERE EXISTS (SELECT 1 FROM qnObject WHERE ClassId = 2 AND EndVersion IS NULL
  AND COALESCE(ContainerId, 0) = 0 AND LOWER(ObjectName) = LOWER(CAST(:name AS VARCHAR(128))));
SELECT CASE WHEN CAST(:id AS INTEGER) IS NOT NULL AND CAST(:id AS INTEGER) <> 0
  THEN CAST(:id AS INTEGER) ELSE CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END END
 INTO :id
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n;
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
#ENDIF
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, MasterId, StartVersion)
 VALUES (:id, 2, :name, 0, 0, :origin, 1, :$login, :id, 1);
#IF DBMS == POSTGRESQL
SELECT qnTraceWrite(NULL, 4, CAST(:id AS INTEGER), 2, 0, CAST(:name AS TEXT)) INTO :id')
#ELSE
UPDATE qnNextId SET NextId = NextId WHERE Kind = ''trace'';
INSERT INTO qnTrace (Sequence, TraceTime, SessionId, UserId, EventId, ObjectId, ClassId,
  ContainerId, ObjectName, Login)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, NULL,
  (SELECT MIN(u.UserId) FROM qnUser u WHERE u.ServerName = :$login), 4, CAST(:id AS INTEGER), 2, 0,
  :name, :$login FROM qnTrace')
#ENDIF
go
DELETE FROM qnProcedure WHERE Name = 'qn_Library_Set_Archive'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Library_Set_Archive', 'qnObject',
'object int4
archive int1',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: no such library''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  AND ClassId = 2 AND EndVersion IS NULL);
UPDATE qnLibrary SET IsArchive = CASE WHEN CAST(:archive AS INTEGER) = 0 THEN 0 ELSE 1 END
 WHERE ObjectId = CAST(:object AS INTEGER);
INSERT INTO qnLibrary (ObjectId, ObjectName, CreatedBy, CreatedDate, IsArchive)
 SELECT o.ObjectId, o.ObjectName, o.CreatedBy, CURRENT_TIMESTAMP,
  CASE WHEN CAST(:archive AS INTEGER) = 0 THEN 0 ELSE 1 END
 FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER) AND o.EndVersion IS NULL
  AND NOT EXISTS (SELECT 1 FROM qnLibrary l WHERE l.ObjectId = CAST(:object AS INTEGER))')
go
DELETE FROM qnProcedure WHERE Name = 'qn_CountModelType'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_CountModelType', NULL,
'library int4
first int4 out
second int4 out
third int4 out
fourth int4 out',
'SELECT CAST(COUNT(CASE WHEN c.ClientId IN (0, 1) THEN 1 END) AS INTEGER),
  CAST(COUNT(CASE WHEN c.ClientId = 2 THEN 1 END) AS INTEGER),
  CAST(COUNT(CASE WHEN c.ClientId = 3 THEN 1 END) AS INTEGER),
  CAST(COUNT(CASE WHEN c.ClientId = 4 THEN 1 END) AS INTEGER)
 INTO :first, :second, :third, :fourth
 FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId AND c.IsPersistenceUnit = 1
 WHERE o.ContainerId = CAST(:library AS INTEGER) AND o.EndVersion IS NULL AND o.ClassId <> 2')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Version_Purge'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Version_Purge', 'qnObject',
'session int4
object int4',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: no such version''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  AND EndVersion IS NULL AND MasterId IS NOT NULL AND MasterId <> ObjectId);
INSERT INTO qnRefusal (Reason) SELECT ''Refused: the version is locked by another session''
 WHERE EXISTS (SELECT 1 FROM qnLock WHERE ObjectId = CAST(:object AS INTEGER)
  AND SessionId <> CAST(:session AS INTEGER));
UPDATE qnObject SET ContainerId = (SELECT MIN(w.ObjectId) FROM qnObject v, qnObject w
  WHERE v.ObjectId = CAST(:object AS INTEGER) AND w.ContainerId = v.MasterId AND w.MasterId = v.MasterId
   AND w.ObjectId <> v.MasterId AND w.ObjectId <> v.ObjectId AND w.EndVersion IS NULL
   AND w.Version >= COALESCE(qnObject.StartVersion, 1) AND w.Version <= qnObject.EndVersion)
 WHERE ContainerId = CAST(:object AS INTEGER) AND EndVersion IS NOT NULL
  AND EXISTS (SELECT 1 FROM qnObject v, qnObject w
  WHERE v.ObjectId = CAST(:object AS INTEGER) AND w.ContainerId = v.MasterId AND w.MasterId = v.MasterId
   AND w.ObjectId <> v.MasterId AND w.ObjectId <> v.ObjectId AND w.EndVersion IS NULL
   AND w.Version >= COALESCE(qnObject.StartVersion, 1) AND w.Version <= qnObject.EndVersion);
DELETE FROM qnObjectProperty WHERE ObjectId IN (SELECT ObjectId FROM qnObject
 WHERE ObjectId = CAST(:object AS INTEGER) OR ContainerId = CAST(:object AS INTEGER));
DELETE FROM qnLibrary WHERE ObjectId IN (SELECT ObjectId FROM qnObject
 WHERE ObjectId = CAST(:object AS INTEGER) OR ContainerId = CAST(:object AS INTEGER));
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnObject WHERE ContainerId = CAST(:object AS INTEGER) AND ObjectId <> CAST(:object AS INTEGER);
DELETE FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Version_Label'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Version_Label', 'qnObject',
'object int4
name text
description text',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: no such version''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  AND EndVersion IS NULL AND MasterId IS NOT NULL AND MasterId <> ObjectId);
INSERT INTO qnRefusal (Reason) SELECT ''Refused: a version of that name exists''
 WHERE EXISTS (SELECT 1 FROM qnObject v JOIN qnObject o ON o.ObjectId = CAST(:object AS INTEGER)
  WHERE v.MasterId = o.MasterId AND v.EndVersion IS NULL AND v.ObjectId <> o.ObjectId
  AND v.ObjectName = CAST(:name AS VARCHAR(128)));
UPDATE qnObject SET ObjectName = CAST(:name AS VARCHAR(128)) WHERE ObjectId = CAST(:object AS INTEGER);
UPDATE qnLibrary SET ObjectName = CAST(:name AS VARCHAR(128)), IsArchive = 0
 WHERE ObjectId = CAST(:object AS INTEGER);
DELETE FROM qnObjectProperty WHERE ObjectId = CAST(:object AS INTEGER)
 AND PropertyId IN (SELECT PropertyId FROM qnProperty WHERE PropertyName = ''Description'');
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, StringValue)
 SELECT CAST(:object AS INTEGER), p.PropertyId, 1, 1, SUBSTR(CAST(:description AS VARCHAR(254)), 1, 250)
 FROM qnProperty p WHERE p.PropertyName = ''Description''')
go
