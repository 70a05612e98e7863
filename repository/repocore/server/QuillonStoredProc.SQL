-- The definitions of the repository's stored procedures for the procedure
-- host (SQLite and PostgreSQL): one row of qnProcedure each, replaced
-- whole when the script runs again.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_GetVersion'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_GetVersion', NULL,
'object int4
version int4 out
modified int2 out',
'SELECT CASE WHEN o.Version = CAST(:version AS INTEGER) THEN 0 ELSE 1 END, o.Version
 INTO :modified, :version FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER)')
go
-- A new object, with its "Create Object" entry in the trace log. The entry
-- names no session, as a library's does: making an object is no access of
-- the session that "Session Get Accessed" lists.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_New', 'qnObject',
'session int4
container int4
classid int2
name text
context int4
origin longid
id int4 out
version int4 out',
'SELECT CASE WHEN CAST(:id AS INTEGER) IS NOT NULL AND CAST(:id AS INTEGER) <> 0
  THEN CAST(:id AS INTEGER) ELSE CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END END, 1
 INTO :id, :version
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n;
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
#ENDIF
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version, CreatedBy,
  StartVersion, MasterId)
 VALUES (:id, :classid, :name, :container, :context, :origin, :version, :$login,
  COALESCE((SELECT u.Version FROM qnObject u JOIN qnClass c ON c.ClassId = u.ClassId
   WHERE u.ObjectId = CAST(:container AS INTEGER) AND u.ClassId <> 2 AND c.IsPersistenceUnit = 1), 1), :id);
#IF DBMS == POSTGRESQL
SELECT qnTraceWrite(NULL, 4, CAST(:id AS INTEGER), CAST(:classid AS INTEGER),
  CAST(:container AS INTEGER), CAST(:name AS TEXT)) INTO :id')
#ELSE
UPDATE qnNextId SET NextId = NextId WHERE Kind = ''trace'';
INSERT INTO qnTrace (Sequence, TraceTime, SessionId, UserId, EventId, ObjectId, ClassId,
  ContainerId, ObjectName, Login)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, NULL,
  (SELECT MIN(u.UserId) FROM qnUser u WHERE u.ServerName = :$login), 4, CAST(:id AS INTEGER),
  CAST(:classid AS INTEGER), CAST(:container AS INTEGER), :name, :$login
 FROM qnTrace')
#ENDIF
go
-- An object and everything in its context (their values, rights, catalogue
-- rows and locks), with a "Delete Object" entry for it in the trace log; an
-- id that names no object deletes nothing. The
-- copies a kept version holds go with the version (they are contained by
-- it), never with the current object they were copied from.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Delete', 'qnObject',
'session int4
object int4
withcontents int4',
#IF DBMS == POSTGRESQL
'SELECT COALESCE(MIN(qnTraceWrite(CAST(:session AS INTEGER), 5, o.ObjectId, o.ClassId,
  o.ContainerId, o.ObjectName)), CAST(:object AS INTEGER)) INTO :object
 FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER);
SELECT qnDropLocks(CAST(:object AS INTEGER)) INTO :object;
#ELSE
'UPDATE qnNextId SET NextId = NextId WHERE Kind = ''trace'';
INSERT INTO qnTrace (Sequence, TraceTime, SessionId, EventId, ObjectId, ClassId, ContainerId,
  ObjectName, Login)
 SELECT (SELECT COALESCE(MAX(Sequence), 0) + 1 FROM qnTrace), CURRENT_TIMESTAMP,
  CAST(:session AS INTEGER), 5, o.ObjectId, o.ClassId, o.ContainerId, o.ObjectName, :$login
 FROM qnObject o WHERE o.ObjectId = CAST(:object AS INTEGER);
#ENDIF
DELETE FROM qnObjectProperty WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
   OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
 SELECT Id FROM c);
DELETE FROM qnPermission WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
   OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
 SELECT Id FROM c);
DELETE FROM qnProfileAssignment WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
   OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
 SELECT Id FROM c);
DELETE FROM qnLibrary WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
   OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
 SELECT Id FROM c);
#IF DBMS != POSTGRESQL
DELETE FROM qnLock WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
   OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
 SELECT Id FROM c);
#ENDIF
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnObject WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
  SELECT ObjectId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
   OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
 SELECT Id FROM c)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Property_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Property_New', NULL,
'session int4
object int4
propertyid int4
sequence int4
piece int2
valueobject int4
intvalue int4
stringvalue text',
'UPDATE qnObject SET ObjectName = SUBSTR(CAST(:stringvalue AS VARCHAR(250)), 1, 128)
 WHERE ObjectId = CAST(:object AS INTEGER) AND CAST(:propertyid AS INTEGER) = 1
 AND CAST(:sequence AS INTEGER) = 0 AND CAST(:stringvalue AS VARCHAR(250)) IS NOT NULL;
DELETE FROM qnObjectProperty WHERE ObjectId = CAST(:object AS INTEGER)
 AND PropertyId = CAST(:propertyid AS INTEGER) AND SequenceNumber = CAST(:sequence AS INTEGER)
 AND (CAST(:piece AS INTEGER) = 0 OR ValueSequenceCount = CAST(:piece AS INTEGER));
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 VALUES (:object, :propertyid, :sequence, :piece, :valueobject, :stringvalue, :intvalue)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Property_Delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Property_Delete', NULL,
'session int4
object int4
propertyid int4',
'DELETE FROM qnObjectProperty WHERE ObjectId = CAST(:object AS INTEGER)
 AND PropertyId = CAST(:propertyid AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_ProfileAssignment_Update'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ProfileAssignment_Update', NULL,
'object int4
userid int4
profileid int4',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: Set Profile Assignment''
 WHERE NOT (EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN qnPermission p ON p.ObjectId = a.ProfileId AND p.Granted = 1
  WHERE u.ServerName = :$login AND p.PermissionTypeName = ''Set Profile Assignment''
  AND (a.ObjectId = CAST(:object AS INTEGER)
   OR a.ObjectId IN (SELECT ContextId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)))));
DELETE FROM qnProfileAssignment WHERE ObjectId = CAST(:object AS INTEGER)
 AND UserId = CAST(:userid AS INTEGER);
INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (:object, :userid, :profileid)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_ProfileAssignment_Clear'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ProfileAssignment_Clear', NULL,
'object int4
userid int4',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: Set Profile Assignment''
 WHERE NOT (EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN qnPermission p ON p.ObjectId = a.ProfileId AND p.Granted = 1
  WHERE u.ServerName = :$login AND p.PermissionTypeName = ''Set Profile Assignment''
  AND (a.ObjectId = CAST(:object AS INTEGER)
   OR a.ObjectId IN (SELECT ContextId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)))));
DELETE FROM qnProfileAssignment WHERE ObjectId = CAST(:object AS INTEGER)
 AND UserId = CAST(:userid AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Permission_Update'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Permission_Update', NULL,
'session int4
object int4
permissiontype text
granted int4',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: Set Permission''
 WHERE NOT (EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN qnPermission p ON p.ObjectId = a.ProfileId AND p.Granted = 1
  WHERE u.ServerName = :$login AND p.PermissionTypeName = ''Set Permission''
  AND (a.ObjectId = CAST(:object AS INTEGER)
   OR a.ObjectId IN (SELECT ContextId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)))));
DELETE FROM qnPermission WHERE ObjectId = CAST(:object AS INTEGER)
 AND PermissionTypeName = CAST(:permissiontype AS VARCHAR(128));
INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES (:object, :permissiontype, :granted)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Permission_Clear'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Permission_Clear', NULL,
'session int4
object int4
permissiontype text',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: Set Permission''
 WHERE NOT (EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN qnPermission p ON p.ObjectId = a.ProfileId AND p.Granted = 1
  WHERE u.ServerName = :$login AND p.PermissionTypeName = ''Set Permission''
  AND (a.ObjectId = CAST(:object AS INTEGER)
   OR a.ObjectId IN (SELECT ContextId FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)))));
DELETE FROM qnPermission WHERE ObjectId = CAST(:object AS INTEGER)
 AND PermissionTypeName = CAST(:permissiontype AS VARCHAR(128))')
go
-- Whether the login may perform an action on objects of a class at an
-- object: its user owns the database, or one of its profiles, assigned on
-- the object, on an object of its context chain or on the repository,
-- grants the action, or a meta action grouping it, for the class. A
-- profile's permissions are kept by type name or by action and classes.
DELETE FROM qnProcedure WHERE Name = 'qn_Permission_Check'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Permission_Check', NULL,
'zero int4
object int4
action int2
classid int2
granted int4 out',
'SELECT CASE WHEN EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN (SELECT p.ObjectId AS ProfileId, t.ActionId AS ActionId, t.ClassId AS TargetClassId
    FROM qnPermission p JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
    WHERE p.Granted = 1 AND p.ObjectId IS NOT NULL
   UNION ALL
   SELECT p.ProfileId, p.ActionId, p.TargetClassId FROM qnPermission p
    WHERE p.Granted = 1 AND p.ObjectId IS NULL AND p.ProfileId IS NOT NULL) g
   ON g.ProfileId = a.ProfileId
  WHERE u.ServerName = :$login AND g.TargetClassId = CAST(:classid AS INTEGER)
  AND (g.ActionId = CAST(:action AS INTEGER)
   OR EXISTS (SELECT 1 FROM qnActionGrouping m WHERE m.MetaActionId = g.ActionId
    AND m.ActionId = CAST(:action AS INTEGER)))
  AND (a.ObjectId IN (WITH RECURSIVE c (Id) AS (SELECT CAST(:object AS INTEGER)
    UNION SELECT o.ContextId FROM qnObject o JOIN c ON o.ObjectId = c.Id
     WHERE o.ContextId IS NOT NULL) SELECT Id FROM c)
   OR a.ObjectId IN (SELECT ObjectId FROM qnObject WHERE ClassId = 1)))
 THEN 1 ELSE 0 END INTO :granted')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Link_ParentChild'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Link_ParentChild', NULL,
'zero int4
parentid int4
relation int2
linkkind int2
version int4',
'INSERT INTO qnLink (ParentId, ParentRelId, LinkKind, Version)
 VALUES (:parentid, :relation, :linkkind, :version)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_User_HasProfile2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_HasProfile2', NULL,
'username text
hasprofile int2 out',
'SELECT CASE WHEN EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId WHERE u.ServerName = :$login)
  OR EXISTS (SELECT 1 FROM qnProfileAssignment a WHERE a.UserId = 0)
 THEN 1 ELSE 0 END INTO :hasprofile')
go
-- The login's user and the repository's state. The login id is that of the
-- user's row, or, for a login without one (the creator of a new repository,
-- whose row is made from it), the connection's own, as the layer reads it.
DELETE FROM qnProcedure WHERE Name = 'qn_Repository_Status'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Status', NULL,
'userid int4 out
loginid int4 out
loginname text out
username text out
first datetime out
objects int4 out
second datetime out',
'SELECT u.UserId, u.ObjectName INTO :userid, :username
 FROM qnUser u WHERE u.ServerName = :$login;
#IF DBMS == POSTGRESQL
SELECT COALESCE((SELECT NULLIF(u.ServerUserId, 0) FROM qnUser u WHERE u.ServerName = :$login),
  (SELECT CAST(r.oid AS INTEGER) FROM pg_catalog.pg_roles r WHERE r.rolname = current_user))
 INTO :loginid;
#ELSE
SELECT COALESCE((SELECT NULLIF(u.ServerUserId, 0) FROM qnUser u WHERE u.ServerName = :$login), 1)
 INTO :loginid;
#ENDIF
SELECT CAST(:$login AS VARCHAR(128)), CURRENT_TIMESTAMP,
  COALESCE((SELECT MAX(MetaDataChanged) FROM qnClientInfo), CURRENT_TIMESTAMP),
  (SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject)
 INTO :loginname, :first, :second, :objects')
go
-- The first user of a new repository, added by its creation before any
-- session exists (session 0), is the one who made it: its owner.
-- A user of the repository for a server login. The caller's own (the first
-- user owns the repository); on PostgreSQL, when the name given is another
-- login of the server, that login's, added by an owner or administrator
-- only. The user's id is answered; a login that is a user keeps its row.
DELETE FROM qnProcedure WHERE Name = 'qn_User_New'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_New', 'qnUser',
'zero int4
loginid int4
loginname text
userid int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: only an administrator adds another login''
 WHERE EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = CAST(:loginname AS VARCHAR(128))
   AND rolname <> :$login AND rolcanlogin)
  AND EXISTS (SELECT 1 FROM qnUser)
  AND NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
   AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, IsAdministrator, IsNavigator)
 SELECT CASE WHEN CAST(:userid AS INTEGER) IS NULL OR CAST(:userid AS INTEGER) = 0
  THEN qnNewNumber(''user'') ELSE CAST(:userid AS INTEGER) END, w.Login, CAST(:loginid AS INTEGER), w.Login,
  CASE WHEN CAST(:zero AS INTEGER) = 0 AND w.Login = :$login AND NOT EXISTS (SELECT 1 FROM qnUser)
   THEN 1 ELSE 0 END, 0, 0
 FROM (SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = CAST(:loginname AS VARCHAR(128))
   AND rolname <> :$login AND rolcanlogin) AND EXISTS (SELECT 1 FROM qnUser)
   THEN CAST(:loginname AS VARCHAR(128)) ELSE CAST(:$login AS VARCHAR(128)) END AS Login) w
 WHERE NOT EXISTS (SELECT 1 FROM qnUser WHERE ServerName = w.Login);
SELECT UserId INTO :userid FROM qnUser
 WHERE ServerName = CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = CAST(:loginname AS VARCHAR(128))
   AND rolname <> :$login AND rolcanlogin)
   AND EXISTS (SELECT 1 FROM qnUser WHERE ServerName = CAST(:loginname AS VARCHAR(128)))
  THEN CAST(:loginname AS VARCHAR(128)) ELSE CAST(:$login AS VARCHAR(128)) END')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_New', 'qnUser',
'zero int4
loginid int4
loginname text
userid int4 out',
'SELECT CASE WHEN CAST(:userid AS INTEGER) IS NULL OR CAST(:userid AS INTEGER) = 0
  THEN (SELECT COALESCE(MAX(UserId), 0) + 1 FROM qnUser) ELSE CAST(:userid AS INTEGER) END
 INTO :userid;
INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, IsAdministrator, IsNavigator)
 SELECT CAST(:userid AS INTEGER), CAST(:$login AS VARCHAR(128)), CAST(:loginid AS INTEGER),
  CAST(:$login AS VARCHAR(128)),
  CASE WHEN CAST(:zero AS INTEGER) = 0 AND NOT EXISTS (SELECT 1 FROM qnUser) THEN 1 ELSE 0 END, 0, 0
 WHERE NOT EXISTS (SELECT 1 FROM qnUser WHERE ServerName = :$login);
SELECT UserId INTO :userid FROM qnUser WHERE ServerName = :$login')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_User_GetType'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_GetType', NULL,
'userid int4
isdbo int1 out
isadmin int1 out
isnavigator int1 out',
'SELECT u.IsDBO, CASE WHEN u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1) THEN 1 ELSE 0 END, u.IsNavigator
 INTO :isdbo, :isadmin, :isnavigator
 FROM qnUser u WHERE u.UserId = CAST(:userid AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Query_Delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Query_Delete', NULL,
'name text',
'DELETE FROM qnQuery WHERE Name = CAST(:name AS VARCHAR(128))')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Object_New_i'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_New_i', 'qnObject',
'model int4
container int4
classid int4
flags int4
origin longid
id int4 out',
'SELECT CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END INTO :id
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n;
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
#ENDIF
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, MasterId)
 VALUES (:id, :classid, NULL, :model, :container, :origin,
  COALESCE((SELECT m.Version FROM qnObject m WHERE m.ObjectId = CAST(:model AS INTEGER)
    AND m.MasterId = m.ObjectId AND (m.EndVersion IS NULL OR m.EndVersion = 0)), 1),
  :$login,
  COALESCE((SELECT m.Version FROM qnObject m WHERE m.ObjectId = CAST(:model AS INTEGER)
    AND m.MasterId = m.ObjectId AND (m.EndVersion IS NULL OR m.EndVersion = 0)), 1), :id)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_SA_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_SA_New', 'qnObject',
'model int4
saorigin longid
sdorigin longid
name text
display text
saclass int4
sdclass int4
id int4 out',
'SELECT CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END INTO :id
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n;
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
#ENDIF
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, MasterId)
 VALUES (:id, :saclass, SUBSTR(CAST(:name AS VARCHAR(250)), 1, 128), :model, :model, :saorigin,
  COALESCE((SELECT m.Version FROM qnObject m WHERE m.ObjectId = CAST(:model AS INTEGER)
    AND m.MasterId = m.ObjectId AND (m.EndVersion IS NULL OR m.EndVersion = 0)), 1),
  :$login,
  COALESCE((SELECT m.Version FROM qnObject m WHERE m.ObjectId = CAST(:model AS INTEGER)
    AND m.MasterId = m.ObjectId AND (m.EndVersion IS NULL OR m.EndVersion = 0)), 1), :id);
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 VALUES (:id, 1, 0, 0, NULL, :name, NULL);
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, MasterId)
 SELECT o.ObjectId + 1, CAST(:sdclass AS INTEGER), CAST(:display AS VARCHAR(128)), o.ObjectId,
  CAST(:model AS INTEGER), CAST(:sdorigin AS CHAR(42)), o.Version, o.CreatedBy, o.Version,
  o.ObjectId + 1
 FROM qnObject o WHERE o.ObjectId = CAST(:id AS INTEGER);
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 VALUES (CAST(:id AS INTEGER) + 1, 1, 0, 0, NULL, :display, NULL)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_SA_AddEntity'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_SA_AddEntity', 'qnObject',
'model int4
subjectarea int4
entity int4
origin longid
drawingclass int4
saclass int4
sdclass int4
flags int4',
'INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT CAST(:subjectarea AS INTEGER), 467,
  COALESCE((SELECT MAX(p.SequenceNumber) FROM qnObjectProperty p
    WHERE p.ObjectId = CAST(:subjectarea AS INTEGER) AND p.PropertyId = 467), 0) + 1, 0,
  CAST(:entity AS INTEGER), NULL, NULL
 FROM qnObject sa WHERE sa.ObjectId = CAST(:subjectarea AS INTEGER)
  AND sa.ClassId = CAST(:saclass AS INTEGER)
  AND NOT EXISTS (SELECT 1 FROM qnObjectProperty p WHERE p.ObjectId = sa.ObjectId
   AND p.PropertyId = 467 AND p.ValueObjectId = CAST(:entity AS INTEGER));
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, StartVersion, MasterId)
 SELECT f.Id, CAST(:drawingclass AS INTEGER), NULL, sd.ObjectId, CAST(:model AS INTEGER),
  NULL, sd.Version, :$login, sd.Version, f.Id
 FROM (SELECT CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END AS Id
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n) f, qnObject sd
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'') f, qnObject sd
#ENDIF
 WHERE sd.ContainerId = CAST(:subjectarea AS INTEGER)
  AND sd.ClassId = CAST(:sdclass AS INTEGER) AND (sd.EndVersion IS NULL OR sd.EndVersion = 0)
  AND NOT EXISTS (SELECT 1 FROM qnObject d JOIN qnObjectProperty p ON p.ObjectId = d.ObjectId
   JOIN qnObject sd2 ON sd2.ObjectId = d.ContainerId
  WHERE sd2.ContainerId = CAST(:subjectarea AS INTEGER) AND d.ClassId = CAST(:drawingclass AS INTEGER)
   AND p.PropertyId = 751 AND p.ValueObjectId = CAST(:entity AS INTEGER));
INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT d.ObjectId, 751, 0, 0, CAST(:entity AS INTEGER), NULL, NULL
 FROM qnObject d, qnObject sd
 WHERE d.ContainerId = sd.ObjectId AND sd.ContainerId = CAST(:subjectarea AS INTEGER)
  AND sd.ClassId = CAST(:sdclass AS INTEGER) AND d.ClassId = CAST(:drawingclass AS INTEGER)
  AND NOT EXISTS (SELECT 1 FROM qnObjectProperty p WHERE p.ObjectId = d.ObjectId
   AND p.PropertyId = 751)')
go
-- Up to five rows of qnObjectProperty in one statement, in the order of
-- their groups; a group whose object is null is skipped. Unlike
-- qn_Property_New it deletes no earlier row and never renames the object:
-- callers use it for rows that cannot exist yet.
DELETE FROM qnProcedure WHERE Name = 'qn_Property_NewRows'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Property_NewRows', NULL,
'object1 int4
propertyid1 int4
sequence1 int4
piece1 int2
valueobject1 int4
intvalue1 int4
stringvalue1 text
object2 int4
propertyid2 int4
sequence2 int4
piece2 int2
valueobject2 int4
intvalue2 int4
stringvalue2 text
object3 int4
propertyid3 int4
sequence3 int4
piece3 int2
valueobject3 int4
intvalue3 int4
stringvalue3 text
object4 int4
propertyid4 int4
sequence4 int4
piece4 int2
valueobject4 int4
intvalue4 int4
stringvalue4 text
object5 int4
propertyid5 int4
sequence5 int4
piece5 int2
valueobject5 int4
intvalue5 int4
stringvalue5 text',
'INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 SELECT v.column1, v.column2, v.column3, v.column4, v.column5, v.column7, v.column6
 FROM (VALUES
  (CAST(:object1 AS INTEGER), CAST(:propertyid1 AS INTEGER), CAST(:sequence1 AS INTEGER),
   CAST(:piece1 AS INTEGER), CAST(:valueobject1 AS INTEGER), CAST(:intvalue1 AS INTEGER),
   CAST(:stringvalue1 AS TEXT)),
  (CAST(:object2 AS INTEGER), CAST(:propertyid2 AS INTEGER), CAST(:sequence2 AS INTEGER),
   CAST(:piece2 AS INTEGER), CAST(:valueobject2 AS INTEGER), CAST(:intvalue2 AS INTEGER),
   CAST(:stringvalue2 AS TEXT)),
  (CAST(:object3 AS INTEGER), CAST(:propertyid3 AS INTEGER), CAST(:sequence3 AS INTEGER),
   CAST(:piece3 AS INTEGER), CAST(:valueobject3 AS INTEGER), CAST(:intvalue3 AS INTEGER),
   CAST(:stringvalue3 AS TEXT)),
  (CAST(:object4 AS INTEGER), CAST(:propertyid4 AS INTEGER), CAST(:sequence4 AS INTEGER),
   CAST(:piece4 AS INTEGER), CAST(:valueobject4 AS INTEGER), CAST(:intvalue4 AS INTEGER),
   CAST(:stringvalue4 AS TEXT)),
  (CAST(:object5 AS INTEGER), CAST(:propertyid5 AS INTEGER), CAST(:sequence5 AS INTEGER),
   CAST(:piece5 AS INTEGER), CAST(:valueobject5 AS INTEGER), CAST(:intvalue5 AS INTEGER),
   CAST(:stringvalue5 AS TEXT))) v
 WHERE v.column1 IS NOT NULL')
go
-- Every row of up to twenty properties of objects in one statement; a
-- pair with a null object deletes nothing.
DELETE FROM qnProcedure WHERE Name = 'qn_Property_DeleteRows'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Property_DeleteRows', NULL,
'object1 int4
propertyid1 int4
object2 int4
propertyid2 int4
object3 int4
propertyid3 int4
object4 int4
propertyid4 int4
object5 int4
propertyid5 int4
object6 int4
propertyid6 int4
object7 int4
propertyid7 int4
object8 int4
propertyid8 int4
object9 int4
propertyid9 int4
object10 int4
propertyid10 int4
object11 int4
propertyid11 int4
object12 int4
propertyid12 int4
object13 int4
propertyid13 int4
object14 int4
propertyid14 int4
object15 int4
propertyid15 int4
object16 int4
propertyid16 int4
object17 int4
propertyid17 int4
object18 int4
propertyid18 int4
object19 int4
propertyid19 int4
object20 int4
propertyid20 int4',
'DELETE FROM qnObjectProperty WHERE
 (ObjectId = CAST(:object1 AS INTEGER) AND PropertyId = CAST(:propertyid1 AS INTEGER))
 OR (ObjectId = CAST(:object2 AS INTEGER) AND PropertyId = CAST(:propertyid2 AS INTEGER))
 OR (ObjectId = CAST(:object3 AS INTEGER) AND PropertyId = CAST(:propertyid3 AS INTEGER))
 OR (ObjectId = CAST(:object4 AS INTEGER) AND PropertyId = CAST(:propertyid4 AS INTEGER))
 OR (ObjectId = CAST(:object5 AS INTEGER) AND PropertyId = CAST(:propertyid5 AS INTEGER))
 OR (ObjectId = CAST(:object6 AS INTEGER) AND PropertyId = CAST(:propertyid6 AS INTEGER))
 OR (ObjectId = CAST(:object7 AS INTEGER) AND PropertyId = CAST(:propertyid7 AS INTEGER))
 OR (ObjectId = CAST(:object8 AS INTEGER) AND PropertyId = CAST(:propertyid8 AS INTEGER))
 OR (ObjectId = CAST(:object9 AS INTEGER) AND PropertyId = CAST(:propertyid9 AS INTEGER))
 OR (ObjectId = CAST(:object10 AS INTEGER) AND PropertyId = CAST(:propertyid10 AS INTEGER))
 OR (ObjectId = CAST(:object11 AS INTEGER) AND PropertyId = CAST(:propertyid11 AS INTEGER))
 OR (ObjectId = CAST(:object12 AS INTEGER) AND PropertyId = CAST(:propertyid12 AS INTEGER))
 OR (ObjectId = CAST(:object13 AS INTEGER) AND PropertyId = CAST(:propertyid13 AS INTEGER))
 OR (ObjectId = CAST(:object14 AS INTEGER) AND PropertyId = CAST(:propertyid14 AS INTEGER))
 OR (ObjectId = CAST(:object15 AS INTEGER) AND PropertyId = CAST(:propertyid15 AS INTEGER))
 OR (ObjectId = CAST(:object16 AS INTEGER) AND PropertyId = CAST(:propertyid16 AS INTEGER))
 OR (ObjectId = CAST(:object17 AS INTEGER) AND PropertyId = CAST(:propertyid17 AS INTEGER))
 OR (ObjectId = CAST(:object18 AS INTEGER) AND PropertyId = CAST(:propertyid18 AS INTEGER))
 OR (ObjectId = CAST(:object19 AS INTEGER) AND PropertyId = CAST(:propertyid19 AS INTEGER))
 OR (ObjectId = CAST(:object20 AS INTEGER) AND PropertyId = CAST(:propertyid20 AS INTEGER))')
go
