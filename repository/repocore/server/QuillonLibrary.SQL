-- Libraries: the creation of a library ("qn_Library_New"), which writes
-- the trace log. Runs after QuillonSchema. Library rows carry class id 2,
-- the built-in class of "Library". Every statement may run again: each
-- definition is replaced whole.
DELETE FROM qnProcedure WHERE Name = 'qn_Library_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Library_New', 'qnObject',
'name text
origin longid
id int4 out',
'UPDATE qnNextId SET NextId = CASE
  WHEN NextId > (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject) THEN NextId
  ELSE (SELECT COALESCE(MAX(ObjectId), 0) + 1 FROM qnObject) END
  + CASE WHEN CAST(:id AS INTEGER) IS NULL OR CAST(:id AS INTEGER) = 0 THEN 1 ELSE 0 END
 WHERE Kind = ''object'';
SELECT CASE WHEN CAST(:id AS INTEGER) IS NULL OR CAST(:id AS INTEGER) = 0
  THEN (SELECT NextId - 1 FROM qnNextId WHERE Kind = ''object'') ELSE CAST(:id AS INTEGER) END
 INTO :id;
UPDATE qnNextId SET NextId = CAST(:id AS INTEGER) + 1
 WHERE Kind = ''object'' AND NextId <= CAST(:id AS INTEGER);
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, MasterId, StartVersion)
 VALUES (:id, 2, :name, 0, 0, :origin, 1, :$login, :id, 1);
INSERT INTO qnTrace (Sequence, TraceTime, SessionId, EventId, ObjectId, ClassId, ContainerId,
  ObjectName, Login)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, NULL, 1, CAST(:id AS INTEGER), 2, 0,
  :name, :$login FROM qnTrace')
go
