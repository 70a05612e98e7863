-- Brings a repository of an earlier generation to 4415: the property
-- associations, the client id of permission types and permissions, the
-- target-class column of permission types, the class order and the longer
-- class and property names (%1 the repository, %2 the index tablespace, %3
-- the role). Every statement may run again: what is there already stays.
CREATE TABLE IF NOT EXISTS qnPropertyAssociation (
  ClassId INTEGER NOT NULL,
  PropertyId INTEGER NOT NULL,
  ClientId SMALLINT NOT NULL,
  IsClientMaintained SMALLINT NOT NULL
)
go
#IF DBMS == POSTGRESQL
ALTER TABLE qnClass ADD COLUMN IF NOT EXISTS OrderId INTEGER
go
ALTER TABLE qnClass ALTER COLUMN ClassName TYPE VARCHAR(255), ALTER COLUMN ClassLabel TYPE VARCHAR(255)
go
ALTER TABLE qnProperty ALTER COLUMN PropertyName TYPE VARCHAR(255),
 ALTER COLUMN ValueObjectClassId SET DEFAULT 0
go
ALTER TABLE qnPermission ADD COLUMN IF NOT EXISTS ClientId SMALLINT
go
ALTER TABLE qnPermissionType ADD COLUMN IF NOT EXISTS TargetClassId SMALLINT,
 ADD COLUMN IF NOT EXISTS ClientId SMALLINT, ALTER COLUMN ClassId DROP NOT NULL
go
UPDATE qnPermissionType SET TargetClassId = ClassId WHERE TargetClassId IS NULL
go
CREATE OR REPLACE FUNCTION qnPermissionTypeTarget() RETURNS trigger AS $$
BEGIN
  NEW.ClassId := COALESCE(NEW.ClassId, NEW.TargetClassId);
  NEW.TargetClassId := COALESCE(NEW.TargetClassId, NEW.ClassId);
  RETURN NEW;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnPermissionTypeTarget ON qnPermissionType
go
CREATE TRIGGER qnPermissionTypeTarget BEFORE INSERT ON qnPermissionType
 FOR EACH ROW EXECUTE FUNCTION qnPermissionTypeTarget()
go
#ENDIF
#IF DBMS == SQLITE
CREATE TRIGGER IF NOT EXISTS qnPermissionTypeTarget AFTER INSERT ON qnPermissionType
BEGIN
  UPDATE qnPermissionType SET ClassId = COALESCE(ClassId, TargetClassId),
    TargetClassId = COALESCE(TargetClassId, ClassId)
   WHERE rowid = NEW.rowid;
END
go
#ENDIF
