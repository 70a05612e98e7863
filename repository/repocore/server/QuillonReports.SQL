-- Report definitions, the user synchronisation and the build check. Runs
-- after QuillonSchema (which makes qnValidBuild) and QuillonMetaData: a report definition is an
-- object of class 5 ("Report Definition") whose text is kept in pieces as
-- property 4 ("Definition"). Every statement may run again.
DELETE FROM qnProcedure WHERE Name = 'qn_ReportDef_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ReportDef_New', 'qnObject',
'name text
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
  CreatedBy, MasterId, StartVersion)
 VALUES (:id, 5, :name, 0, 0, :origin, 1, :$login, :id, 1)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_ReportProp_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ReportProp_New', NULL,
'report int4
zero int4
piece int2
text text',
'INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount,
  ValueObjectId, StringValue, IntValue)
 VALUES (:report, 4, :piece, 0, NULL, COALESCE(CAST(:text AS VARCHAR(250)), ''''), NULL)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_ReportDef_Rename'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ReportDef_Rename', NULL,
'name text
report int4',
'UPDATE qnObject SET ObjectName = CAST(:name AS VARCHAR(128))
 WHERE ObjectId = CAST(:report AS INTEGER) AND ClassId = 5')
go
DELETE FROM qnProcedure WHERE Name = 'qn_ReportDef_Delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_ReportDef_Delete', NULL,
'report int4',
'DELETE FROM qnObjectProperty WHERE ObjectId = CAST(:report AS INTEGER)
 AND EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:report AS INTEGER) AND ClassId = 5);
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnObject WHERE ObjectId = CAST(:report AS INTEGER) AND ClassId = 5')
go
#IF DBMS == POSTGRESQL
-- The logins whose users were removed: the synchronisation brings none of
-- them back; an administrator who adds one again (or deletes its row here)
-- lets it in. Removing a user also removes its profile assignments, so
-- that no later user inherits them.
CREATE TABLE IF NOT EXISTS qnRemovedLogin (
  Login VARCHAR(128) NOT NULL PRIMARY KEY,
  RemovedAt TIMESTAMP
)
go
CREATE OR REPLACE FUNCTION qnUserRemoved() RETURNS trigger AS $$
BEGIN
  DELETE FROM qnProfileAssignment WHERE UserId = OLD.UserId;
  IF OLD.ServerName IS NOT NULL THEN
    INSERT INTO qnRemovedLogin (Login, RemovedAt) VALUES (OLD.ServerName, CURRENT_TIMESTAMP)
      ON CONFLICT (Login) DO UPDATE SET RemovedAt = EXCLUDED.RemovedAt;
  END IF;
  RETURN OLD;
END
$$ LANGUAGE plpgsql
go
CREATE OR REPLACE FUNCTION qnUserAdded() RETURNS trigger AS $$
BEGIN
  DELETE FROM qnRemovedLogin WHERE Login = NEW.ServerName;
  RETURN NEW;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnUserRemoved ON qnUser
go
CREATE TRIGGER qnUserRemoved AFTER DELETE ON qnUser
 FOR EACH ROW EXECUTE FUNCTION qnUserRemoved()
go
DROP TRIGGER IF EXISTS qnUserAdded ON qnUser
go
CREATE TRIGGER qnUserAdded AFTER INSERT ON qnUser
 FOR EACH ROW EXECUTE FUNCTION qnUserAdded()
go
-- The server's logins that its administrator let into the database (an
-- explicit CONNECT grant; the one PUBLIC holds by default admits nobody)
-- become users of the repository, without a profile (a login whose user
-- was removed stays out); then the memberships
-- follow the users. Only an owner or administrator of the repository brings
-- logins in; anybody else's call changes no user. The repository's grants
-- make it run with its owner's rights.
CREATE OR REPLACE FUNCTION qnSyncUsers() RETURNS INTEGER AS $$
DECLARE
  added INTEGER := 0;
BEGIN
  -- A new repository's first synchronisation brings in its caller.
  IF NOT EXISTS (SELECT 1 FROM qnUser) THEN
    INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, IsAdministrator,
      IsNavigator) VALUES (NULL, session_user, NULL, session_user, 0, 0, 0);
  END IF;
  IF qnManages(session_user) THEN
    INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, IsAdministrator,
      IsNavigator)
    SELECT NULL, r.rolname, NULL, r.rolname, 0, 0, 0
      FROM pg_catalog.pg_roles r
     WHERE r.rolcanlogin AND NOT r.rolsuper
       AND NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = r.rolname)
       AND NOT EXISTS (SELECT 1 FROM qnRemovedLogin x WHERE x.Login = r.rolname)
       AND EXISTS (SELECT 1 FROM pg_catalog.pg_database d, pg_catalog.aclexplode(d.datacl) a
                    WHERE d.datname = pg_catalog.current_database() AND a.grantee = r.oid
                      AND a.privilege_type = 'CONNECT');
    GET DIAGNOSTICS added = ROW_COUNT;
  END IF;
  IF to_regprocedure('qnsyncmembers()') IS NOT NULL THEN
    PERFORM qnSyncMembers();
  END IF;
  RETURN added;
END
$$ LANGUAGE plpgsql
go
REVOKE ALL ON FUNCTION qnSyncUsers() FROM PUBLIC
go
DELETE FROM qnProcedure WHERE Name = 'qn_User_SynchronizeAll'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_SynchronizeAll', NULL,
'',
'SELECT qnSyncUsers();
INSERT INTO qnRefusal (Reason) SELECT ''Refused: the login is not a user of this repository''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser WHERE ServerName = :$login)')
go
#ELSE
DELETE FROM qnProcedure WHERE Name = 'qn_User_SynchronizeAll'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_SynchronizeAll', NULL,
'',
'INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, IsAdministrator,
  IsNavigator)
 SELECT COALESCE(MAX(UserId), 0) + 1, CAST(:$login AS VARCHAR(128)), NULL,
  CAST(:$login AS VARCHAR(128)), 0, 0, 0 FROM qnUser
 HAVING NOT EXISTS (SELECT 1 FROM qnUser WHERE ServerName = :$login)')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Quillon_GetValidBuilds'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Quillon_GetValidBuilds', NULL,
'application int2
name text out
minlayer int4 out
initlayer int4 out
minapplication int4 out
initapplication int4 out',
'SELECT ApplicationName, MinLayerBuild, InitLayerBuild, MinApplicationBuild,
  InitApplicationBuild
 INTO :name, :minlayer, :initlayer, :minapplication, :initapplication
 FROM qnValidBuild WHERE ApplicationCode = CAST(:application AS INTEGER)')
go
