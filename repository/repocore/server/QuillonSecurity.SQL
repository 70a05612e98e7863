-- The repository's permission profiles, subject areas and object ids: the
-- tables that a new repository's built-in profiles and a model's first save
-- write by bulk copy, and the procedures that reserve object ids and create
-- and delete profiles. Every statement may run again: a table that exists
-- stays, each definition is replaced whole.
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
-- The next object id that "qn_Object_GetId" hands out: one row.
CREATE TABLE IF NOT EXISTS qnNextObjectId (
  NextId INTEGER NOT NULL
)
go
INSERT INTO qnNextObjectId (NextId) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM qnNextObjectId)
go
-- A block of `count` consecutive new ids, its first one out; the counter
-- row is updated first, so that two sessions never get the same ids, and
-- never falls behind the ids already in the object table.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_GetId'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_GetId', 'qnNextObjectId',
'count int4
first int4 out',
'UPDATE qnNextObjectId SET NextId = CASE
  WHEN NextId > (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject) THEN NextId
  ELSE (SELECT COALESCE(MAX(ObjectId), 0) + 1 FROM qnObject) END
  + CASE WHEN CAST(:count AS INTEGER) > 0 THEN CAST(:count AS INTEGER) ELSE 0 END;
SELECT CASE WHEN CAST(:count AS INTEGER) > 0 THEN NextId - CAST(:count AS INTEGER) ELSE 0 END
 INTO :first FROM qnNextObjectId')
go
-- A new permission profile: its object row (of the class and container of
-- the built-in profiles) and its profile row, under a new id. Refused unless the caller owns the
-- database or holds "Manage" on the repository.
DELETE FROM qnProcedure WHERE Name = 'qn_Profile_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Profile_New', 'qnNextObjectId',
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
UPDATE qnNextObjectId SET NextId = CASE
  WHEN NextId > (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject) THEN NextId
  ELSE (SELECT COALESCE(MAX(ObjectId), 0) + 1 FROM qnObject) END + 1;
SELECT NextId - 1 INTO :id FROM qnNextObjectId;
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
DELETE FROM qnObject WHERE ObjectId = CAST(:profile AS INTEGER)')
go
