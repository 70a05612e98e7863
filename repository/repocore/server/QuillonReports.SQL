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
 LEFT JOIN qnNextId n ON n.Kind = ''object'';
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
UPDATE qnNextId SET NextId = (SELECT MAX(ObjectId) + 1 FROM qnObject)
 WHERE Kind = ''object'' AND NextId <= (SELECT MAX(ObjectId) FROM qnObject);
DELETE FROM qnObject WHERE ObjectId = CAST(:report AS INTEGER) AND ClassId = 5')
go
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
