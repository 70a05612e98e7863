-- The repository's tables that the object operations, the users and the
-- physical property values use, and the definition table of the procedure
-- host. Every statement may run again: a table that exists stays as it is.
CREATE TABLE IF NOT EXISTS qnProcedure (
  Name VARCHAR(128) NOT NULL PRIMARY KEY,
  Family VARCHAR(128),
  Params TEXT NOT NULL,
  Body TEXT NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnObject (
  ObjectId INTEGER NOT NULL PRIMARY KEY,
  ClassId SMALLINT NOT NULL,
  ObjectName VARCHAR(128),
  ContainerId INTEGER,
  ContextId INTEGER,
  OriginId CHAR(42),
  Version INTEGER NOT NULL DEFAULT 1,
  CreatedBy VARCHAR(128),
  MasterId INTEGER,
  StartVersion INTEGER DEFAULT 1,
  EndVersion INTEGER DEFAULT NULL
)
go
CREATE TABLE IF NOT EXISTS qnObjectProperty (
  ObjectId INTEGER NOT NULL,
  PropertyId INTEGER NOT NULL,
  SequenceNumber SMALLINT NOT NULL,
  ValueSequenceCount SMALLINT NOT NULL,
  ValueObjectId INTEGER,
  StringValue VARCHAR(250),
  IntValue INTEGER
)
go
CREATE INDEX IF NOT EXISTS qnObjectPropertyByObject ON qnObjectProperty (ObjectId, PropertyId)
go
CREATE TABLE IF NOT EXISTS qnLink (
  ParentId INTEGER NOT NULL,
  ParentRelId SMALLINT NOT NULL,
  LinkKind SMALLINT NOT NULL,
  Version INTEGER
)
go
CREATE TABLE IF NOT EXISTS qnUser (
  UserId INTEGER NOT NULL PRIMARY KEY,
  ObjectName VARCHAR(128) NOT NULL,
  ServerUserId INTEGER,
  ServerName VARCHAR(128),
  IsDBO SMALLINT NOT NULL,
  IsAdministrator SMALLINT NOT NULL,
  IsNavigator SMALLINT NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnProfileAssignment (
  ObjectId INTEGER NOT NULL,
  UserId INTEGER NOT NULL,
  ProfileId INTEGER NOT NULL
)
go
-- The permission types a profile object grants or denies: by name
-- (ObjectId, PermissionTypeName), or, as a new repository's default
-- permissions are written, by profile, action and classes.
CREATE TABLE IF NOT EXISTS qnPermission (
  ObjectId INTEGER,
  PermissionTypeName VARCHAR(128),
  Granted SMALLINT NOT NULL,
  ProfileId INTEGER,
  ActionId SMALLINT,
  ContextClassId SMALLINT,
  TargetClassId SMALLINT
)
go
-- Which permission type allows an action on objects of a class.
CREATE TABLE IF NOT EXISTS qnPermissionType (
  PermissionTypeName VARCHAR(128) NOT NULL,
  ActionId SMALLINT NOT NULL,
  ClassId SMALLINT NOT NULL
)
go
-- The query catalogue.
CREATE TABLE IF NOT EXISTS qnQuery (
  Name VARCHAR(128) NOT NULL,
  Text TEXT,
  Description TEXT,
  ClassId SMALLINT,
  OutputClassId SMALLINT,
  IsSystem SMALLINT,
  Author VARCHAR(128)
)
go
-- A refused procedure writes a reason here; the check makes the statement,
-- and with it the whole call, fail.
CREATE TABLE IF NOT EXISTS qnRefusal (
  Reason VARCHAR(128) CHECK (Reason IS NULL)
)
go
