-- The repository's permission profiles and subject areas: the tables that a
-- new repository's built-in profiles and a model's first save write by bulk
-- copy, and the procedures that create and delete profiles (their ids come
-- from the object numbering of qnNextId, as qn_Object_GetId's blocks do).
-- Every statement may run again: a table that exists stays, each definition
-- is replaced whole.
CREATE TABLE IF NOT EXISTS qnPermissionProfile (
  ProfileId INTEGER NOT NULL PRIMARY KEY,
  ProfileName VARCHAR(128) NOT NULL,
  ProfileDescription VARCHAR(250),
  ParentProfileId INTEGER DEFAULT 0
)
go
CREATE TABLE IF NOT EXISTS qnSubjectArea (
  SubjectAreaId INTEGER NOT NULL PRIMARY KEY
)
go
CREATE TABLE IF NOT EXISTS tvr_Subject_Area_Member (
  SubjectAreaId INTEGER NOT NULL,
  MemberId INTEGER NOT NULL
)
go
CREATE INDEX IF NOT EXISTS tvr_Subject_Area_MemberByArea ON tvr_Subject_Area_Member (SubjectAreaId)
go
-- A new permission profile: its object row (of the class and container of
-- the built-in profiles) and its profile row, under a new id. Refused unless the caller owns the
-- database or holds "Manage" on the repository.
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_New', 'qnObject',
'session int4
name text
description text
parent int4
id int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT (EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN qnPermission p ON p.ObjectId = a.ProfileId AND p.Granted = 1
  WHERE u.ServerName = :$login AND p.PermissionTypeName = ''Manage''));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: the profile exists''
 WHERE EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileName = CAST(:name AS VARCHAR(128)));
#IF DBMS != POSTGRESQL
INSERT INTO qnNextId (Kind, NextId) SELECT ''object'', 1
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = ''object'');
#ENDIF
SELECT CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END INTO :id
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n;
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
#ENDIF
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, Version, CreatedBy, MasterId,
  StartVersion)
 VALUES (CAST(:id AS INTEGER),
  (SELECT MIN(o.ClassId) FROM qnObject o JOIN qnPermissionProfile p ON p.ProfileId = o.ObjectId),
  CAST(:name AS VARCHAR(128)),
  (SELECT MIN(o.ContainerId) FROM qnObject o JOIN qnPermissionProfile p ON p.ProfileId = o.ObjectId),
  1, :$login, CAST(:id AS INTEGER), 1);
INSERT INTO qnPermissionProfile (ProfileId, ProfileName, ProfileDescription, ParentProfileId)
 VALUES (CAST(:id AS INTEGER), CAST(:name AS VARCHAR(128)), CAST(:description AS VARCHAR(250)),
  CAST(:parent AS INTEGER))')
go
-- Deletes a profile with its permissions and assignments; the built-in
-- profiles Administrator and Guest cannot be edited and are refused, as is
-- a caller who neither owns the database nor holds "Manage".
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_Delete'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_Delete', NULL,
'profile int4
name text',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT (EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
  JOIN qnUser u ON u.UserId = a.UserId
  JOIN qnPermission p ON p.ObjectId = a.ProfileId AND p.Granted = 1
  WHERE u.ServerName = :$login AND p.PermissionTypeName = ''Manage''));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: this profile cannot be edited''
 WHERE EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileId = CAST(:profile AS INTEGER)
  AND ProfileName IN (''Administrator'', ''Guest''));
DELETE FROM qnPermission WHERE ObjectId = CAST(:profile AS INTEGER);
DELETE FROM qnPermission WHERE ProfileId = CAST(:profile AS INTEGER);
DELETE FROM qnProfileAssignment WHERE ProfileId = CAST(:profile AS INTEGER);
DELETE FROM qnPermissionProfile WHERE ProfileId = CAST(:profile AS INTEGER);
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnObject WHERE ObjectId = CAST(:profile AS INTEGER)')
go
-- The security dialogs' procedures: profile assignments of a user, and
-- profiles with their permissions per action and class. Each refuses a
-- caller whose user neither owns the database nor is an administrator,
-- the same test the dialogs make before they let anybody edit.
-- A refusal for the caller's rights names its reason in an insert here (the
-- procedure host reads it and names the constraint, which tells the layer
-- to answer 47); the check refuses every row, a row without a reason too.
CREATE TABLE IF NOT EXISTS qnRightsRefusal (
  Reason VARCHAR(128) CONSTRAINT qnRightsRefused CHECK (Reason IS NOT NULL AND Reason IS NULL)
)
go
#IF DBMS == POSTGRESQL
ALTER TABLE qnRightsRefusal DROP CONSTRAINT IF EXISTS qnRightsRefused
go
ALTER TABLE qnRightsRefusal ADD CONSTRAINT qnRightsRefused
 CHECK (Reason IS NOT NULL AND Reason IS NULL)
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_User_RemoveProfiles'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_RemoveProfiles', 'qnSecurity',
'userid int4',
'INSERT INTO qnRightsRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
DELETE FROM qnProfileAssignment WHERE UserId = CAST(:userid AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_User_AssignProfile'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_User_AssignProfile', 'qnSecurity',
'userid int4
objectid int4
profileid int4',
'INSERT INTO qnRightsRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: no such user or profile''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser WHERE UserId = CAST(:userid AS INTEGER))
  OR NOT EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileId = CAST(:profileid AS INTEGER));
DELETE FROM qnProfileAssignment WHERE UserId = CAST(:userid AS INTEGER)
  AND ObjectId = CAST(:objectid AS INTEGER);
INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId)
 VALUES (CAST(:objectid AS INTEGER), CAST(:userid AS INTEGER), CAST(:profileid AS INTEGER))')
go
-- A new profile under a new id (the object numbering, as qn_Profile_New)
-- with its origin id, its object of the class and container of the other
-- profiles' objects; a name another profile has, in any letter case, is
-- refused.
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_New2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_New2', 'qnObject',
'name text
description text
origin longid
id int4 out',
'INSERT INTO qnRightsRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: the profile exists''
 WHERE EXISTS (SELECT 1 FROM qnPermissionProfile
  WHERE LOWER(ProfileName) = LOWER(CAST(:name AS VARCHAR(128))));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: empty name''
 WHERE TRIM(CAST(:name AS VARCHAR(128))) = '''';
#IF DBMS != POSTGRESQL
INSERT INTO qnNextId (Kind, NextId) SELECT ''object'', 1
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = ''object'');
#ENDIF
SELECT CASE WHEN n.NextId > t.Top THEN n.NextId ELSE t.Top END INTO :id
 FROM (SELECT COALESCE(MAX(ObjectId), 0) + 1 AS Top FROM qnObject) t
#IF DBMS == POSTGRESQL
 CROSS JOIN (SELECT qnObjectIdsNext() AS NextId) n;
#ELSE
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
#ENDIF
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, OriginId, Version, CreatedBy,
  MasterId, StartVersion)
 VALUES (CAST(:id AS INTEGER),
  COALESCE((SELECT MIN(o.ClassId) FROM qnObject o JOIN qnPermissionProfile p ON p.ProfileId = o.ObjectId),
   (SELECT MIN(ClassId) FROM qnClass WHERE ClassName = ''Permission Profile''), 4),
  CAST(:name AS VARCHAR(128)),
  COALESCE((SELECT MIN(o.ContainerId) FROM qnObject o JOIN qnPermissionProfile p ON p.ProfileId = o.ObjectId), 0),
  CAST(:origin AS CHAR(42)), 1, :$login, CAST(:id AS INTEGER), 1);
INSERT INTO qnPermissionProfile (ProfileId, ProfileName, ProfileDescription, ParentProfileId)
 VALUES (CAST(:id AS INTEGER), CAST(:name AS VARCHAR(128)), CAST(:description AS VARCHAR(250)), 0)')
go
-- A new name and description of a profile; the built-in profiles and a
-- name another profile has (in any letter case) are refused.
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_Rename2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_Rename2', 'qnObject',
'profile int4
name text
description text',
'INSERT INTO qnRightsRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: this profile cannot be edited''
 WHERE NOT EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileId = CAST(:profile AS INTEGER)
  AND ProfileName NOT IN (''Administrator'', ''Guest''));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: the profile exists''
 WHERE EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileId <> CAST(:profile AS INTEGER)
  AND LOWER(ProfileName) = LOWER(CAST(:name AS VARCHAR(128))));
UPDATE qnPermissionProfile SET ProfileName = CAST(:name AS VARCHAR(128)),
  ProfileDescription = CAST(:description AS VARCHAR(250))
 WHERE ProfileId = CAST(:profile AS INTEGER);
UPDATE qnObject SET ObjectName = CAST(:name AS VARCHAR(128))
 WHERE ObjectId = CAST(:profile AS INTEGER)')
go
-- Grants or denies one permission (action, context class, target class)
-- of a profile; the built-in profiles are refused.
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_Edit2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_Edit2', 'qnSecurity',
'profile int4
action int4
context int4
target int4
granted int2
client int4',
'INSERT INTO qnRightsRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: this profile cannot be edited''
 WHERE NOT EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileId = CAST(:profile AS INTEGER)
  AND ProfileName NOT IN (''Administrator'', ''Guest''));
DELETE FROM qnPermission WHERE ProfileId = CAST(:profile AS INTEGER)
  AND ActionId = CAST(:action AS INTEGER) AND ContextClassId = CAST(:context AS INTEGER)
  AND TargetClassId = CAST(:target AS INTEGER);
INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, Granted, ClientId)
 VALUES (CAST(:profile AS INTEGER), CAST(:action AS INTEGER), CAST(:context AS INTEGER),
  CAST(:target AS INTEGER), CAST(:granted AS INTEGER), CAST(:client AS INTEGER))')
go
-- Deletes a profile with its permissions and assignments (as
-- qn_Profile_Delete, by id only).
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_Delete2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_Delete2', 'qnObject',
'profile int4',
'INSERT INTO qnRightsRefusal (Reason) SELECT ''Refused: Manage''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1)));
INSERT INTO qnRefusal (Reason) SELECT ''Refused: this profile cannot be edited''
 WHERE EXISTS (SELECT 1 FROM qnPermissionProfile WHERE ProfileId = CAST(:profile AS INTEGER)
  AND ProfileName IN (''Administrator'', ''Guest''));
DELETE FROM qnPermission WHERE ObjectId = CAST(:profile AS INTEGER);
DELETE FROM qnPermission WHERE ProfileId = CAST(:profile AS INTEGER);
DELETE FROM qnProfileAssignment WHERE ProfileId = CAST(:profile AS INTEGER);
DELETE FROM qnPermissionProfile WHERE ProfileId = CAST(:profile AS INTEGER);
#IF DBMS == POSTGRESQL
SELECT qnObjectIdsPast();
#ELSE
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
#ENDIF
DELETE FROM qnObject WHERE ObjectId = CAST(:profile AS INTEGER)')
go
