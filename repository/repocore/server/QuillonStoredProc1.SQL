-- Sessions and object locks (their tables are QuillonSchema's): the
-- procedures of the procedure host that open, check and close sessions and
-- grant and release locks; and what an object id is ("qn_Object_Info"). A
-- session is seen and ended only by its own login, or by a login with an
-- open session that may manage: its user owned the database or held Manage on the repository
-- (action 12 on class 1) when the session opened. Every statement
-- may run again: each definition is replaced whole.
DELETE FROM qnProcedure WHERE Name = 'qn_Repository_Open'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Open', 'qnSession',
'application text
session int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: the login is not a user of this repository''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser WHERE ServerName = session_user);
SELECT qnSessionOpen(CAST(:application AS TEXT)) INTO :session')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Open', 'qnSession',
'application text
session int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: the login is not a user of this repository''
 WHERE NOT EXISTS (SELECT 1 FROM qnUser WHERE ServerName = :$login);
SELECT COALESCE(MAX(SessionId), 0) + 1 INTO :session FROM qnSession;
INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart, Token, CanManage)
 VALUES (CAST(:session AS INTEGER), (SELECT UserId FROM qnUser WHERE ServerName = :$login),
  CAST(:$login AS VARCHAR(128)), CAST(:application AS VARCHAR(250)), CURRENT_TIMESTAMP,
  CAST(:$token AS VARCHAR(250)),
  CASE WHEN EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login
  AND (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment ma
   JOIN qnPermission mp ON mp.Granted = 1
    AND ((mp.PermissionTypeName IS NOT NULL AND mp.ObjectId = ma.ProfileId)
     OR (mp.PermissionTypeName IS NULL AND mp.ObjectId IS NULL AND mp.ProfileId = ma.ProfileId))
   LEFT JOIN qnPermissionType mt ON mt.PermissionTypeName = mp.PermissionTypeName
   WHERE ma.UserId = u.UserId AND COALESCE(mt.ActionId, mp.ActionId) = 12
    AND COALESCE(mt.ClassId, mp.TargetClassId) = 1))) THEN 1 ELSE 0 END);
UPDATE qnNextId SET NextId = NextId WHERE Kind = ''trace'';
INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, ObjectId)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, 1, CAST(:session AS INTEGER),
  (SELECT UserId FROM qnUser WHERE ServerName = :$login), NULL FROM qnTrace')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Repository_Close'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Close', 'qnLock',
'session int4',
'SELECT qnSessionEnd(CAST(:session AS INTEGER), 0)')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Close', 'qnLock',
'session int4',
'DELETE FROM qnLock WHERE SessionId = CAST(:session AS INTEGER)
 AND SessionId IN (SELECT SessionId FROM qnSession WHERE Login = :$login);
UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
 WHERE SessionId = CAST(:session AS INTEGER) AND Login = :$login AND SessionEnd IS NULL')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Session_Close'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_Close', 'qnLock',
'session int4',
'SELECT qnSessionEnd(CAST(:session AS INTEGER), 1)')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_Close', 'qnLock',
'session int4',
'DELETE FROM qnLock WHERE SessionId = CAST(:session AS INTEGER)
 AND (SessionId IN (SELECT SessionId FROM qnSession WHERE Login = :$login)
  OR EXISTS (SELECT 1 FROM qnSession ms WHERE ms.Login = :$login AND ms.CanManage = 1
   AND ms.SessionEnd IS NULL));
UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
 WHERE SessionId = CAST(:session AS INTEGER) AND SessionEnd IS NULL
 AND (Login = :$login
  OR EXISTS (SELECT 1 FROM qnSession ms WHERE ms.Login = :$login AND ms.CanManage = 1
   AND ms.SessionEnd IS NULL))')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Session_GetStatus'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_GetStatus', NULL,
'session int4
status int2 out
started datetime out
alive datetime out
first int2 out
useropen int2 out
third int2 out',
'SELECT 1, SessionStart, CASE WHEN SessionEnd IS NULL THEN CURRENT_TIMESTAMP ELSE NULL END, 0,
  CASE WHEN SessionEnd IS NULL THEN 1 ELSE 0 END, 0
 INTO :status, :started, :alive, :first, :useropen, :third
 FROM qnSession WHERE SessionId = CAST(:session AS INTEGER)
 AND (Login = :$login
  OR EXISTS (SELECT 1 FROM qnSession ms WHERE ms.Login = :$login AND ms.CanManage = 1
   AND ms.SessionEnd IS NULL))')
go
#IF DBMS == POSTGRESQL
-- The liveness token of this connection: its backend's process id, the
-- login the backend authenticated (both as pg_stat_activity lists them to
-- every login) and a random key this backend holds as a session advisory
-- lock of the class 5171 (which pg_locks lists with its holder's process
-- id to every login). The key tells this backend from a later one that
-- reuses its process id; a key another login takes is held by another
-- process and keeps nothing alive. The client makes the same token
-- (procedure_host.cpp); whichever asks first takes the key.
CREATE OR REPLACE FUNCTION qnBackendToken() RETURNS TEXT AS $$
DECLARE
  k BIGINT;
  tries INTEGER := 0;
BEGIN
  LOOP
    SELECT MIN(CAST(l.objid AS BIGINT)) INTO k FROM pg_catalog.pg_locks l
     WHERE l.pid = pg_catalog.pg_backend_pid() AND l.locktype = 'advisory' AND l.granted
       AND l.classid = 5171 AND l.objsubid = 2 AND l.mode = 'ExclusiveLock';
    EXIT WHEN k IS NOT NULL OR tries >= 16;
    PERFORM pg_catalog.pg_try_advisory_lock(5171,
      CAST(1 + floor(random() * 2147483646) AS INTEGER));
    tries := tries + 1;
  END LOOP;
  RETURN (SELECT 'pgb:' || CAST(a.pid AS TEXT) || ':' || CAST(a.usesysid AS TEXT) || ':'
            || CAST(COALESCE(k, 0) AS TEXT)
            FROM pg_catalog.pg_stat_activity a WHERE a.pid = pg_catalog.pg_backend_pid());
END
$$ LANGUAGE plpgsql VOLATILE
go
-- Whether the backend of a liveness token still runs in this database,
-- under the login that opened it, and still holds its key. A token of an
-- older form reads dead.
CREATE OR REPLACE FUNCTION qnTokenAlive(token TEXT) RETURNS BOOLEAN AS $$
  SELECT COALESCE(token ~ '^pgb:[0-9]+:[0-9]+:[1-9][0-9]*$', FALSE) AND EXISTS (
    SELECT 1 FROM pg_catalog.pg_stat_activity a JOIN pg_catalog.pg_locks l ON l.pid = a.pid
     WHERE a.datname = pg_catalog.current_database()
       AND l.locktype = 'advisory' AND l.granted AND l.classid = 5171 AND l.objsubid = 2
       AND l.mode = 'ExclusiveLock'
       AND 'pgb:' || CAST(a.pid AS TEXT) || ':' || CAST(a.usesysid AS TEXT) || ':'
           || CAST(l.objid AS TEXT) = token)
$$ LANGUAGE sql STABLE
go
-- Ends the sessions that hold a lock on the object and whose backend is
-- gone, and drops their locks. It ends nothing that lives, whoever calls
-- it.
CREATE OR REPLACE FUNCTION qnSweepLocks(target INTEGER) RETURNS INTEGER AS $$
DECLARE
  dead TEXT;
  ended INTEGER := 0;
BEGIN
  -- Rows another transaction holds (it sweeps them, or its session is
  -- being written) are skipped, not waited for.
  FOR dead IN SELECT DISTINCT l.Token FROM qnLock l
               WHERE l.ObjectId = target AND l.Token IS NOT NULL LOOP
    IF NOT qnTokenAlive(dead) THEN
      UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
       WHERE SessionId IN (SELECT s.SessionId FROM qnSession s
                            WHERE s.Token = dead AND s.SessionEnd IS NULL FOR UPDATE SKIP LOCKED);
      DELETE FROM qnLock WHERE LockGroup IN (SELECT l.LockGroup FROM qnLock l
                                              WHERE l.Token = dead FOR UPDATE SKIP LOCKED);
      ended := ended + 1;
    END IF;
  END LOOP;
  RETURN ended;
END
$$ LANGUAGE plpgsql
go
-- Ends every session of another login whose backend is gone and that
-- holds no lock. Run at every connect. The caller finds its own dead
-- sessions to resume; a dead session with locks stays for its user until
-- one of its locks is in the way of another (qnSweepLocks).
CREATE OR REPLACE FUNCTION qnSweepSessions() RETURNS INTEGER AS $$
DECLARE
  dead TEXT;
  ended INTEGER := 0;
BEGIN
  FOR dead IN SELECT DISTINCT s.Token FROM qnSession s
               WHERE s.SessionEnd IS NULL AND s.Token IS NOT NULL AND s.Login <> session_user
                 AND NOT EXISTS (SELECT 1 FROM qnLock l WHERE l.SessionId = s.SessionId) LOOP
    IF NOT qnTokenAlive(dead) THEN
      UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
       WHERE SessionId IN (SELECT s.SessionId FROM qnSession s
                            WHERE s.Token = dead AND s.SessionEnd IS NULL
                              AND s.Login <> session_user FOR UPDATE SKIP LOCKED)
         AND NOT EXISTS (SELECT 1 FROM qnLock l WHERE l.SessionId = qnSession.SessionId);
      ended := ended + 1;
    END IF;
  END LOOP;
  RETURN ended;
END
$$ LANGUAGE plpgsql
go
-- Members write no session, lock, version-read or log row themselves;
-- these functions do, with the owner's rights, and take who the caller is
-- from the server (its login, its backend), never from a value it passes.
DROP TRIGGER IF EXISTS qnSessionStamp ON qnSession
go
DROP FUNCTION IF EXISTS qnSessionStamp()
go
DROP TRIGGER IF EXISTS qnLockStamp ON qnLock
go
DROP FUNCTION IF EXISTS qnLockStamp()
go
-- A new session of the caller's login and backend: its user, whether it
-- may manage and its liveness token are the server's, and the log gets
-- its "Open Session" entry. A login that is no user is refused.
CREATE OR REPLACE FUNCTION qnSessionOpen(app TEXT) RETURNS INTEGER AS $$
DECLARE
  who INTEGER := (SELECT MIN(u.UserId) FROM qnUser u WHERE u.ServerName = session_user);
  id INTEGER;
  me TEXT;
BEGIN
  IF who IS NULL THEN
    RAISE EXCEPTION 'Refused: the login is not a user of this repository'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF app IS NULL THEN
    RAISE EXCEPTION 'Refused: a session needs the name of its application'
      USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF length(app) > 250 THEN
    RAISE EXCEPTION 'Refused: a session name longer than 250 characters'
      USING ERRCODE = 'string_data_right_truncation';
  END IF;
  -- The program opens a session or two on a connection; a backend that
  -- keeps opening them fills the tables and the log.
  me := qnBackendToken();
  IF NOT qnIsOwner() AND (SELECT COUNT(*) FROM qnSession s WHERE s.Token = me
                           AND s.SessionEnd IS NULL) >= 8 THEN
    RAISE EXCEPTION 'Refused: this connection has too many sessions open'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- A day's sessions of a login are bounded, as its object numbers are.
  PERFORM qnBookkeepingAllowed('session', 1);
  PERFORM qnSweepSessions();
  id := qnNewNumber('session');
  INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart, Token, CanManage)
  VALUES (id, who, session_user, CAST(app AS VARCHAR(250)), CURRENT_TIMESTAMP, me,
    CASE WHEN qnManages(session_user) THEN 1 ELSE 0 END);
  PERFORM qnTraceWrite(id, 1, NULL, NULL, NULL, NULL);
  RETURN id;
END
$$ LANGUAGE plpgsql
go
-- Whether a session is an open one of the caller's login. One whose
-- backend is gone (resumed by a later connection of its user) takes this
-- backend's token, so that it lives as long as the connection using it.
CREATE OR REPLACE FUNCTION qnOwnSession(session INTEGER) RETURNS BOOLEAN AS $$
BEGIN
  -- The repository's owner, who writes every row anyway, uses any open one.
  IF qnIsOwner() THEN
    RETURN EXISTS (SELECT 1 FROM qnSession s WHERE s.SessionId = session AND s.SessionEnd IS NULL);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM qnSession s WHERE s.SessionId = session
                 AND s.Login = session_user AND s.SessionEnd IS NULL) THEN
    RETURN FALSE;
  END IF;
  UPDATE qnSession SET Token = qnBackendToken()
   WHERE SessionId = session AND NOT qnTokenAlive(Token);
  UPDATE qnLock SET Token = qnBackendToken()
   WHERE SessionId = session AND NOT qnTokenAlive(Token);
  RETURN TRUE;
END
$$ LANGUAGE plpgsql
go
-- A lock of an open session of the caller on an object, numbered by the
-- server and carrying the session's token and the meanings of its number
-- it covers (qnLockCover): a lock that stops another's work (U, X) on a
-- user's or a profile's record needs an administrator, on a library or
-- model a profile that allows more than reading it there (qnMayWrite): a
-- Viewer takes none. A lock stands in the way only of locks of a meaning
-- it covers. Dead sessions whose locks are in the way go first. status 1
-- with the lock group when granted, 0 when another session's lock stands
-- in the way.
CREATE OR REPLACE FUNCTION qnLockTake(session INTEGER, target INTEGER, kind TEXT, isolation TEXT,
    OUT status SMALLINT, OUT lockid INTEGER) AS $$
DECLARE
  cover TEXT;
BEGIN
  status := 0;
  lockid := 0;
  IF kind IS NULL OR kind NOT IN ('E', 'S', 'U', 'X') OR target IS NULL OR target < 0
     OR isolation IS NULL OR isolation NOT IN ('L', 'C') THEN
    RAISE EXCEPTION 'Refused: no such lock' USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- Session 0: the repository's owner, before it opens a session.
  IF NOT qnOwnSession(session) AND NOT (session = 0 AND qnIsOwner()) THEN
    -- A live session of another login is refused as such: connecting again
    -- would not help.
    IF EXISTS (SELECT 1 FROM qnSession s WHERE s.SessionId = session AND s.SessionEnd IS NULL) THEN
      RAISE EXCEPTION 'Refused: this session is another login''s, not yours'
        USING ERRCODE = 'insufficient_privilege';
    END IF;
    RAISE EXCEPTION 'Refused: this session was ended; connect again'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  cover := qnLockCover(target, kind);
  IF cover = '' AND qnIsSecurityRecord(target) THEN
    RAISE EXCEPTION 'Refused: only an administrator locks a user''s or a profile''s record'
      USING ERRCODE = 'insufficient_privilege';
  ELSIF cover = '' THEN
    RAISE EXCEPTION 'Refused: your profile does not allow changing this object'
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  -- The take of a lock on one object is serialised per object only, in the
  -- mode of the lock asked (a Viewer asks no more than S or E): takers of
  -- S and E share the object's turn row (KEY SHARE), a U taker excludes
  -- other U takers (NO KEY UPDATE), an X taker every other (UPDATE). So a
  -- transaction that keeps its take open holds up only the takes its own
  -- lock on that object would refuse. A lockable object gets its row when
  -- it is stored (qnObjectTurnMade); another id gets one from a taker that
  -- may change it, else the take goes on without it.
  IF NOT EXISTS (SELECT 1 FROM qnObjectTurn t WHERE t.ObjectId = target)
     AND (kind IN ('U', 'X') OR qnMayWrite(target)) THEN
    INSERT INTO qnObjectTurn (ObjectId) VALUES (target) ON CONFLICT DO NOTHING;
  END IF;
  CASE kind
    WHEN 'X' THEN PERFORM 1 FROM qnObjectTurn t WHERE t.ObjectId = target FOR UPDATE;
    WHEN 'U' THEN PERFORM 1 FROM qnObjectTurn t WHERE t.ObjectId = target FOR NO KEY UPDATE;
    ELSE PERFORM 1 FROM qnObjectTurn t WHERE t.ObjectId = target FOR KEY SHARE;
  END CASE;
  PERFORM qnSweepLocks(target);
  IF EXISTS (SELECT 1 FROM qnLock l WHERE l.ObjectId = target AND l.SessionId <> session
      AND (l.Meaning IS NULL OR (strpos(l.Meaning, 'S') > 0 AND strpos(cover, 'S') > 0)
        OR (strpos(l.Meaning, 'O') > 0 AND strpos(cover, 'O') > 0))
      AND (l.LockType = 'X' OR kind = 'X' OR (l.LockType = 'U' AND kind = 'U'))) THEN
    RETURN;
  END IF;
  lockid := qnNewNumber('lock');
  INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel, Token, Meaning)
  VALUES (lockid, target, session, kind, CAST(left(isolation, 1) AS VARCHAR(1)),
    (SELECT s.Token FROM qnSession s WHERE s.SessionId = session), CAST(cover AS VARCHAR(2)));
  status := 1;
END
$$ LANGUAGE plpgsql
go
-- The version of an object the open sessions of the caller's backend read
-- (qn_Object_GetVersion): the one it holds when it holds one no newer than
-- the stored one, else the stored one; a record never goes down.
CREATE OR REPLACE FUNCTION qnReadVersion(target INTEGER, held INTEGER) RETURNS INTEGER AS $$
DECLARE
  seen INTEGER := (SELECT CASE WHEN COALESCE(held, 0) = 0 OR held > o.Version THEN o.Version
                          ELSE held END FROM qnObject o WHERE o.ObjectId = target);
  me TEXT;
BEGIN
  IF seen IS NULL THEN
    RETURN 0;
  END IF;
  me := qnBackendToken();
  INSERT INTO qnSessionRead (SessionId, ObjectId, Version)
  SELECT s.SessionId, target, 0 FROM qnSession s
   WHERE s.Token = me AND s.SessionEnd IS NULL
     AND NOT EXISTS (SELECT 1 FROM qnSessionRead r WHERE r.SessionId = s.SessionId
                     AND r.ObjectId = target);
  UPDATE qnSessionRead SET Version = seen
   WHERE ObjectId = target AND Version < seen
     AND SessionId IN (SELECT s.SessionId FROM qnSession s
                        WHERE s.Token = me AND s.SessionEnd IS NULL);
  RETURN seen;
END
$$ LANGUAGE plpgsql
go
-- A save of the caller's session made the object's stored version: the
-- session has read it.
CREATE OR REPLACE FUNCTION qnReadVersionSaved(session INTEGER, target INTEGER) RETURNS INTEGER AS $$
BEGIN
  IF qnOwnSession(session) THEN
    UPDATE qnSessionRead SET Version = (SELECT o.Version FROM qnObject o WHERE o.ObjectId = target)
     WHERE SessionId = session AND ObjectId = target;
  END IF;
  RETURN target;
END
$$ LANGUAGE plpgsql
go
-- Ends a session and drops its locks: one of the caller's login, or with
-- manager set any session when the caller has an open session and may
-- manage as its rights are now (qnManages: an administrator demoted since
-- the session opened manages no more).
CREATE OR REPLACE FUNCTION qnSessionEnd(session INTEGER, manager INTEGER) RETURNS INTEGER AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM qnSession s WHERE s.SessionId = session AND s.Login = session_user)
     AND NOT (manager = 1 AND EXISTS (SELECT 1 FROM qnSession ms WHERE ms.Login = session_user
              AND ms.SessionEnd IS NULL) AND qnManages(session_user)) THEN
    RETURN 0;
  END IF;
  DELETE FROM qnLock WHERE SessionId = session;
  UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP WHERE SessionId = session AND SessionEnd IS NULL;
  -- A close numbers what waits in the log, as a log write does.
  PERFORM qnTraceNumber();
  RETURN 1;
END
$$ LANGUAGE plpgsql
go
-- Drops a lock group of a session of the caller's login (or any, for a
-- caller with an open session that may manage as its rights are now).
CREATE OR REPLACE FUNCTION qnUnlock(lockid INTEGER) RETURNS INTEGER AS $$
DECLARE
  dropped INTEGER;
  manages BOOLEAN := qnManages(session_user);
BEGIN
  DELETE FROM qnLock WHERE LockGroup = lockid
   AND EXISTS (SELECT 1 FROM qnSession s WHERE s.Login = session_user
    AND (s.SessionId = qnLock.SessionId OR (manages AND s.SessionEnd IS NULL)));
  GET DIAGNOSTICS dropped = ROW_COUNT;
  RETURN dropped;
END
$$ LANGUAGE plpgsql
go
-- Ends the sessions of a user (0: of every user) in an application; the
-- procedure refuses first a caller that may not end those of others.
CREATE OR REPLACE FUNCTION qnSessionsEndForApp(who INTEGER, app VARCHAR(250))
  RETURNS INTEGER AS $$
DECLARE
  ended INTEGER;
BEGIN
  IF EXISTS (SELECT 1 FROM qnSession o
      WHERE (o.UserId = who OR who = 0) AND o.Application = app
        AND o.Login <> session_user
        AND (o.SessionEnd IS NULL OR EXISTS (SELECT 1 FROM qnLock ol WHERE ol.SessionId = o.SessionId)))
     AND NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = session_user AND u.IsDBO = 1)
     AND NOT (qnManages(session_user) AND EXISTS (SELECT 1 FROM qnSession ms
              WHERE ms.Login = session_user AND ms.SessionEnd IS NULL)) THEN
    RETURN 0;
  END IF;
  DELETE FROM qnLock WHERE SessionId IN (SELECT s.SessionId FROM qnSession s
    WHERE (s.UserId = who OR who = 0) AND s.Application = app);
  UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
   WHERE (UserId = who OR who = 0) AND Application = app AND SessionEnd IS NULL;
  GET DIAGNOSTICS ended = ROW_COUNT;
  RETURN ended;
END
$$ LANGUAGE plpgsql
go
-- Writes of one family of procedures are serialised across processes by a
-- row of this table, locked until the caller's transaction ends. Nobody but
-- the owner holds any right on it, not even reading (qnGrantOwnerOnly): no
-- member locks a row of it but through qnLockFamily, which gives a turn
-- only to a caller whose profiles allow that family's writes.
CREATE TABLE IF NOT EXISTS qnFamilyLock (
  Family TEXT NOT NULL PRIMARY KEY
)
go
-- Whether the caller's profiles grant more than reading anywhere (a
-- writer): it owns the repository, manages, or a profile assigned to it
-- grants an action other than 1.
CREATE OR REPLACE FUNCTION qnWrites() RETURNS BOOLEAN AS $$
  SELECT qnIsOwner() OR qnManages(session_user) OR EXISTS (
    SELECT 1 FROM qnUser u JOIN qnProfileAssignment a ON a.UserId = u.UserId
      JOIN qnPermission p ON p.Granted = 1
       AND ((p.PermissionTypeName IS NOT NULL AND p.ObjectId = a.ProfileId)
        OR (p.PermissionTypeName IS NULL AND p.ObjectId IS NULL AND p.ProfileId = a.ProfileId))
      LEFT JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
     WHERE u.ServerName = session_user AND COALESCE(t.ActionId, p.ActionId) <> 1)
$$ LANGUAGE sql STABLE
go
-- Takes the turn of a procedure's family (its family, else its name), as
-- the procedure host reads the definition, held until the transaction
-- ends. 1 when it took one, 0 when the call needs none or the caller may
-- not do the family's writes (it then locks nothing: what the call writes
-- the grants and the owner's functions refuse). What each turn protects:
--   qnObject (objects, libraries, reports, profiles as objects, versions):
--     the saves that number objects straight from the highest id in use
--     (qn_Object_New, qn_PU_IncrementVersion, qn_PU_KeepObject, ...) and
--     the blocks of qn_Object_GetId handed out beside them; writers only.
--   qnLegacyScript (tvr4_*): the state of a library script; writers only.
--   the writes of the models' rows whose family is their own name
--     (qn_Property_*, qn_Link_ParentChild, qn_ReportDef_*, qn_Query_Delete,
--     ...): one call of a name at a time; writers only.
--   qnSecurity, qnUser and the rights' own (qn_ProfileAssignment_*,
--     qn_Permission_*, qn_Profile_Delete, qn_User_SynchronizeAll): the
--     users and their rights; administrators only.
--   qnClientInfo, qnMaster, qn_Repository_Grant: the repository's own
--     records and grants; the owner only.
-- None on the path every profile takes to connect, open, read, close,
-- take or drop its own locks and write its own session's rows (the
-- qnSession and qnLock families and the calls named below): their writes
-- are safe without one (numbers from sequences, rows of the caller's own
-- session, a lock take serialised per object by qnLockTake, the log by
-- qnTraceNumber). A read-only transaction writes nothing and needs none.
CREATE OR REPLACE FUNCTION qnLockFamily(proc TEXT) RETURNS INTEGER AS $$
DECLARE
  key TEXT := (SELECT LOWER(COALESCE(p.Family, p.Name)) FROM qnProcedure p WHERE p.Name = proc
                LIMIT 1);
  allowed BOOLEAN;
BEGIN
  IF key IS NULL OR current_setting('transaction_read_only') = 'on' THEN
    RETURN 0;
  END IF;
  IF key IN ('qnsession', 'qnlock', 'qn_object_getversion', 'qn_object_info', 'qn_object_info2',
      'qn_session_getstatus', 'qn_object_find', 'qn_object_getidfromversion',
      'qn_library_find_byname', 'qn_diagram_find_byname', 'qn_pu_getmastername',
      'qn_quillon_initstatus', 'qn_quillon_getvalidbuilds', 'qn_maxseqcnt',
      'qn_version_maxseqcnt', 'tvr_subject_area_is_duplicate', 'qn_countmodeltype',
      'qn_user_gettype', 'qn_user_hasprofile2', 'qn_permission_check', 'qn_repository_status',
      'qn_initcachedid', 'qn_clearcachedid', 'qn_script_start', 'qn_script_close',
      'qn_trace_number') THEN
    RETURN 0;
  END IF;
  IF qnIsOwner() THEN
    allowed := TRUE;
  ELSIF key IN ('qnclientinfo', 'qnmaster', 'qn_repository_grant') THEN
    allowed := FALSE;
  ELSIF key IN ('qnsecurity', 'qnuser', 'qn_profileassignment_update',
      'qn_profileassignment_clear', 'qn_permission_update', 'qn_permission_clear',
      'qn_profile_delete', 'qn_user_synchronizeall') THEN
    allowed := qnManages(session_user);
  ELSE
    allowed := qnWrites();
  END IF;
  IF NOT allowed THEN
    RETURN 0;
  END IF;
  PERFORM 1 FROM qnFamilyLock f WHERE f.Family = key FOR UPDATE;
  IF NOT FOUND THEN
    INSERT INTO qnFamilyLock (Family) VALUES (key) ON CONFLICT DO NOTHING;
    PERFORM 1 FROM qnFamilyLock f WHERE f.Family = key FOR UPDATE;
  END IF;
  RETURN 1;
END
$$ LANGUAGE plpgsql
go
#ENDIF
-- Numbers the log's entries that wait (qnTraceNumber), as a reader of the
-- log (the archive) asks before it reads; the count it numbered. SQLite
-- numbers every entry as it is written.
DELETE FROM qnProcedure WHERE Name = 'qn_Trace_Number'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Trace_Number', NULL,
'numbered int4 out',
'SELECT qnTraceNumber() INTO :numbered')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Trace_Number', NULL,
'numbered int4 out',
'SELECT 0 INTO :numbered')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Lock'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Lock', 'qnLock',
'session int4
object int4
locktype text
isolation text
status int2 out
lockid int4 out
lockedobject int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: this session was ended; connect again''
 WHERE CAST(:session AS INTEGER) <> 0 AND NOT EXISTS (SELECT 1 FROM qnSession
  WHERE SessionId = CAST(:session AS INTEGER) AND SessionEnd IS NULL);
INSERT INTO qnRefusal (Reason)
 SELECT CASE WHEN qnIsSecurityRecord(CAST(:object AS INTEGER))
  THEN ''Refused: only an administrator locks a user''''s or a profile''''s record''
  ELSE ''Refused: your profile does not allow changing this object'' END
 WHERE CAST(:locktype AS VARCHAR(1)) IN (''U'', ''X'')
  AND qnLockCover(CAST(:object AS INTEGER), CAST(:locktype AS TEXT)) = '''';
SELECT t.status, t.lockid, CAST(:object AS INTEGER) INTO :status, :lockid, :lockedobject
 FROM qnLockTake(CAST(:session AS INTEGER), CAST(:object AS INTEGER), CAST(:locktype AS TEXT),
  CAST(:isolation AS TEXT)) t')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Lock', 'qnLock',
'session int4
object int4
locktype text
isolation text
status int2 out
lockid int4 out
lockedobject int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: this session was ended; connect again''
 WHERE CAST(:session AS INTEGER) <> 0 AND NOT EXISTS (SELECT 1 FROM qnSession
  WHERE SessionId = CAST(:session AS INTEGER) AND SessionEnd IS NULL);
HOST SWEEP qnSession Token SessionEnd qnLock Token FOR ObjectId :object;
SELECT c.Granted, CASE WHEN c.Granted = 1 THEN (SELECT COALESCE(MAX(LockGroup), 0) + 1 FROM qnLock)
   ELSE 0 END, CAST(:object AS INTEGER)
 INTO :status, :lockid, :lockedobject
 FROM (SELECT CASE WHEN EXISTS (SELECT 1 FROM qnLock l WHERE l.ObjectId = CAST(:object AS INTEGER)
   AND l.SessionId <> CAST(:session AS INTEGER)
   AND (l.LockType = ''X'' OR CAST(:locktype AS VARCHAR(1)) = ''X''
    OR (l.LockType = ''U'' AND CAST(:locktype AS VARCHAR(1)) = ''U'')))
  THEN 0 ELSE 1 END AS Granted) c;
INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel, Token)
 SELECT CAST(:lockid AS INTEGER), CAST(:object AS INTEGER), CAST(:session AS INTEGER),
  CAST(:locktype AS VARCHAR(1)), CAST(:isolation AS VARCHAR(1)),
  (SELECT Token FROM qnSession WHERE SessionId = CAST(:session AS INTEGER))
 WHERE CAST(:status AS INTEGER) = 1')
go
#ENDIF
-- Whether the caller's profiles let it change the object, as a lock that
-- stops another's save (U, X) asks (qnLockTake): the model browser offers
-- such a lock only then. 1 may change, 0 reads only.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_MayChange'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_MayChange', 'qnLock',
'object int4
may int2 out',
'SELECT CASE WHEN qnMayWrite(CAST(:object AS INTEGER)) THEN 1 ELSE 0 END INTO :may')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_MayChange', 'qnLock',
'object int4
may int2 out',
'SELECT 1 INTO :may')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Unlock'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Unlock', 'qnLock',
'lockid int4
status int2 out',
'SELECT qnUnlock(CAST(:lockid AS INTEGER));
SELECT CASE WHEN EXISTS (SELECT 1 FROM qnLock WHERE LockGroup = CAST(:lockid AS INTEGER))
  THEN 0 ELSE 1 END INTO :status')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Unlock', 'qnLock',
'lockid int4
status int2 out',
'DELETE FROM qnLock WHERE LockGroup = CAST(:lockid AS INTEGER)
 AND EXISTS (SELECT 1 FROM qnSession s WHERE s.Login = :$login
  AND (s.SessionId = qnLock.SessionId OR (s.CanManage = 1 AND s.SessionEnd IS NULL)));
SELECT CASE WHEN EXISTS (SELECT 1 FROM qnLock WHERE LockGroup = CAST(:lockid AS INTEGER))
  THEN 0 ELSE 1 END INTO :status')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Session_CloseAllForApp'
go
#IF DBMS == POSTGRESQL
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_CloseAllForApp', 'qnLock',
'userid int4
application text',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: the sessions of another user''
 WHERE EXISTS (SELECT 1 FROM qnSession o
  WHERE (o.UserId = CAST(:userid AS INTEGER) OR CAST(:userid AS INTEGER) = 0)
  AND o.Application = CAST(:application AS VARCHAR(250)) AND o.Login <> :$login
  AND (o.SessionEnd IS NULL OR EXISTS (SELECT 1 FROM qnLock ol WHERE ol.SessionId = o.SessionId)))
 AND NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 AND NOT (qnManages(session_user) AND EXISTS (SELECT 1 FROM qnSession ms WHERE ms.Login = :$login
  AND ms.SessionEnd IS NULL));
SELECT qnSessionsEndForApp(CAST(:userid AS INTEGER), CAST(:application AS VARCHAR(250)))')
go
#ELSE
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_CloseAllForApp', 'qnLock',
'userid int4
application text',
'INSERT INTO qnRefusal (Reason) SELECT ''Refused: the sessions of another user''
 WHERE EXISTS (SELECT 1 FROM qnSession o
  WHERE (o.UserId = CAST(:userid AS INTEGER) OR CAST(:userid AS INTEGER) = 0)
  AND o.Application = CAST(:application AS VARCHAR(250)) AND o.Login <> :$login
  AND (o.SessionEnd IS NULL OR EXISTS (SELECT 1 FROM qnLock ol WHERE ol.SessionId = o.SessionId)))
 AND NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = :$login AND u.IsDBO = 1)
 AND NOT EXISTS (SELECT 1 FROM qnSession ms WHERE ms.Login = :$login AND ms.CanManage = 1
  AND ms.SessionEnd IS NULL);
DELETE FROM qnLock WHERE SessionId IN (SELECT SessionId FROM qnSession
  WHERE (UserId = CAST(:userid AS INTEGER) OR CAST(:userid AS INTEGER) = 0)
  AND Application = CAST(:application AS VARCHAR(250)));
UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
 WHERE (UserId = CAST(:userid AS INTEGER) OR CAST(:userid AS INTEGER) = 0)
 AND Application = CAST(:application AS VARCHAR(250)) AND SessionEnd IS NULL')
go
#ENDIF
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Info'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Info', NULL,
'object int4
name text out
classid int2 out
subclass int2 out
unused int4 out
access int2 out
origin longid out',
'SELECT ObjectName, ClassId, 0, 0, 0, OriginId
 INTO :name, :classid, :subclass, :unused, :access, :origin
 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Object_GetId'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_GetId', 'qnObject',
'count int4
first int4 out',
'INSERT INTO qnRefusal (Reason) SELECT ''a negative number of ids'' WHERE CAST(:count AS INTEGER) < 0;
INSERT INTO qnRefusal (Reason) SELECT ''Refused: at most 1024 object numbers in one call''
 WHERE CAST(:count AS INTEGER) > 1024;
#IF DBMS == POSTGRESQL
SELECT qnObjectIds(CAST(:count AS INTEGER)) INTO :first')
#ELSE
INSERT INTO qnNextId (Kind, NextId) SELECT ''object'', 1
 WHERE NOT EXISTS (SELECT 1 FROM qnNextId WHERE Kind = ''object'');
UPDATE qnNextId SET NextId = CASE
  WHEN NextId > (SELECT COALESCE(MAX(ObjectId), 0) FROM qnObject) THEN NextId
  ELSE (SELECT COALESCE(MAX(ObjectId), 0) + 1 FROM qnObject) END + CAST(:count AS INTEGER)
 WHERE Kind = ''object'';
SELECT NextId - CAST(:count AS INTEGER) INTO :first FROM qnNextId WHERE Kind = ''object''')
#ENDIF
go
DELETE FROM qnProcedure WHERE Name = 'qn_PU_IncrementVersion'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_PU_IncrementVersion', 'qnObject',
'session int4
object int4
zero int4',
'INSERT INTO qnRefusal (Reason) SELECT ''no such object''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER));
UPDATE qnObject SET Version = Version + 1 WHERE ObjectId = CAST(:object AS INTEGER);
#IF DBMS == POSTGRESQL
SELECT qnTraceWrite(CAST(:session AS INTEGER), 6, CAST(:object AS INTEGER), NULL, NULL, NULL)
 INTO :object')
#ELSE
UPDATE qnNextId SET NextId = NextId WHERE Kind = ''trace'';
INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, ObjectId)
 SELECT COALESCE(MAX(Sequence), 0) + 1, CURRENT_TIMESTAMP, 6, CAST(:session AS INTEGER),
  (SELECT UserId FROM qnUser WHERE ServerName = :$login), CAST(:object AS INTEGER) FROM qnTrace')
#ENDIF
go
DELETE FROM qnProcedure WHERE Name = 'qn_Quillon_InitStatus'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Quillon_InitStatus', NULL,
'clientid int2
displayname text out
applicationname text out
generation int4 out
build int4 out',
'SELECT DisplayName, ApplicationName, SchemaGeneration, ClientBuild
 INTO :displayname, :applicationname, :generation, :build
 FROM (SELECT DisplayName, ApplicationName, SchemaGeneration, ClientBuild FROM qnClientInfo
  WHERE ClientId = CAST(:clientid AS INTEGER)
  UNION ALL SELECT '''', '''', 0, 0
  WHERE NOT EXISTS (SELECT 1 FROM qnClientInfo WHERE ClientId = CAST(:clientid AS INTEGER))) s')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Quillon_SetInitInfo'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Quillon_SetInitInfo', 'qnClientInfo',
'clientid int4
generation int4
build int4',
'INSERT INTO qnClientInfo (ClientId, DisplayName, ApplicationName, SchemaGeneration, ClientBuild)
 SELECT CAST(:clientid AS INTEGER), NULL, NULL, 0, 0
 WHERE NOT EXISTS (SELECT 1 FROM qnClientInfo WHERE ClientId = CAST(:clientid AS INTEGER));
UPDATE qnClientInfo SET
  SchemaGeneration = CASE WHEN CAST(:generation AS INTEGER) <> 0 THEN CAST(:generation AS INTEGER)
   ELSE SchemaGeneration END,
  ClientBuild = CASE WHEN CAST(:build AS INTEGER) <> 0 THEN CAST(:build AS INTEGER)
   ELSE ClientBuild END,
  MetaDataChanged = CURRENT_TIMESTAMP
 WHERE ClientId = CAST(:clientid AS INTEGER);
INSERT INTO qnValidBuild (ApplicationCode, ApplicationName, MinLayerBuild, InitLayerBuild,
  MinApplicationBuild, InitApplicationBuild)
 SELECT ClientId, COALESCE(DisplayName, ApplicationName, ''''), SchemaGeneration,
  SchemaGeneration, ClientBuild, ClientBuild FROM qnClientInfo
 WHERE ClientId = CAST(:clientid AS INTEGER) AND SchemaGeneration <> 0 AND ClientBuild <> 0
  AND NOT EXISTS (SELECT 1 FROM qnValidBuild WHERE ApplicationCode = CAST(:clientid AS INTEGER));
UPDATE qnValidBuild SET
  InitLayerBuild = CASE WHEN CAST(:generation AS INTEGER) > InitLayerBuild
   THEN CAST(:generation AS INTEGER) ELSE InitLayerBuild END,
  InitApplicationBuild = CASE WHEN CAST(:build AS INTEGER) > InitApplicationBuild
   THEN CAST(:build AS INTEGER) ELSE InitApplicationBuild END
 WHERE ApplicationCode = CAST(:clientid AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Quillon_ClearForUpdate'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Quillon_ClearForUpdate', 'qnClientInfo',
'clientid int4',
'DELETE FROM qnProperty WHERE ClientId = CAST(:clientid AS INTEGER) AND ClientId <> 0;
DELETE FROM qnClass WHERE ClientId = CAST(:clientid AS INTEGER) AND ClientId <> 0')
go
-- What the narrow interface asks of an object: its container (a unit's
-- library), its context, class, sub-kind, version, start version, master id,
-- name and origin id, whether it is the current version, whether a session
-- holds an update or exclusive lock on it, and whether it is a version of a
-- master other than itself. A user record (an id no object has) is told
-- the same way: class User, its name, no container or origin id. An
-- unknown id is refused.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Info2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Info2', NULL,
'object int4
container int4 out
context int4 out
classid int2 out
subkind int2 out
version int4 out
startversion int4 out
master int4 out
name text out
origin longid out
current int2 out
locked int2 out
versioned int2 out',
'INSERT INTO qnRefusal (Reason) SELECT ''no such object''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER))
  AND NOT EXISTS (SELECT 1 FROM qnUser WHERE UserId = CAST(:object AS INTEGER));
SELECT COALESCE(o.ContainerId, 0), COALESCE(o.ContextId, 0), o.ClassId, 0, o.Version,
  COALESCE(o.StartVersion, 1), COALESCE(o.MasterId, o.ObjectId), o.ObjectName, o.OriginId,
  CASE WHEN o.EndVersion IS NULL THEN 1 ELSE 0 END,
  CASE WHEN EXISTS (SELECT 1 FROM qnLock l WHERE l.ObjectId = o.ObjectId
   AND l.LockType IN (''U'', ''X'')) THEN 1 ELSE 0 END,
  CASE WHEN o.MasterId IS NOT NULL AND o.MasterId <> o.ObjectId THEN 1 ELSE 0 END
 INTO :container, :context, :classid, :subkind, :version, :startversion, :master, :name,
  :origin, :current, :locked, :versioned
 FROM (SELECT ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version,
   StartVersion, EndVersion, MasterId
  FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER)
  UNION ALL SELECT u.UserId, CAST(3 AS SMALLINT), u.ObjectName, NULL, NULL, NULL, 1, 1, NULL, NULL
  FROM qnUser u WHERE u.UserId = CAST(:object AS INTEGER)
   AND NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:object AS INTEGER))) o')
go
-- The object of an origin id (its current row first), 0 when none.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Find'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Find', NULL,
'origin longid
object int4 out',
'SELECT COALESCE((SELECT o.ObjectId FROM qnObject o WHERE o.OriginId = :origin
  ORDER BY CASE WHEN o.EndVersion IS NULL THEN 0 ELSE 1 END,
   CASE WHEN o.MasterId IS NULL OR o.MasterId = o.ObjectId THEN 0 ELSE 1 END, o.ObjectId
  LIMIT 1), 0)
 INTO :object')
go
-- The object that holds a version of a unit: the row of the unit's master
-- (the unit itself or the master it is a version of) with that version
-- number, 0 when the master has no such version.
DELETE FROM qnProcedure WHERE Name = 'qn_Object_GetIdFromVersion'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_GetIdFromVersion', NULL,
'object int4
version int4
id int4 out',
'SELECT COALESCE((SELECT MIN(v.ObjectId) FROM qnObject v
  WHERE v.Version = CAST(:version AS INTEGER)
   AND COALESCE(v.MasterId, v.ObjectId) = (SELECT COALESCE(o.MasterId, o.ObjectId) FROM qnObject o
    WHERE o.ObjectId = CAST(:object AS INTEGER))), 0)
 INTO :id')
go
-- A current library by name (the second argument is the container, 0 for
-- the repository), 0 when none.
DELETE FROM qnProcedure WHERE Name = 'qn_Library_Find_ByName'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Library_Find_ByName', NULL,
'name text
container int4
id int4 out',
'SELECT COALESCE((SELECT MIN(o.ObjectId) FROM qnObject o
  WHERE o.ObjectName = CAST(:name AS VARCHAR(128)) AND o.ClassId = 2
   AND COALESCE(o.ContainerId, 0) = CAST(:container AS INTEGER) AND o.EndVersion IS NULL
   AND (o.MasterId IS NULL OR o.MasterId = o.ObjectId)), 0)
 INTO :id')
go
-- A current model of a class by name in a library, 0 when none.
DELETE FROM qnProcedure WHERE Name = 'qn_Diagram_Find_ByName'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Diagram_Find_ByName', NULL,
'name text
library int4
classid int2
id int4 out',
'SELECT COALESCE((SELECT MIN(o.ObjectId) FROM qnObject o
  WHERE o.ObjectName = CAST(:name AS VARCHAR(128)) AND o.ContainerId = CAST(:library AS INTEGER)
   AND o.ClassId = CAST(:classid AS INTEGER) AND o.EndVersion IS NULL
   AND (o.MasterId IS NULL OR o.MasterId = o.ObjectId)), 0)
 INTO :id')
go
-- The name of a unit's master object. An unknown id is refused.
DELETE FROM qnProcedure WHERE Name = 'qn_PU_GetMasterName'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_PU_GetMasterName', NULL,
'master int4
name text out',
'INSERT INTO qnRefusal (Reason) SELECT ''no such master''
 WHERE NOT EXISTS (SELECT 1 FROM qnObject WHERE ObjectId = CAST(:master AS INTEGER));
SELECT ObjectName INTO :name FROM qnObject WHERE ObjectId = CAST(:master AS INTEGER)')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Quillon_ClearForUpdate2'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Quillon_ClearForUpdate2', 'qnClientInfo',
'clientid int4',
'DELETE FROM qnPropertyAssociation WHERE ClientId = CAST(:clientid AS INTEGER) AND ClientId <> 0;
DELETE FROM qnPermission WHERE ClientId = CAST(:clientid AS INTEGER) AND ClientId <> 0;
DELETE FROM qnPermissionType WHERE ClientId = CAST(:clientid AS INTEGER) AND ClientId <> 0')
go
