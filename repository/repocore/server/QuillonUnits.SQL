-- Persistence units: the catalogue of libraries and units ("qnLibrary",
-- one row per unit and per container of a unit, written by bulk copy when
-- a unit is created), the longest joined text of a unit ("qn_MaxSeqCnt"),
-- and the creation of an object row under an id of the id counter, so that
-- a unit created after its objects' ids were reserved never takes one of
-- them. Runs after QuillonSchema and QuillonSecurity. Every statement may
-- run again: a table that exists stays, each definition is replaced whole.
CREATE TABLE IF NOT EXISTS qnLibrary (
  ObjectId INTEGER NOT NULL PRIMARY KEY,
  ObjectName VARCHAR(128),
  ObjectCount INTEGER,
  SpecialObjectCount INTEGER,
  PropertyCount INTEGER,
  CreatedBy VARCHAR(128),
  CreatedDate TIMESTAMP,
  ModifiedBy VARCHAR(128),
  ModifiedDate TIMESTAMP,
  IsArchive INTEGER
)
go
-- The number of pieces of the longest text value among the objects of the
-- unit with that master id (0 for none).
DELETE FROM qnProcedure WHERE Name = 'qn_MaxSeqCnt'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_MaxSeqCnt', NULL,
'master int4
count int4 out',
'SELECT CAST(COALESCE(MAX(p.ValueSequenceCount) + 1, 0) AS INTEGER) INTO :count
 FROM qnObjectProperty p JOIN qnObject o ON o.ObjectId = p.ObjectId
 WHERE o.ContainerId = CAST(:master AS INTEGER) OR o.ObjectId = CAST(:master AS INTEGER)')
go
-- A new object row; without an id given the id comes from the counter of
-- "qn_Object_GetId", which moves past it.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_New'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_New', 'qnNextObjectId',
'session int4
container int4
classid int2
name text
context int4
origin longid
id int4 out
version int4 out',
'UPDATE qnNextObjectId SET NextId = CASE
  WHEN NextId > (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject) THEN NextId
  ELSE (SELECT COALESCE(MAX(ObjectId), 0) + 1 FROM qnObject) END
  + CASE WHEN CAST(:id AS INTEGER) IS NULL OR CAST(:id AS INTEGER) = 0 THEN 1 ELSE 0 END;
SELECT CASE WHEN CAST(:id AS INTEGER) IS NULL OR CAST(:id AS INTEGER) = 0
  THEN (SELECT NextId - 1 FROM qnNextObjectId) ELSE CAST(:id AS INTEGER) END, 1
 INTO :id, :version;
INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
  CreatedBy, MasterId, StartVersion)
 VALUES (:id, :classid, :name, :container, :context, :origin, :version, :$login, :id, :version)')
go
