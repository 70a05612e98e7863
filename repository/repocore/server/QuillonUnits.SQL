-- Persistence units: the catalogue of libraries and units ("qnLibrary",
-- one row per unit and per container of a unit, written by bulk copy when
-- a unit is created) and the longest joined text of a unit ("qn_MaxSeqCnt").
-- Runs after QuillonSchema. Every statement may run again: a table that
-- exists stays, each definition is replaced whole.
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
