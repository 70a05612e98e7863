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
  StartVersion INTEGER DEFAULT 1,
  EndVersion INTEGER DEFAULT NULL,
  MasterId INTEGER
)
go
-- The objects of a class: the repository map, the unit lists and the look-up
-- of a model's stored revision at each save pick the libraries and units out
-- of every object of the repository by their class, which without this reads
-- every object of every model.
CREATE INDEX IF NOT EXISTS qnObjectByClass ON qnObject (ClassId)
go
-- The objects of a container: a unit's open, its save and its versions pick
-- the unit's own objects by their container.
CREATE INDEX IF NOT EXISTS qnObjectByContainer ON qnObject (ContainerId)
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
-- The values of an object in the order a unit's open reads them (object,
-- property, sequence, piece), so that the open needs no sort; it serves
-- every look-up by object or by object and property as well.
CREATE INDEX IF NOT EXISTS qnObjectPropertyInOrder ON qnObjectProperty
  (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount)
go
DROP INDEX IF EXISTS qnObjectPropertyByObject
go
-- The catalogue of libraries and units (QuillonUnits writes it); an
-- object's deletion takes its rows.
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
  TargetClassId SMALLINT,
  ClientId SMALLINT
)
go
-- Which permission type allows an action on objects of a class (ClassId and
-- TargetClassId both name the target class: a row written with one gets the
-- other), and the client that brought it.
CREATE TABLE IF NOT EXISTS qnPermissionType (
  PermissionTypeName VARCHAR(128) NOT NULL,
  ActionId SMALLINT NOT NULL,
  ClassId SMALLINT,
  ContextClassId SMALLINT,
  TargetClassId SMALLINT,
  ClientId SMALLINT
)
go
#IF DBMS == SQLITE
CREATE TRIGGER IF NOT EXISTS qnPermissionTypeTarget AFTER INSERT ON qnPermissionType
BEGIN
  UPDATE qnPermissionType SET ClassId = COALESCE(ClassId, TargetClassId),
    TargetClassId = COALESCE(TargetClassId, ClassId)
   WHERE rowid = NEW.rowid;
END
go
#ENDIF
#IF DBMS == POSTGRESQL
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
-- A refused procedure names its reason in an insert here (the procedure
-- host reads the reason instead of inserting it); the check refuses every
-- row, a row without a reason too.
CREATE TABLE IF NOT EXISTS qnRefusal (
  Reason VARCHAR(128) CONSTRAINT qnRefused CHECK (Reason IS NOT NULL AND Reason IS NULL)
)
go
-- The metadata: classes, physical properties, actions and their groupings,
-- lock types and trace events. QuillonMetaData fills the rows of client 0;
-- docs/repository_schema.md fixes their ids.
CREATE TABLE IF NOT EXISTS qnClass (
  ClassId SMALLINT NOT NULL PRIMARY KEY,
  ClientId SMALLINT NOT NULL,
  ClassName VARCHAR(255) NOT NULL,
  ClassLabel VARCHAR(255),
  ContainerClassId SMALLINT NOT NULL,
  IsPersistenceUnit SMALLINT NOT NULL,
  IsContainer SMALLINT NOT NULL,
  IsLockable SMALLINT NOT NULL,
  IsPhysical SMALLINT NOT NULL,
  IsCountable SMALLINT NOT NULL,
  IsIgnoreDefault SMALLINT NOT NULL,
  OrderId INTEGER
)
go
CREATE TABLE IF NOT EXISTS qnProperty (
  PropertyId INTEGER NOT NULL PRIMARY KEY,
  ClientId SMALLINT NOT NULL,
  PropertyName VARCHAR(255) NOT NULL,
  IsString SMALLINT NOT NULL,
  IsNumber SMALLINT NOT NULL,
  IsObject SMALLINT NOT NULL,
  IsList SMALLINT NOT NULL,
  ValueObjectClassId SMALLINT NOT NULL DEFAULT 0
)
go
CREATE TABLE IF NOT EXISTS qnAction (
  ActionId SMALLINT NOT NULL PRIMARY KEY,
  ActionName VARCHAR(128) NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnActionGrouping (
  MetaActionId SMALLINT NOT NULL,
  ActionId SMALLINT NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnLockType (
  LockTypeId SMALLINT NOT NULL PRIMARY KEY,
  LockTypeName VARCHAR(1) NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnTraceEvent (
  EventId SMALLINT NOT NULL PRIMARY KEY,
  EventName VARCHAR(128) NOT NULL
)
go
-- Sessions and the object locks they hold.
CREATE TABLE IF NOT EXISTS qnSession (
  SessionId INTEGER NOT NULL PRIMARY KEY,
  UserId INTEGER,
  Login VARCHAR(128),
  Application VARCHAR(250),
  SessionStart TIMESTAMP,
  SessionEnd TIMESTAMP,
  Token VARCHAR(250),
  CanManage SMALLINT
)
go
CREATE TABLE IF NOT EXISTS qnLock (
  LockGroup INTEGER NOT NULL PRIMARY KEY,
  ObjectId INTEGER NOT NULL,
  SessionId INTEGER NOT NULL,
  LockType VARCHAR(1) NOT NULL,
  IsolationLevel VARCHAR(1),
  Token VARCHAR(250)
)
go
-- The log of what sessions did, numbered by a rising sequence.
CREATE TABLE IF NOT EXISTS qnTrace (
  Sequence INTEGER NOT NULL PRIMARY KEY,
  TraceTime TIMESTAMP NOT NULL,
  EventId SMALLINT NOT NULL,
  SessionId INTEGER,
  UserId INTEGER,
  ObjectId INTEGER,
  ClassId SMALLINT,
  ContainerId INTEGER,
  ObjectName VARCHAR(128),
  Login VARCHAR(128)
)
go
-- The next id of each numbering. "object": no id below it is handed out
-- again. A new object takes the greater of it and the highest ObjectId + 1
-- without writing it (one row rewritten per object made costs every later
-- access in the same transaction); qn_Object_GetId moves it past the block
-- it reserves, and every body that deletes objects first moves it past the
-- highest ObjectId, so that a deleted id is never reused.
CREATE TABLE IF NOT EXISTS qnNextId (
  Kind VARCHAR(128) NOT NULL PRIMARY KEY,
  NextId INTEGER NOT NULL
)
go
INSERT INTO qnNextId (Kind, NextId) SELECT 'object', 1
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = 'object')
go
-- "trace": a lock row, its NextId unused. Every body that writes the trace
-- log rewrites it unchanged just before taking MAX(Sequence) + 1, so trace
-- writers of any procedure family queue on it until the holder's
-- transaction ends and then see its row, instead of taking the same number.
INSERT INTO qnNextId (Kind, NextId) SELECT 'trace', 0
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = 'trace')
go
-- What the repository records about itself and each client that
-- initialised it (qn_Quillon_InitStatus, qn_Quillon_SetInitInfo), and when
-- its metadata last changed.
CREATE TABLE IF NOT EXISTS qnClientInfo (
  ClientId SMALLINT NOT NULL PRIMARY KEY,
  DisplayName VARCHAR(128),
  ApplicationName VARCHAR(128),
  SchemaGeneration INTEGER NOT NULL,
  ClientBuild INTEGER NOT NULL,
  MetaDataChanged TIMESTAMP
)
go
-- The builds each client and the layer must have to use the repository:
-- the one that initialised it and the oldest still accepted
-- (qn_Quillon_GetValidBuilds). qn_Quillon_SetInitInfo writes a client's row.
CREATE TABLE IF NOT EXISTS qnValidBuild (
  ApplicationCode SMALLINT NOT NULL PRIMARY KEY,
  ApplicationName VARCHAR(128) NOT NULL,
  MinLayerBuild INTEGER NOT NULL,
  InitLayerBuild INTEGER NOT NULL,
  MinApplicationBuild INTEGER NOT NULL,
  InitApplicationBuild INTEGER NOT NULL
)
go
-- The superclass of each class that has one ("Get Metadata" reads it; a
-- class without a row has none) and the client-maintained flag of each
-- association of a property with a class ("Get MetaProperty Associations").
CREATE TABLE IF NOT EXISTS qnClassHierarchy (
  ClassId SMALLINT NOT NULL PRIMARY KEY,
  SuperClassId SMALLINT NOT NULL
)
go
CREATE TABLE IF NOT EXISTS qnPropertyAssociation (
  ClassId INTEGER NOT NULL,
  PropertyId INTEGER NOT NULL,
  ClientId SMALLINT NOT NULL,
  IsClientMaintained SMALLINT NOT NULL
)
go
-- On PostgreSQL the grants follow the procedures (QuillonGrants).
#IF DBMS == POSTGRESQL
-- The numbers of sessions, lock groups and users come from the
-- sequences of the repository, which members may neither read nor set: a
-- number is never handed out twice, whatever rows a member wrote, and the
-- number of a removed user is never used again.
CREATE SEQUENCE IF NOT EXISTS qnSessionNumber AS INTEGER
go
CREATE SEQUENCE IF NOT EXISTS qnLockNumber AS INTEGER
go
CREATE SEQUENCE IF NOT EXISTS qnUserNumber AS INTEGER
go
CREATE OR REPLACE FUNCTION qnNewNumber(kind TEXT) RETURNS INTEGER AS $$
BEGIN
  CASE kind
    WHEN 'session' THEN RETURN nextval('qnsessionnumber');
    WHEN 'lock' THEN RETURN nextval('qnlocknumber');
    WHEN 'user' THEN RETURN nextval('qnusernumber');
    ELSE RAISE EXCEPTION 'no numbering %', kind;
  END CASE;
END
$$ LANGUAGE plpgsql
go
-- The number this connection was handed last (NULL before the first).
CREATE OR REPLACE FUNCTION qnLastNumber(kind TEXT) RETURNS INTEGER AS $$
BEGIN
  CASE kind
    WHEN 'session' THEN RETURN currval('qnsessionnumber');
    WHEN 'lock' THEN RETURN currval('qnlocknumber');
    WHEN 'user' THEN RETURN currval('qnusernumber');
    ELSE RETURN NULL;
  END CASE;
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN NULL;
END
$$ LANGUAGE plpgsql
go
-- Keeps a numbering past a number in use (a row its owner wrote with a
-- number of its own, or a repository numbered before the sequences).
CREATE OR REPLACE FUNCTION qnRaiseNumber(kind TEXT, used BIGINT) RETURNS VOID AS $$
DECLARE
  seq TEXT := CASE kind WHEN 'session' THEN 'qnsessionnumber' WHEN 'lock' THEN 'qnlocknumber'
                        WHEN 'user' THEN 'qnusernumber' END;
  last BIGINT;
  called BOOLEAN;
BEGIN
  IF seq IS NULL OR used IS NULL OR used < 1 THEN
    RETURN;
  END IF;
  EXECUTE format('SELECT last_value, is_called FROM %I', seq) INTO last, called;
  IF NOT called THEN
    last := last - 1;
  END IF;
  IF used > last THEN
    PERFORM setval(seq, used, true);
  END IF;
END
$$ LANGUAGE plpgsql
go
-- A row of sessions, locks or users carries the number the server handed
-- this connection last (TG_ARGV: the numbering and the column of the
-- number). The owner of the repository may write a number of its own,
-- which the numbering then passes; a NULL or 0 of the owner takes the next.
CREATE OR REPLACE FUNCTION qnNumberGiven() RETURNS trigger AS $$
DECLARE
  given BIGINT := CAST(to_jsonb(NEW) ->> TG_ARGV[1] AS BIGINT);
BEGIN
  IF pg_catalog.pg_has_role(current_user, (SELECT c.relowner FROM pg_catalog.pg_class c
                                            WHERE c.oid = TG_RELID), 'MEMBER') THEN
    IF given IS NULL OR given = 0 THEN
      NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[1], qnNewNumber(TG_ARGV[0])));
    ELSE
      PERFORM qnRaiseNumber(TG_ARGV[0], given);
    END IF;
  ELSIF given IS DISTINCT FROM qnLastNumber(TG_ARGV[0]) THEN
    RAISE EXCEPTION 'permission denied: the server numbers the rows of %', TG_TABLE_NAME
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN NEW;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnNumberGiven ON qnSession
go
CREATE TRIGGER qnNumberGiven BEFORE INSERT ON qnSession
 FOR EACH ROW EXECUTE FUNCTION qnNumberGiven('session', 'sessionid')
go
DROP TRIGGER IF EXISTS qnNumberGiven ON qnLock
go
CREATE TRIGGER qnNumberGiven BEFORE INSERT ON qnLock
 FOR EACH ROW EXECUTE FUNCTION qnNumberGiven('lock', 'lockgroup')
go
DROP TRIGGER IF EXISTS qnNumberGiven ON qnUser
go
CREATE TRIGGER qnNumberGiven BEFORE INSERT ON qnUser
 FOR EACH ROW EXECUTE FUNCTION qnNumberGiven('user', 'userid')
go
-- The highest number of the log. Only the owner's functions write it (a
-- member may not even lock its row), so no member's number or lock
-- decides how the log goes on; qnNextId's "trace" row is SQLite's.
CREATE TABLE IF NOT EXISTS qnTraceTop (
  Top INTEGER NOT NULL
)
go
INSERT INTO qnTraceTop (Top)
 SELECT GREATEST(COALESCE((SELECT MAX(Sequence) FROM qnTrace), 0), 0)
 WHERE NOT EXISTS (SELECT 1 FROM qnTraceTop)
go
-- One row: it is the log's numbering turn.
UPDATE qnTraceTop SET Top = (SELECT MAX(t.Top) FROM qnTraceTop t)
go
DELETE FROM qnTraceTop a USING qnTraceTop b WHERE a.ctid > b.ctid
go
-- The log's entries written and not yet numbered. A writer's entry goes
-- here (its id from a sequence: no wait); whoever gets the numbering turn
-- moves the committed ones into qnTrace (qnTraceNumber).
CREATE SEQUENCE IF NOT EXISTS qnTracePendingNumber AS BIGINT
go
CREATE TABLE IF NOT EXISTS qnTracePending (
  Pending BIGINT NOT NULL PRIMARY KEY,
  TraceTime TIMESTAMP NOT NULL,
  EventId SMALLINT NOT NULL,
  SessionId INTEGER,
  UserId INTEGER,
  ObjectId INTEGER,
  ClassId SMALLINT,
  ContainerId INTEGER,
  ObjectName VARCHAR(128),
  Login VARCHAR(128)
)
go
-- The log with the entries that wait for their number, each of those
-- after the highest numbered one in its writing order (a number it may not
-- keep): what reads an entry just written (who made an object, what a
-- session wrote) reads this; the log's own readers and the archive read
-- qnTrace, numbered once for all.
CREATE OR REPLACE VIEW qnTraceAll AS
 SELECT t.Sequence, t.TraceTime, t.EventId, t.SessionId, t.UserId, t.ObjectId, t.ClassId,
   t.ContainerId, t.ObjectName, t.Login
  FROM qnTrace t
 UNION ALL
 SELECT CAST(COALESCE((SELECT MAX(x.Sequence) FROM qnTrace x), 0)
          + ROW_NUMBER() OVER (ORDER BY p.Pending) AS INTEGER), p.TraceTime, p.EventId,
   p.SessionId, p.UserId, p.ObjectId, p.ClassId, p.ContainerId, p.ObjectName, p.Login
  FROM qnTracePending p
go
-- The server stamps each entry with the login and user of its writer, and
-- a session not of the writer is not kept; only the owner of the
-- repository writes an entry of its own making. An entry written into
-- qnTracePending gets its pending number. One written straight into qnTrace
-- (by the owner: members hold no right to) is numbered at once, after the
-- highest (qnTraceTop, locked until its transaction ends); the entries
-- qnTraceNumber moves in are numbered and stamped already.
CREATE OR REPLACE FUNCTION qnTraceStamp() RETURNS trigger AS $$
DECLARE
  trusted BOOLEAN := pg_catalog.pg_has_role(session_user, (SELECT c.relowner
    FROM pg_catalog.pg_class c WHERE c.oid = TG_RELID), 'MEMBER');
  last INTEGER;
BEGIN
  IF TG_TABLE_NAME = 'qntracepending' THEN
    NEW.Pending := nextval('qntracependingnumber');
  ELSIF COALESCE(current_setting('qn.trace_numbering', true), '') = 'on' THEN
    RETURN NEW;
  ELSE
    SELECT t.Top INTO last FROM qnTraceTop t FOR UPDATE;
    IF last IS NULL THEN
      last := COALESCE((SELECT MAX(Sequence) FROM qnTrace), 0);
      INSERT INTO qnTraceTop (Top) VALUES (last);
    END IF;
    -- The number kept past every entry, whatever an older repository's rows say.
    last := GREATEST(last, COALESCE((SELECT MAX(Sequence) FROM qnTrace), 0));
    IF NOT trusted OR NEW.Sequence IS NULL OR NEW.Sequence < 1
       OR EXISTS (SELECT 1 FROM qnTrace t WHERE t.Sequence = NEW.Sequence) THEN
      NEW.Sequence := last + 1;
    END IF;
    UPDATE qnTraceTop SET Top = GREATEST(last, NEW.Sequence);
  END IF;
  IF NOT trusted THEN
    NEW.Login := session_user;
    NEW.UserId := (SELECT MIN(u.UserId) FROM qnUser u WHERE u.ServerName = session_user);
    IF NEW.SessionId IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qnSession s
        WHERE s.SessionId = NEW.SessionId AND s.Login = session_user) THEN
      NEW.SessionId := NULL;
    END IF;
  ELSE
    -- The owner's own entries name their writer too.
    NEW.Login := COALESCE(NEW.Login, session_user);
    NEW.UserId := COALESCE(NEW.UserId,
      (SELECT MIN(u.UserId) FROM qnUser u WHERE u.ServerName = NEW.Login));
  END IF;
  RETURN NEW;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnTraceStamp ON qnTrace
go
CREATE TRIGGER qnTraceStamp BEFORE INSERT ON qnTrace
 FOR EACH ROW EXECUTE FUNCTION qnTraceStamp()
go
DROP TRIGGER IF EXISTS qnTraceStamp ON qnTracePending
go
CREATE TRIGGER qnTraceStamp BEFORE INSERT ON qnTracePending
 FOR EACH ROW EXECUTE FUNCTION qnTraceStamp()
go
-- Numbers the log: the numbering turn is the row of qnTraceTop, taken only
-- when free (FOR UPDATE SKIP LOCKED), so a caller that does not get it goes
-- on at once and the holder (or the next writer or reader) numbers the
-- entries. The holder moves every pending entry it sees committed (and its
-- own) into qnTrace, numbered one by one after the highest in their
-- writing order; the turn is held until its transaction ends, so numbers
-- rise in the commit order of the numbering transactions and an archive
-- that takes the entries above its last never misses one. A member that
-- keeps the turn open only delays when entries appear in the log. The
-- count of entries it numbered (0 without the turn, or read-only).
CREATE OR REPLACE FUNCTION qnTraceNumber() RETURNS INTEGER AS $$
DECLARE
  cell TID;
  last INTEGER;
  moved INTEGER;
BEGIN
  IF current_setting('transaction_read_only') = 'on' THEN
    RETURN 0;
  END IF;
  SELECT t.ctid, t.Top INTO cell, last FROM qnTraceTop t LIMIT 1 FOR UPDATE SKIP LOCKED;
  IF cell IS NULL THEN
    IF EXISTS (SELECT 1 FROM qnTraceTop) THEN
      RETURN 0;
    END IF;
    INSERT INTO qnTraceTop (Top) VALUES (0);
    SELECT t.ctid, t.Top INTO cell, last FROM qnTraceTop t LIMIT 1 FOR UPDATE SKIP LOCKED;
    IF cell IS NULL THEN
      RETURN 0;
    END IF;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM qnTracePending) THEN
    RETURN 0;
  END IF;
  last := GREATEST(COALESCE(last, 0), COALESCE((SELECT MAX(Sequence) FROM qnTrace), 0));
  PERFORM set_config('qn.trace_numbering', 'on', true);
  WITH gone AS (DELETE FROM qnTracePending RETURNING *)
  INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, ObjectId, ClassId,
    ContainerId, ObjectName, Login)
  SELECT last + CAST(ROW_NUMBER() OVER (ORDER BY g.Pending) AS INTEGER), g.TraceTime, g.EventId,
    g.SessionId, g.UserId, g.ObjectId, g.ClassId, g.ContainerId, g.ObjectName, g.Login
    FROM gone g;
  GET DIAGNOSTICS moved = ROW_COUNT;
  PERFORM set_config('qn.trace_numbering', 'off', true);
  UPDATE qnTraceTop SET Top = last + moved WHERE ctid = cell;
  RETURN moved;
END
$$ LANGUAGE plpgsql
go
-- Members write the log through this function only (the repository's
-- grants make it run with its owner's rights): the entry is stamped with
-- its writer by qnTraceStamp and numbered by qnTraceNumber, now or at a
-- later write or read of the log. It keeps only what the caller's
-- session did: the session, when named, is an open one of the caller's
-- login; "Open Repository" is written once for a session (qnSessionOpen);
-- a creation, deletion or new version names an object the caller's
-- profiles allow it to change. It answers the object it was given, so that
-- a procedure's "SELECT ... INTO :object" calls it.
CREATE OR REPLACE FUNCTION qnTraceWrite(session INTEGER, event INTEGER, object INTEGER,
    class INTEGER, container INTEGER, name TEXT) RETURNS INTEGER AS $$
DECLARE
  owner BOOLEAN := qnIsOwner();
  given INTEGER := object;
BEGIN
  -- The program's events (qnTraceEvent): Open Repository, Close Repository,
  -- Close Session, Create Object, Delete Object, New Version.
  IF event IS NULL OR event < 1 OR event > 6 THEN
    RAISE EXCEPTION 'Refused: no such log event' USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- The repository's owner, who writes every row anyway, names any session.
  IF NOT owner AND session IS NOT NULL AND NOT EXISTS (SELECT 1 FROM qnSession s
      WHERE s.SessionId = session AND s.SessionEnd IS NULL AND s.Login = session_user) THEN
    RAISE EXCEPTION 'Refused: the log entry of a session not yours'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT owner AND event IN (1, 2, 3) AND (session IS NULL OR (event = 1
      AND (EXISTS (SELECT 1 FROM qnTrace t WHERE t.SessionId = session AND t.EventId = 1)
        OR EXISTS (SELECT 1 FROM qnTracePending t WHERE t.SessionId = session
                   AND t.EventId = 1)))) THEN
    RAISE EXCEPTION 'Refused: a session''s entry the session did not make'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- A session closes once: its "Close Repository" and "Close Session"
  -- entries are written at most once each.
  IF NOT owner AND event IN (2, 3) AND (EXISTS (SELECT 1 FROM qnTrace t
        WHERE t.SessionId = session AND t.EventId = event)
      OR EXISTS (SELECT 1 FROM qnTracePending t WHERE t.SessionId = session
                 AND t.EventId = event)) THEN
    RAISE EXCEPTION 'Refused: a session''s entry the session wrote already'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF NOT owner AND event IN (4, 5, 6) AND (object IS NULL
      OR NOT EXISTS (SELECT 1 FROM qnObject o WHERE o.ObjectId = object)
      OR NOT qnMayWrite(object)) THEN
    RAISE EXCEPTION 'Refused: your profile does not allow changing this object'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- What the server knows it takes from its own rows, not the caller's
  -- words: a session's entry names no object; an object's entry its class,
  -- container and name as stored, and the caller's open session on this
  -- connection when the procedure names none.
  IF NOT owner AND event IN (1, 2, 3) THEN
    object := NULL;
    class := NULL;
    container := NULL;
    name := NULL;
  ELSIF NOT owner THEN
    SELECT o.ClassId, o.ContainerId, o.ObjectName INTO class, container, name
      FROM qnObject o WHERE o.ObjectId = object ORDER BY o.EndVersion NULLS FIRST LIMIT 1;
  END IF;
  IF session IS NULL AND event IN (4, 5, 6) THEN
    -- (The token as qnBackendToken makes it, with the key this backend
    -- holds, read without the activity view, whose snapshot would then
    -- stay for the caller's transaction.)
    session := (SELECT MAX(s.SessionId) FROM qnSession s, pg_catalog.pg_roles r
                 WHERE r.rolname = session_user AND s.Login = session_user
                   AND s.Token = 'pgb:' || CAST(pg_catalog.pg_backend_pid() AS TEXT) || ':'
                                 || CAST(r.oid AS TEXT) || ':'
                                 || CAST((SELECT MIN(CAST(l.objid AS BIGINT))
                                            FROM pg_catalog.pg_locks l
                                           WHERE l.pid = pg_catalog.pg_backend_pid()
                                             AND l.locktype = 'advisory' AND l.granted
                                             AND l.classid = 5171 AND l.objsubid = 2
                                             AND l.mode = 'ExclusiveLock') AS TEXT)
                   AND s.SessionEnd IS NULL);
  END IF;
  PERFORM qnBookkeepingAllowed('log', 1);
  INSERT INTO qnTracePending (Pending, TraceTime, EventId, SessionId, UserId, ObjectId, ClassId,
    ContainerId, ObjectName, Login)
  VALUES (0, CURRENT_TIMESTAMP, CAST(event AS SMALLINT), session, NULL, object,
    CAST(class AS SMALLINT), container, CAST(name AS VARCHAR(128)), NULL);
  PERFORM qnTraceNumber();
  RETURN given;
END
$$ LANGUAGE plpgsql
go
-- Whether the caller's login is (or is a member of) the owner of the
-- repository's tables, who may write every row anyway.
CREATE OR REPLACE FUNCTION qnIsOwner() RETURNS BOOLEAN AS $$
  SELECT pg_catalog.pg_has_role(session_user, (SELECT c.relowner FROM pg_catalog.pg_class c
    WHERE c.oid = CAST('qnobject' AS regclass)), 'MEMBER')
$$ LANGUAGE sql STABLE
go
-- Whether a login may manage the repository: its user owns it, is an
-- administrator, or holds "Manage" (action 12) on the repository (class 1)
-- through a profile, by permission type or, as the built-in Administrator
-- profile holds it, by action and class. Only administrators write the
-- rows it reads.
CREATE OR REPLACE FUNCTION qnManages(who TEXT) RETURNS BOOLEAN AS $$
  SELECT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = who
    AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
      JOIN qnPermission p ON p.Granted = 1
       AND ((p.PermissionTypeName IS NOT NULL AND p.ObjectId = a.ProfileId)
        OR (p.PermissionTypeName IS NULL AND p.ObjectId IS NULL AND p.ProfileId = a.ProfileId))
      LEFT JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
     WHERE a.UserId = u.UserId AND COALESCE(t.ActionId, p.ActionId) = 12
       AND COALESCE(t.ClassId, p.TargetClassId) = 1)))
$$ LANGUAGE sql STABLE
go
-- Whether the caller's profiles allow more than reading the object: it
-- owns the repository, manages, or a profile assigned to it on the object, on a container of
-- it or on the repository (0) grants an action other than 1. A lock that
-- stops another's save (U, X) asks for it.
CREATE OR REPLACE FUNCTION qnMayWrite(target INTEGER) RETURNS BOOLEAN AS $$
  SELECT qnIsOwner() OR qnManages(session_user) OR EXISTS (
    WITH RECURSIVE up (Id) AS (
      SELECT target
      UNION SELECT o.ContainerId FROM qnObject o JOIN up ON o.ObjectId = up.Id
       WHERE o.ContainerId IS NOT NULL AND o.ContainerId <> up.Id)
    SELECT 1 FROM qnUser u JOIN qnProfileAssignment a ON a.UserId = u.UserId
      JOIN qnPermission p ON p.Granted = 1
       AND ((p.PermissionTypeName IS NOT NULL AND p.ObjectId = a.ProfileId)
        OR (p.PermissionTypeName IS NULL AND p.ObjectId IS NULL AND p.ProfileId = a.ProfileId))
      LEFT JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
     WHERE u.ServerName = session_user AND COALESCE(t.ActionId, p.ActionId) <> 1
       AND (a.ObjectId = 0 OR a.ObjectId IN (SELECT Id FROM up)))
$$ LANGUAGE sql STABLE
go
-- Whether the id names a security record: a user, a permission profile,
-- the repository itself (0) or an object of the repository's own (1), user
-- (3) or profile (4) class. Only administrators (and the owner) lock such
-- a record against others (qnLockCover).
-- (The profiles' table comes with a later script: read only when there.)
CREATE OR REPLACE FUNCTION qnIsSecurityRecord(target INTEGER) RETURNS BOOLEAN AS $$
DECLARE
  found BOOLEAN;
BEGIN
  IF target = 0 OR EXISTS (SELECT 1 FROM qnUser u WHERE u.UserId = target)
     OR EXISTS (SELECT 1 FROM qnObject o WHERE o.ObjectId = target AND o.ClassId IN (1, 3, 4)) THEN
    RETURN TRUE;
  END IF;
  IF to_regclass('qnpermissionprofile') IS NULL THEN
    RETURN FALSE;
  END IF;
  EXECUTE 'SELECT EXISTS (SELECT 1 FROM qnPermissionProfile p WHERE p.ProfileId = $1)'
    INTO found USING target;
  RETURN found;
END
$$ LANGUAGE plpgsql STABLE
go
-- Whether the caller may change every model of the repository: it owns
-- the repository, manages, or a profile assigned to it on the repository
-- (0) grants an action other than 1.
CREATE OR REPLACE FUNCTION qnWritesEverywhere() RETURNS BOOLEAN AS $$
  SELECT qnIsOwner() OR qnManages(session_user) OR EXISTS (
    SELECT 1 FROM qnUser u JOIN qnProfileAssignment a ON a.UserId = u.UserId
      JOIN qnPermission p ON p.Granted = 1
       AND ((p.PermissionTypeName IS NOT NULL AND p.ObjectId = a.ProfileId)
        OR (p.PermissionTypeName IS NULL AND p.ObjectId IS NULL AND p.ProfileId = a.ProfileId))
      LEFT JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
     WHERE u.ServerName = session_user AND COALESCE(t.ActionId, p.ActionId) <> 1
       AND a.ObjectId = 0)
$$ LANGUAGE sql STABLE
go
-- The libraries and models a profile assigned to the caller on them grants
-- more than reading (not the repository, 0): the roots of
-- qnWritableScopes, whose own object rows the caller may write wherever
-- they are.
CREATE OR REPLACE FUNCTION qnWritableRoots() RETURNS INTEGER[] AS $$
  SELECT COALESCE(array_agg(DISTINCT a.ObjectId), CAST('{}' AS INTEGER[]))
    FROM qnUser u JOIN qnProfileAssignment a ON a.UserId = u.UserId
      JOIN qnPermission p ON p.Granted = 1
       AND ((p.PermissionTypeName IS NOT NULL AND p.ObjectId = a.ProfileId)
        OR (p.PermissionTypeName IS NULL AND p.ObjectId IS NULL AND p.ProfileId = a.ProfileId))
      LEFT JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
     WHERE u.ServerName = session_user AND COALESCE(t.ActionId, p.ActionId) <> 1
       AND a.ObjectId <> 0
$$ LANGUAGE sql STABLE
go
-- The containers whose contents the caller may change, beside what
-- qnWritesEverywhere allows: each object (a library, a model) a profile
-- assigned to the caller on it grants more than reading, and every
-- library, model and kept version below it. The model tables' row
-- policies read it once per statement. The few objects that hold others
-- are found once, by their classes through the class index, and the walk
-- down runs over them alone: a scan of every object at each level of the
-- walk cost each writer's statement more the more models the repository
-- held.
CREATE OR REPLACE FUNCTION qnWritableScopes() RETURNS INTEGER[] AS $$
  WITH RECURSIVE granted (Id) AS (
    SELECT a.ObjectId FROM qnUser u JOIN qnProfileAssignment a ON a.UserId = u.UserId
      JOIN qnPermission p ON p.Granted = 1
       AND ((p.PermissionTypeName IS NOT NULL AND p.ObjectId = a.ProfileId)
        OR (p.PermissionTypeName IS NULL AND p.ObjectId IS NULL AND p.ProfileId = a.ProfileId))
      LEFT JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
     WHERE u.ServerName = session_user AND COALESCE(t.ActionId, p.ActionId) <> 1
       AND a.ObjectId <> 0),
  holders (Id, ContainerId) AS MATERIALIZED (
    SELECT o.ObjectId, o.ContainerId FROM qnClass c JOIN qnObject o ON o.ClassId = c.ClassId
     WHERE c.IsContainer = 1 OR c.IsPersistenceUnit = 1),
  down (Id) AS (
    SELECT Id FROM granted
    UNION SELECT h.Id FROM holders h JOIN down d ON h.ContainerId = d.Id AND h.Id <> d.Id)
  SELECT COALESCE(array_agg(Id), CAST('{}' AS INTEGER[])) FROM down
$$ LANGUAGE sql STABLE
go
-- The values of objects (qnObjectProperty, the largest table) are judged
-- once per statement by what it changed, not row by row as it reads: a
-- writer's insert, change or delete of the values of an object in a
-- library or model it may not change (qnWritableScopes) is refused whole.
-- TG_ARGV[0]: the column naming the object. Values of no stored object
-- (left by a delete) are not judged.
CREATE OR REPLACE FUNCTION qnModelRowsChecked() RETURNS trigger AS $$
DECLARE
  scopes INTEGER[];
  bad BOOLEAN := FALSE;
  probe TEXT := 'SELECT EXISTS (SELECT 1 FROM %s r JOIN qnObject o ON o.ObjectId = r.%I '
                'WHERE NOT (o.ContainerId = ANY ($1) OR o.ObjectId = ANY ($1)))';
BEGIN
  IF qnWritesEverywhere() THEN
    RETURN NULL;
  END IF;
  scopes := qnWritableScopes();
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    EXECUTE format(probe, 'qngone', TG_ARGV[0]) INTO bad USING scopes;
  END IF;
  IF NOT bad AND TG_OP IN ('UPDATE', 'INSERT') THEN
    EXECUTE format(probe, 'qnmade', TG_ARGV[0]) INTO bad USING scopes;
  END IF;
  IF bad THEN
    RAISE EXCEPTION 'Refused: your profile does not allow changing the models of this library'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN NULL;
END
$$ LANGUAGE plpgsql
go
-- What a lock of the kind on the id may cover, as the letters of the
-- meanings it is granted for: "S" the security record of that number, "O"
-- the library, model or other object of that number (an id nothing names
-- is taken as an object's, as a lock on an object not yet stored). Users'
-- and objects' numbers overlap, so each meaning is judged on its own and a
-- lock stands only in the way of locks of the meanings it covers. A lock
-- that stops another's work (U, X) covers a security record only for an
-- administrator (or the owner), an object only for a caller whose profiles
-- let it change the object there (qnMayWrite). Reading locks (E, S) cover
-- every meaning, but the caller's own user record is only its record: a
-- writer's exclusive lock on an object of the same number keeps nobody
-- from working. Empty when the lock covers nothing (refused).
CREATE OR REPLACE FUNCTION qnLockCover(target INTEGER, kind TEXT) RETURNS TEXT AS $$
DECLARE
  sec BOOLEAN := qnIsSecurityRecord(target);
  obj BOOLEAN := EXISTS (SELECT 1 FROM qnObject o WHERE o.ObjectId = target
                           AND o.ClassId NOT IN (1, 3, 4));
  cover TEXT := '';
BEGIN
  IF NOT sec AND target <> 0 THEN
    obj := TRUE;
  END IF;
  IF kind IN ('U', 'X') THEN
    IF sec AND (qnIsOwner() OR qnManages(session_user)) THEN
      cover := 'S';
    END IF;
    IF obj AND qnMayWrite(target) THEN
      cover := cover || 'O';
    END IF;
  ELSE
    IF sec THEN
      cover := 'S';
    END IF;
    IF obj AND NOT (sec AND EXISTS (SELECT 1 FROM qnUser u WHERE u.UserId = target
                                     AND u.ServerName = session_user)) THEN
      cover := cover || 'O';
    END IF;
  END IF;
  RETURN cover;
END
$$ LANGUAGE plpgsql STABLE
go
-- The meanings a lock covers (qnLockCover); NULL on a lock taken before
-- they were kept: it covers every meaning of its number. What a session
-- wrote in the log is found by the session. (Each only when missing: an
-- Update that has them takes no lock of the tables members read.)
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_attribute a
                  WHERE a.attrelid = CAST('qnlock' AS regclass) AND a.attname = 'meaning'
                    AND NOT a.attisdropped) THEN
    ALTER TABLE qnLock ADD COLUMN Meaning VARCHAR(2);
  END IF;
  IF to_regclass('qntracebysession') IS NULL THEN
    CREATE INDEX qnTraceBySession ON qnTrace (SessionId);
  END IF;
END
$$
go
-- How many sessions and log entries each login wrote since Since (a day
-- at most): qnBookkeepingAllowed bounds them, as qnObjectIdsAllowed
-- bounds the object numbers.
CREATE TABLE IF NOT EXISTS qnBookkeepingTaken (
  Login TEXT NOT NULL,
  Kind TEXT NOT NULL,
  Since TIMESTAMP NOT NULL,
  Taken BIGINT NOT NULL,
  PRIMARY KEY (Login, Kind)
)
go
-- Counts count writes of what ("session", "log") for the caller's
-- login and refuses them past the day's bound, with the reason the program
-- shows. The owner is not counted. Each login writes only its own row.
CREATE OR REPLACE FUNCTION qnBookkeepingAllowed(what TEXT, count INTEGER) RETURNS VOID AS $$
DECLARE
  bound BIGINT := CASE what WHEN 'session' THEN 2000 WHEN 'log' THEN 5000000 END;
  total BIGINT;
BEGIN
  IF bound IS NULL THEN
    RAISE EXCEPTION 'no bookkeeping %', what;
  END IF;
  IF qnIsOwner() THEN
    RETURN;
  END IF;
  INSERT INTO qnBookkeepingTaken (Login, Kind, Since, Taken)
  VALUES (session_user, what, LOCALTIMESTAMP, count)
  ON CONFLICT (Login, Kind) DO UPDATE SET
    Since = CASE WHEN qnBookkeepingTaken.Since < LOCALTIMESTAMP - INTERVAL '1 day'
                 THEN EXCLUDED.Since ELSE qnBookkeepingTaken.Since END,
    Taken = CASE WHEN qnBookkeepingTaken.Since < LOCALTIMESTAMP - INTERVAL '1 day'
                 THEN EXCLUDED.Taken ELSE qnBookkeepingTaken.Taken + EXCLUDED.Taken END
  RETURNING Taken INTO total;
  IF total > bound AND what = 'session' THEN
    RAISE EXCEPTION 'Refused: this login opened more sessions today than a day''s work opens'
      USING ERRCODE = 'insufficient_privilege';
  ELSIF total > bound THEN
    RAISE EXCEPTION 'Refused: this login wrote more log entries today than a day''s work writes'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$ LANGUAGE plpgsql
go
-- Drops the caller's own locks on an object and on everything in its
-- context (a delete drops its own locks first). Another session's lock
-- goes only with the object itself (qnLocksOfGone): no member's call ends
-- another user's lock.
CREATE OR REPLACE FUNCTION qnDropLocks(target INTEGER) RETURNS INTEGER AS $$
BEGIN
  DELETE FROM qnLock WHERE ObjectId IN (WITH RECURSIVE c (Id) AS (
      SELECT ObjectId FROM qnObject WHERE ObjectId = target
      UNION SELECT o.ObjectId FROM qnObject o JOIN c ON (o.ContextId = c.Id AND o.EndVersion IS NULL)
       OR (o.ContainerId = c.Id AND o.EndVersion IS NOT NULL))
     SELECT Id FROM c)
   AND SessionId IN (SELECT s.SessionId FROM qnSession s WHERE s.Login = session_user);
  RETURN target;
END
$$ LANGUAGE plpgsql
go
-- The locks of objects whose rows a statement deleted go with them, whoever
-- held them (an object that is gone can be neither read nor saved). A lock
-- of an object that is still there (another row of its number) stays.
CREATE OR REPLACE FUNCTION qnLocksOfGone() RETURNS trigger AS $$
BEGIN
  DELETE FROM qnLock l WHERE l.ObjectId IN (SELECT g.ObjectId FROM gone g)
     AND NOT EXISTS (SELECT 1 FROM qnObject o WHERE o.ObjectId = l.ObjectId);
  RETURN NULL;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnLocksOfGone ON qnObject
go
CREATE TRIGGER qnLocksOfGone AFTER DELETE ON qnObject REFERENCING OLD TABLE AS gone
 FOR EACH STATEMENT EXECUTE FUNCTION qnLocksOfGone()
go
-- Ids a login took through qnObjectIds since Since (a day at most).
CREATE TABLE IF NOT EXISTS qnObjectIdsTaken (
  Login TEXT NOT NULL PRIMARY KEY,
  Since TIMESTAMP NOT NULL,
  Taken BIGINT NOT NULL
)
go
-- The object numbers handed out. A sequence never waits and is never
-- rolled back, so no member's open transaction holds up another's numbers;
-- qnNextId's "object" row is SQLite's.
CREATE SEQUENCE IF NOT EXISTS qnObjectIdNumber AS BIGINT MINVALUE 1 START WITH 1
go
-- The next id no call handed out: the saves that number straight from the
-- highest id in use take the greater of it and that id + 1.
CREATE OR REPLACE FUNCTION qnObjectIdsNext() RETURNS INTEGER AS $$
DECLARE
  last BIGINT;
  called BOOLEAN;
BEGIN
  SELECT s.last_value, s.is_called INTO last, called FROM qnObjectIdNumber s;
  RETURN CAST(LEAST(CASE WHEN called THEN last + 1 ELSE last END, 2147483647) AS INTEGER);
END
$$ LANGUAGE plpgsql STABLE
go
-- Moves the sequence up to the highest id in use (the saves that number
-- from the highest id write past it): nextval, which never waits, until
-- its value is there; a far jump (an older repository, the owner's mend)
-- by setval. It never moves the sequence back, and takes no number past
-- the highest in use.
CREATE OR REPLACE FUNCTION qnObjectIdsPastUse() RETURNS BIGINT AS $$
DECLARE
  top BIGINT := COALESCE((SELECT MAX(o.ObjectId) FROM qnObject o), 0);
  next BIGINT := qnObjectIdsNext();
BEGIN
  IF next <= top AND top - next < 1000000 THEN
    PERFORM MAX(v) FROM (SELECT nextval('qnobjectidnumber') AS v
                           FROM generate_series(1, top - next + 1)) g;
  ELSIF next <= top THEN
    PERFORM setval('qnobjectidnumber', top, true);
  END IF;
  RETURN qnObjectIdsNext();
END
$$ LANGUAGE plpgsql
go
-- Whether a block of count ids from first may be handed out (qnObjectIds).
-- The last million numbers are kept for the saves that number their copies
-- from the highest id in use, so that they stop with the program's message
-- rather than run past the range. A member takes at most 5,000,000 ids a
-- day: numbers taken and never used
-- cannot use up the range before the owner sees it (qnObjectIdsMend). Each
-- login writes only its own row, a stale one reset, never another's.
CREATE OR REPLACE FUNCTION qnObjectIdsAllowed(first BIGINT, count INTEGER) RETURNS VOID AS $$
DECLARE
  total BIGINT;
BEGIN
  IF first + count > 2147483647 - 1000000 THEN
    RAISE EXCEPTION 'The repository has no object numbers left'
      USING ERRCODE = 'program_limit_exceeded';
  END IF;
  IF qnIsOwner() THEN
    RETURN;
  END IF;
  INSERT INTO qnObjectIdsTaken (Login, Since, Taken) VALUES (session_user, LOCALTIMESTAMP, count)
  ON CONFLICT (Login) DO UPDATE SET
    Since = CASE WHEN qnObjectIdsTaken.Since < LOCALTIMESTAMP - INTERVAL '1 day'
                 THEN EXCLUDED.Since ELSE qnObjectIdsTaken.Since END,
    Taken = CASE WHEN qnObjectIdsTaken.Since < LOCALTIMESTAMP - INTERVAL '1 day'
                 THEN EXCLUDED.Taken ELSE qnObjectIdsTaken.Taken + EXCLUDED.Taken END
  RETURNING Taken INTO total;
  IF total > 5000000 THEN
    RAISE EXCEPTION 'Refused: this login took more object numbers today than a day''s saves use'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END
$$ LANGUAGE plpgsql
go
-- The owner's mend of a numbering pushed far past the ids in use (numbers
-- handed out and never stored): with no other session open, the next id
-- goes back to the highest id in use + 1 (a deleted id past it may so be
-- handed out again). The next id it set.
CREATE OR REPLACE FUNCTION qnObjectIdsMend() RETURNS INTEGER AS $$
DECLARE
  top BIGINT := (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject);
BEGIN
  IF NOT qnIsOwner() THEN
    RAISE EXCEPTION 'Refused: only the repository''s owner mends the numbering'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF EXISTS (SELECT 1 FROM qnSession s WHERE s.SessionEnd IS NULL AND s.Login <> session_user
             AND qnTokenAlive(s.Token)) THEN
    RAISE EXCEPTION 'Refused: other users are connected; mend the numbering when they are not'
      USING ERRCODE = 'object_in_use';
  END IF;
  IF top < 1 THEN
    PERFORM setval('qnobjectidnumber', 1, false);
  ELSE
    PERFORM setval('qnobjectidnumber', top, true);
  END IF;
  UPDATE qnNextId SET NextId = CAST(top + 1 AS INTEGER) WHERE Kind = 'object';
  DELETE FROM qnObjectIdsTaken;
  RETURN CAST(top + 1 AS INTEGER);
END
$$ LANGUAGE plpgsql
go
-- The object numbers. Members write no row of qnNextId; these functions of
-- the owner hand out the numbers. A block of count ids past every id in use
-- (qn_Object_GetId): the first of them. The program asks at most 1024 in
-- one call; a larger block, which would use up the numbers of everyone, is
-- refused. The block is numbers taken one after another; when another
-- call's number falls between them the block is taken again (the numbers
-- skipped are never handed out), so no call waits for another. (The
-- program's calls take their family's turn, so theirs do not interleave.)
CREATE OR REPLACE FUNCTION qnObjectIds(count INTEGER) RETURNS INTEGER AS $$
DECLARE
  first BIGINT;
  last BIGINT;
  tries INTEGER := 0;
BEGIN
  IF count IS NULL OR count < 0 THEN
    RAISE EXCEPTION 'Refused: a number of ids out of range' USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF count > 1024 THEN
    RAISE EXCEPTION 'Refused: at most 1024 object numbers in one call'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF count = 0 THEN
    RETURN GREATEST(qnObjectIdsNext(), COALESCE((SELECT MAX(o.ObjectId) FROM qnObject o), 0) + 1);
  END IF;
  LOOP
    -- Counted (and the range's end checked) before a number is taken: a
    -- refused call takes none.
    PERFORM qnObjectIdsAllowed(GREATEST(CAST(qnObjectIdsNext() AS BIGINT),
      COALESCE((SELECT MAX(o.ObjectId) FROM qnObject o), 0) + 1), count);
    PERFORM qnObjectIdsPastUse();
    first := nextval('qnobjectidnumber');
    IF count = 1 THEN
      last := first;
    ELSE
      SELECT MAX(v) INTO last FROM (SELECT nextval('qnobjectidnumber') AS v
                                      FROM generate_series(2, count)) g;
    END IF;
    EXIT WHEN last - first = count - 1;
    tries := tries + 1;
    IF tries >= 64 THEN
      RAISE EXCEPTION 'The repository is busy: no block of object numbers could be taken'
        USING ERRCODE = 'lock_not_available';
    END IF;
    PERFORM pg_catalog.pg_sleep(random() * 0.01 * tries);
  END LOOP;
  IF first + count > 2147483647 - 1000000 THEN
    RAISE EXCEPTION 'The repository has no object numbers left' USING ERRCODE = 'program_limit_exceeded';
  END IF;
  RETURN CAST(first AS INTEGER);
END
$$ LANGUAGE plpgsql
go
-- After a delete: the numbering moves past the highest id in use, so that
-- no deleted id is handed out again. It never moves the number back. The
-- next id no call handed out.
CREATE OR REPLACE FUNCTION qnObjectIdsPast() RETURNS INTEGER AS $$
BEGIN
  RETURN qnObjectIdsPastUse();
END
$$ LANGUAGE plpgsql
go
-- The numbers of legacy script runs (tvr4_start_script), from a sequence
-- as well; qnNextId's "script" row is SQLite's.
CREATE SEQUENCE IF NOT EXISTS qnScriptRunNumber AS INTEGER MINVALUE 1 START WITH 1
go
CREATE OR REPLACE FUNCTION qnScriptNumber() RETURNS INTEGER AS $$
  SELECT CAST(nextval('qnscriptrunnumber') AS INTEGER)
$$ LANGUAGE sql VOLATILE
go
-- A repository numbered from qnNextId's rows: the sequences start past
-- them and past every id in use (run by the owner at the creation and the
-- Update; never moves a sequence back).
DO $$
DECLARE
  want BIGINT := GREATEST(COALESCE((SELECT MAX(ObjectId) FROM qnObject), 0),
                          COALESCE((SELECT MAX(NextId) - 1 FROM qnNextId WHERE Kind = 'object'), 0));
  script BIGINT := COALESCE((SELECT MAX(NextId) - 1 FROM qnNextId WHERE Kind = 'script'), 0);
BEGIN
  IF want >= 1 AND want >= qnObjectIdsNext() THEN
    PERFORM setval('qnobjectidnumber', want, true);
  END IF;
  IF script >= 1 AND script > (SELECT CASE WHEN s.is_called THEN s.last_value ELSE s.last_value - 1 END
                                 FROM qnScriptRunNumber s) THEN
    PERFORM setval('qnscriptrunnumber', script, true);
  END IF;
END
$$
go
-- A member's object row carries a number the server handed out or the
-- next after the highest in use, so that no member pushes the numbering
-- to its end (every later new object would fail). (It runs with the
-- owner's rights, to read the sequence: the login is the session's.)
CREATE OR REPLACE FUNCTION qnObjectIdGiven() RETURNS trigger AS $$
BEGIN
  IF NOT qnIsOwner()
     AND CAST(NEW.ObjectId AS BIGINT) > GREATEST(CAST(qnObjectIdsNext() AS BIGINT),
       COALESCE((SELECT CAST(MAX(o.ObjectId) AS BIGINT) FROM qnObject o), 0) + 1) THEN
    RAISE EXCEPTION 'permission denied: the server numbers the objects'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN NEW;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnObjectIdGiven ON qnObject
go
CREATE TRIGGER qnObjectIdGiven BEFORE INSERT OR UPDATE OF ObjectId ON qnObject
 FOR EACH ROW EXECUTE FUNCTION qnObjectIdGiven()
go
-- The turn of a lock take on each lockable object (qnLockTake): a row no
-- member may read or lock but through that function.
CREATE TABLE IF NOT EXISTS qnObjectTurn (
  ObjectId INTEGER NOT NULL PRIMARY KEY
)
go
INSERT INTO qnObjectTurn (ObjectId)
 SELECT o.ObjectId FROM qnObject o JOIN qnClass c ON c.ClassId = o.ClassId AND c.IsLockable = 1
 ON CONFLICT DO NOTHING
go
-- A lockable object stored gets its turn row in the same transaction, so
-- the row is there, committed, before anyone can take a lock on it.
CREATE OR REPLACE FUNCTION qnObjectTurnMade() RETURNS trigger AS $$
BEGIN
  INSERT INTO qnObjectTurn (ObjectId)
   SELECT DISTINCT m.ObjectId FROM made m JOIN qnClass c ON c.ClassId = m.ClassId
    WHERE c.IsLockable = 1
   ON CONFLICT DO NOTHING;
  RETURN NULL;
END
$$ LANGUAGE plpgsql
go
DROP TRIGGER IF EXISTS qnObjectTurnMade ON qnObject
go
CREATE TRIGGER qnObjectTurnMade AFTER INSERT ON qnObject REFERENCING NEW TABLE AS made
 FOR EACH STATEMENT EXECUTE FUNCTION qnObjectTurnMade()
go
-- A repository made before: its refusal table accepted a row without a
-- reason.
ALTER TABLE qnRefusal DROP CONSTRAINT IF EXISTS qnrefusal_reason_check
go
ALTER TABLE qnRefusal DROP CONSTRAINT IF EXISTS qnRefused
go
ALTER TABLE qnRefusal ADD CONSTRAINT qnRefused CHECK (Reason IS NOT NULL AND Reason IS NULL)
go
#ENDIF
