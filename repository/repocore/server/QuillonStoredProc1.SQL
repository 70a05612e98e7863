-- Sessions and object locks: their tables and the procedures of the
-- procedure host that open, check and close sessions and grant and release
-- locks; and what an object id is ("qn_Object_Info"). A session is seen and
-- ended only by its own login. Every statement may run again: a table that exists stays, each
-- definition is replaced whole.
CREATE TABLE IF NOT EXISTS qnSession (
  SessionId INTEGER NOT NULL PRIMARY KEY,
  UserId INTEGER,
  Login VARCHAR(128),
  Application VARCHAR(250),
  SessionStart TIMESTAMP,
  SessionEnd TIMESTAMP,
  Token VARCHAR(250)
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
DELETE FROM qnProcedure WHERE Name = 'qn_Repository_Open'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Open', 'qnSession',
'application text
session int4 out',
'SELECT COALESCE(MAX(SessionId), 0) + 1 INTO :session FROM qnSession;
INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart, Token)
 VALUES (CAST(:session AS INTEGER), (SELECT UserId FROM qnUser WHERE ServerName = :$login),
  CAST(:$login AS VARCHAR(128)), CAST(:application AS VARCHAR(250)), CURRENT_TIMESTAMP,
  CAST(:$token AS VARCHAR(250)))')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Repository_Close'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Close', 'qnLock',
'session int4',
'DELETE FROM qnLock WHERE SessionId = CAST(:session AS INTEGER)
 AND SessionId IN (SELECT SessionId FROM qnSession WHERE Login = :$login);
UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
 WHERE SessionId = CAST(:session AS INTEGER) AND Login = :$login AND SessionEnd IS NULL')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Session_Close'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_Close', 'qnLock',
'session int4',
'DELETE FROM qnLock WHERE SessionId = CAST(:session AS INTEGER)
 AND SessionId IN (SELECT SessionId FROM qnSession WHERE Login = :$login);
UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
 WHERE SessionId = CAST(:session AS INTEGER) AND Login = :$login AND SessionEnd IS NULL')
go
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
 FROM qnSession WHERE SessionId = CAST(:session AS INTEGER) AND Login = :$login')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Lock'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Lock', 'qnLock',
'session int4
object int4
locktype text
isolation text
status int2 out
lockid int4 out
lockedobject int4 out',
'HOST SWEEP qnSession Token SessionEnd qnLock Token;
SELECT CASE WHEN EXISTS (SELECT 1 FROM qnLock l WHERE l.ObjectId = CAST(:object AS INTEGER)
   AND l.SessionId <> CAST(:session AS INTEGER)
   AND (l.LockType = ''X'' OR CAST(:locktype AS VARCHAR(1)) = ''X''
    OR (l.LockType = ''U'' AND CAST(:locktype AS VARCHAR(1)) = ''U'')))
  THEN 0 ELSE 1 END,
  (SELECT COALESCE(MAX(LockGroup), 0) + 1 FROM qnLock), CAST(:object AS INTEGER)
 INTO :status, :lockid, :lockedobject;
INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel, Token)
 SELECT CAST(:lockid AS INTEGER), CAST(:object AS INTEGER), CAST(:session AS INTEGER),
  CAST(:locktype AS VARCHAR(1)), CAST(:isolation AS VARCHAR(1)),
  (SELECT Token FROM qnSession WHERE SessionId = CAST(:session AS INTEGER))
 WHERE CAST(:status AS INTEGER) = 1;
SELECT CASE WHEN CAST(:status AS INTEGER) = 1 THEN CAST(:lockid AS INTEGER) ELSE 0 END
 INTO :lockid')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Object_Unlock'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Object_Unlock', 'qnLock',
'lockid int4
status int2 out',
'DELETE FROM qnLock WHERE LockGroup = CAST(:lockid AS INTEGER)
 AND SessionId IN (SELECT SessionId FROM qnSession WHERE Login = :$login);
SELECT 1 INTO :status')
go
DELETE FROM qnProcedure WHERE Name = 'qn_Session_CloseAllForApp'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Session_CloseAllForApp', 'qnLock',
'userid int4
application text',
'DELETE FROM qnLock WHERE SessionId IN (SELECT SessionId FROM qnSession
  WHERE UserId = CAST(:userid AS INTEGER) AND Application = CAST(:application AS VARCHAR(250))
  AND SessionEnd IS NULL AND Login = :$login);
UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP
 WHERE UserId = CAST(:userid AS INTEGER) AND Application = CAST(:application AS VARCHAR(250))
 AND SessionEnd IS NULL AND Login = :$login')
go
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
