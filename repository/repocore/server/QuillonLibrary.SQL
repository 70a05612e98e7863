-- Libraries and the trace log: the log table that the procedures write
-- (one row per change, numbered by a rising sequence), the creation of a
-- library ("qn_Library_New") and the deletion of an object with its
-- contents, properties, permissions, profile assignments and locks
-- ("qn_Object_Delete", which replaces the earlier definition). Runs after
-- QuillonSchema, QuillonSecurity, QuillonStoredProc and QuillonStoredProc1.
-- The server holds no class table yet: library rows carry class id 2, the
-- built-in class of "Library". Every statement may run again: a table that
-- exists stays, each definition is replaced whole.
CREATE TABLE IF NOT EXISTS qnTrace (
  Sequence INTEGER NOT NULL PRIMARY KEY,
  TraceTime TIMESTAMP,
  SessionId INTEGER,
  EventId SMALLINT NOT NULL,
  ObjectId INTEGER,
  ClassId SMALLINT,
  ContainerId INTEGER,
  ObjectName VARCHAR(128),
  Login VARCHAR(128)
)
go
DELETE FROM qnProcedure WHERE Name = 'qn_Library_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Library_New', 'qnNextObjectId',
'name text
origin longid
id int4 out',
'UPDATE qnNextObjectId SET NextId = CASE
  WHEN NextId > (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject) THEN NextId
  ELSE (SELECT COALESCE(MAX(ObjectId), 0) + 1 FROM qnObject) END
  + CASE WHEN CAST(:id AS INTEGER) IS NULL OR CAST(:id AS INTEGER) = 0 THEN 1 ELSE 0 END;
SELECT CASE WHEN CAST(:id AS INTEGER) IS NULL OR CAST(:id AS INTEGER) = 0
  THEN (SELECT NextId - 1 FROM qnNextObjectId) ELSE CAST(:id AS INTEGER) END
 INTO :id;
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, MasterId, StartVersion)
 VALUES (:id, 2, :name, 0, 0, :origin, 1, :$login, :id, 1);
INSERT INTO qnTrace (Sequence, TraceTime, SessionId, EventId, ObjectId, ClassId, ContainerId,
  ObjectName, Login)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, NULL, 1, CAST(:id AS INTEGER), 2, 0,
  :name, :$login FROM qnTrace')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Delete', 'qnObject',
'session int4
object int4
withcontents int4',
'INSERT INTO qnTrace (Sequence, TraceTime, SessionId, EventId, ObjectId, ClassId, ContainerId,
  ObjectName, Login)
 SELECT (SELECT COALESCE(MAX(Sequence), 0) + 1 FROM qnTrace), CURRENT_TIMESTAMP,
  CAST(:session AS INTEGER), 2, o.ObjectId, o.ClassId, o.ContainerId, o.ObjectName, :$login
 FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER);
DELETE FROM qnObjectProperty WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON o.ContextId = c.Id)
 SELECT Id FROM c);
DELETE FROM qnPermission WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON o.ContextId = c.Id)
 SELECT Id FROM c);
DELETE FROM qnProfileAssignment WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON o.ContextId = c.Id)
 SELECT Id FROM c);
DELETE FROM qnLock WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON o.ContextId = c.Id)
 SELECT Id FROM c);
DELETE FROM qnObject WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON o.ContextId = c.Id)
 SELECT Id FROM c)')
go
