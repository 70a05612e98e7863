-- The repository's own metadata (client 0): classes, physical properties,
-- actions and their groupings, permission types, lock types and trace
-- events, with the ids docs/repository_schema.md fixes. Every statement may
-- run again: the rows of client 0 are replaced whole, other clients' rows
-- stay.
DELETE FROM qnClass WHERE ClientId = 0
go
INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, IsPersistenceUnit,
  IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault) VALUES
 (1, 0, 'Quillon', 'Quillon', 0, 0, 1, 1, 0, 0, 0),
 (2, 0, 'Library', 'Library', 1, 1, 1, 1, 0, 1, 0),
 (3, 0, 'User', 'User', 1, 0, 0, 1, 0, 1, 0),
 (4, 0, 'Permission Profile', 'Permission Profile', 1, 0, 0, 1, 0, 1, 0),
 (5, 0, 'Report Definition', 'Report Definition', 1, 0, 0, 1, 0, 1, 0),
 (6, 0, '002 Model', 'Model', 2, 1, 1, 1, 0, 1, 0),
 (7, 0, '038 Subject Area', 'Subject Area', 6, 0, 1, 0, 0, 1, 0)
go
DELETE FROM qnProperty WHERE ClientId = 0
go
INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, IsNumber, IsObject, IsList,
  ValueObjectClassId) VALUES
 (1, 0, 'Name', 1, 0, 0, 0, 0),
 (2, 0, 'Description', 1, 0, 0, 0, 0),
 (3, 0, 'Type', 0, 1, 0, 0, 0),
 (4, 0, 'Definition', 1, 0, 0, 0, 0)
go
DELETE FROM qnAction WHERE ActionId BETWEEN 1 AND 12
go
INSERT INTO qnAction (ActionId, ActionName) VALUES
 (1, 'Nothing'), (2, 'Create'), (3, 'Delete'), (4, 'Add Member'), (5, 'Remove Member'),
 (6, 'Set Property'), (7, 'Set Physical Property'), (8, 'Set Feature'), (9, 'Set Permission'),
 (10, 'Set Profile Assignment'), (11, 'Update'), (12, 'Manage')
go
DELETE FROM qnActionGrouping WHERE MetaActionId IN (11, 12)
go
INSERT INTO qnActionGrouping (MetaActionId, ActionId) VALUES
 (11, 2), (11, 3), (11, 4), (11, 5), (11, 6), (11, 7), (11, 8),
 (12, 9), (12, 10)
go
DELETE FROM qnPermissionType WHERE PermissionTypeName IN ('Manage Quillon', 'Create Library',
  'Delete Library', 'Edit Library', 'Set Permission', 'Set Profile Assignment', 'Create Model',
  'Delete Model', 'Edit Model', 'Manage Library', 'Update Library')
go
INSERT INTO qnPermissionType (PermissionTypeName, ActionId, ClassId, ContextClassId) VALUES
 ('Manage Quillon', 12, 1, 1),
 ('Create Library', 2, 2, 1),
 ('Delete Library', 3, 2, 1),
 ('Update Library', 11, 2, 1),
 ('Set Permission', 9, 4, 1),
 ('Set Profile Assignment', 10, 3, 1),
 ('Edit Library', 6, 2, 2),
 ('Manage Library', 12, 2, 2),
 ('Create Model', 2, 6, 2),
 ('Delete Model', 3, 6, 2),
 ('Edit Model', 6, 6, 2)
go
DELETE FROM qnLockType WHERE LockTypeId BETWEEN 1 AND 4
go
INSERT INTO qnLockType (LockTypeId, LockTypeName) VALUES (1, 'E'), (2, 'S'), (3, 'U'), (4, 'X')
go
DELETE FROM qnTraceEvent WHERE EventId BETWEEN 1 AND 6
go
INSERT INTO qnTraceEvent (EventId, EventName) VALUES
 (1, 'Open Repository'), (2, 'Close Repository'), (3, 'Close Session'), (4, 'Create Object'),
 (5, 'Delete Object'), (6, 'New Version')
go
INSERT INTO qnClientInfo (ClientId, DisplayName, ApplicationName, SchemaGeneration, ClientBuild)
 SELECT 0, 'Quillon', 'Quillon', 0, 0 WHERE NOT EXISTS (SELECT 1 FROM qnClientInfo WHERE ClientId = 0)
go
UPDATE qnClientInfo SET MetaDataChanged = CURRENT_TIMESTAMP WHERE ClientId = 0
go
