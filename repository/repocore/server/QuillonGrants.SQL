-- Who reaches the repository's tables on PostgreSQL: its three roles, and
-- nobody else. The group is the role the repository's settings name, or
-- one of the repository's own ("qn_<database>_<schema>"), made when
-- missing; beside it "<group>_write" and "<group>_admin". Every member
-- reads every table; nobody but the owner writes what clients run (the
-- procedure definitions, the queries, the metadata) or the shared
-- bookkeeping (sessions, locks, versions read, the log, its number, the
-- refusal tables), which members change only through the owner's
-- functions; administrators alone write the users and their rights;
-- writers the models, each only in the libraries its profiles let it
-- change (row policies). Nothing stays granted to PUBLIC, so a login of the
-- cluster that is no member can neither read nor change a table. The logins
-- of the repository's users become members. Run at the creation and at
-- every update, so that a repository made with wider grants loses them.
#IF DBMS == POSTGRESQL
CREATE TABLE IF NOT EXISTS qnAccessRole (
  RoleName VARCHAR(128) NOT NULL
)
go
-- The names of the repository's three roles: the group (every user), its
-- writers (a user with a profile that grants more than reading) and its
-- administrators. Writers are members of the group and administrators of
-- the writers, so that a login holds one of the three directly.
CREATE OR REPLACE FUNCTION qnAccessRoles(OUT grp TEXT, OUT wrt TEXT, OUT adm TEXT) AS $$
  SELECT g, left(g, 57) || '_write', left(g, 57) || '_admin'
    FROM (SELECT lower(RoleName) AS g FROM qnAccessRole LIMIT 1) r
$$ LANGUAGE sql STABLE
go
REVOKE ALL ON FUNCTION qnAccessRoles() FROM PUBLIC
go
-- Grants or revokes one membership; a server that refuses it (the owner
-- may not grant the role) leaves a warning and the rest goes on.
CREATE OR REPLACE FUNCTION qnMembership(give BOOLEAN, role TEXT, login TEXT) RETURNS VOID AS $$
BEGIN
  IF give THEN
    EXECUTE format('GRANT %I TO %I', role, login);
  ELSE
    EXECUTE format('REVOKE %I FROM %I', role, login);
  END IF;
EXCEPTION WHEN insufficient_privilege OR invalid_grant_operation THEN
  RAISE WARNING 'membership of % in % not changed: %', login, role, SQLERRM;
END
$$ LANGUAGE plpgsql
go
REVOKE ALL ON FUNCTION qnMembership(BOOLEAN, TEXT, TEXT) FROM PUBLIC
go
-- Makes the server's memberships follow the repository's users: the login
-- of each user becomes a member of the role its rights call for (the
-- administrators' for an owner, an administrator or a holder of "Manage"
-- on the repository; the writers' for a user whose profiles grant more than
-- "Nothing"; else the group's), and loses the other two; a login that is
-- no user loses all three. The repository's grants make it run with its
-- owner's rights: it reads only the repository's own tables, so every
-- member may call it, and what it does follows from the rows that only
-- administrators write.
CREATE OR REPLACE FUNCTION qnSyncMembers() RETURNS INTEGER AS $$
DECLARE
  r RECORD;
  names RECORD;
  want TEXT;
  one TEXT;
  changed INTEGER := 0;
BEGIN
  SELECT * INTO names FROM qnAccessRoles();
  IF names.grp IS NULL OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = names.adm) THEN
    RETURN 0;
  END IF;
  FOR r IN
    WITH granted AS (
      SELECT p.ObjectId AS ProfileId, t.ActionId AS ActionId, t.ClassId AS TargetClassId
        FROM qnPermission p JOIN qnPermissionType t ON t.PermissionTypeName = p.PermissionTypeName
       WHERE p.Granted = 1 AND p.ObjectId IS NOT NULL
      UNION ALL
      SELECT p.ProfileId, p.ActionId, p.TargetClassId FROM qnPermission p
       WHERE p.Granted = 1 AND p.ObjectId IS NULL AND p.ProfileId IS NOT NULL)
    SELECT DISTINCT ON (ro.rolname) ro.rolname AS login,
      (u.IsDBO = 1 OR u.IsAdministrator = 1 OR EXISTS (SELECT 1 FROM qnProfileAssignment a
        JOIN granted g ON g.ProfileId = a.ProfileId
        WHERE a.UserId = u.UserId AND g.ActionId = 12 AND g.TargetClassId = 1)) AS manages,
      EXISTS (SELECT 1 FROM qnProfileAssignment a JOIN granted g ON g.ProfileId = a.ProfileId
        WHERE a.UserId = u.UserId AND g.ActionId <> 1) AS writes
      FROM qnUser u JOIN pg_catalog.pg_roles ro ON ro.rolname = u.ServerName
     WHERE ro.rolname <> current_user AND NOT ro.rolsuper
       AND ro.rolname NOT IN (names.grp, names.wrt, names.adm)
     ORDER BY ro.rolname
  LOOP
    want := CASE WHEN r.manages THEN names.adm WHEN r.writes THEN names.wrt ELSE names.grp END;
    FOREACH one IN ARRAY ARRAY[names.grp, names.wrt, names.adm] LOOP
      IF one = want AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
          WHERE m.roleid = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = one)
            AND m.member = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = r.login)) THEN
        PERFORM qnMembership(TRUE, one, r.login);
        changed := changed + 1;
      ELSIF one <> want AND EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
          WHERE m.roleid = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = one)
            AND m.member = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = r.login)) THEN
        PERFORM qnMembership(FALSE, one, r.login);
        changed := changed + 1;
      END IF;
    END LOOP;
  END LOOP;
  -- Who holds a role of the repository without being one of its users.
  FOR r IN
    SELECT g.rolname AS role, ro.rolname AS login
      FROM pg_catalog.pg_auth_members m
      JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
      JOIN pg_catalog.pg_roles ro ON ro.oid = m.member
     WHERE g.rolname IN (names.grp, names.wrt, names.adm)
       AND ro.rolname NOT IN (names.grp, names.wrt, names.adm)
       AND NOT EXISTS (SELECT 1 FROM qnUser u WHERE u.ServerName = ro.rolname)
  LOOP
    PERFORM qnMembership(FALSE, r.role, r.login);
    changed := changed + 1;
  END LOOP;
  RETURN changed;
END
$$ LANGUAGE plpgsql
go
REVOKE ALL ON FUNCTION qnSyncMembers() FROM PUBLIC
go
-- A write of the users or their rights brings the memberships along, in
-- the same transaction.
CREATE OR REPLACE FUNCTION qnMembersChanged() RETURNS trigger AS $$
BEGIN
  PERFORM qnSyncMembers();
  RETURN NULL;
END
$$ LANGUAGE plpgsql
go
-- What only the owner may touch: no member reads or writes the family
-- locks (qnLockFamily takes them for a procedure's call, with the owner's
-- rights on the fixed path), the lock takes' turn rows (qnLockTake), or
-- the count of the object numbers each login took (qnObjectIds checks it);
-- only the owner mends the numbering, and only the owner's functions move
-- the object sequence (qnObjectIdsPastUse). Called by qnGrantAccess after its
-- schema-wide grants.
CREATE OR REPLACE FUNCTION qnGrantOwnerOnly(repo TEXT, grp TEXT, wrt TEXT, adm TEXT)
  RETURNS VOID AS $$
DECLARE
  login TEXT;
  one TEXT;
BEGIN
  FOREACH login IN ARRAY ARRAY[grp, wrt, adm] LOOP
    FOREACH one IN ARRAY ARRAY['qnfamilylock', 'qnobjectidstaken', 'qnobjectturn',
        'qnbookkeepingtaken'] LOOP
      IF to_regclass(quote_ident(repo) || '.' || one) IS NOT NULL THEN
        EXECUTE format('REVOKE ALL ON %I.%I FROM %I', repo, one, login);
      END IF;
    END LOOP;
    FOREACH one IN ARRAY ARRAY['qngrantowneronly(text,text,text,text)', 'qngrantscleared(text)',
        'qnobjectidsallowed(bigint,integer)', 'qnobjectidsmend()', 'qnobjectidspastuse()',
        'qnbookkeepingallowed(text,integer)'] LOOP
      IF to_regprocedure(quote_ident(repo) || '.' || one) IS NOT NULL THEN
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM %I',
                       CAST(to_regprocedure(quote_ident(repo) || '.' || one) AS TEXT), login);
      END IF;
    END LOOP;
  END LOOP;
  FOREACH one IN ARRAY ARRAY['qnlockfamily(text)', 'qnobjectidsallowed(bigint,integer)',
      'qnobjectidsmend()', 'qnobjectidspastuse()', 'qnbookkeepingallowed(text,integer)'] LOOP
    IF to_regprocedure(quote_ident(repo) || '.' || one) IS NOT NULL THEN
      EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER SET search_path = pg_catalog, %I, pg_temp',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || one) AS TEXT), repo);
    END IF;
  END LOOP;
END
$$ LANGUAGE plpgsql
go
REVOKE ALL ON FUNCTION qnGrantOwnerOnly(TEXT, TEXT, TEXT, TEXT) FROM PUBLIC
go
-- Takes back, before qnGrantAccess grants its own, every right a role other
-- than the owner holds on the schema, its tables (their columns too),
-- sequences and functions, and drops every policy on its tables: what was
-- planted by hand does not survive an Update.
CREATE OR REPLACE FUNCTION qnGrantsCleared(repo TEXT) RETURNS VOID AS $$
DECLARE
  r RECORD;
BEGIN
  FOR r IN
    SELECT DISTINCT c.relname, c.relkind, g.rolname
      FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      CROSS JOIN LATERAL (SELECT x.grantee FROM pg_catalog.aclexplode(c.relacl) x
        UNION SELECT y.grantee FROM pg_catalog.pg_attribute at,
          LATERAL pg_catalog.aclexplode(at.attacl) y
         WHERE at.attrelid = c.oid AND at.attacl IS NOT NULL) a
      JOIN pg_catalog.pg_roles g ON g.oid = a.grantee
     WHERE n.nspname = repo AND a.grantee <> c.relowner AND pg_catalog.pg_has_role(c.relowner, 'USAGE')
       AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
  LOOP
    EXECUTE format('REVOKE ALL ON %s %I.%I FROM %I',
                   CASE WHEN r.relkind = 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, repo, r.relname,
                   r.rolname);
  END LOOP;
  FOR r IN
    SELECT DISTINCT CAST(CAST(p.oid AS regprocedure) AS TEXT) AS fn, g.rolname
      FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
      CROSS JOIN LATERAL pg_catalog.aclexplode(p.proacl) a
      JOIN pg_catalog.pg_roles g ON g.oid = a.grantee
     WHERE n.nspname = repo AND a.grantee <> p.proowner AND pg_catalog.pg_has_role(p.proowner, 'USAGE')
  LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %I', r.fn, r.rolname);
  END LOOP;
  FOR r IN
    SELECT DISTINCT g.rolname
      FROM pg_catalog.pg_namespace n CROSS JOIN LATERAL pg_catalog.aclexplode(n.nspacl) a
      JOIN pg_catalog.pg_roles g ON g.oid = a.grantee
     WHERE n.nspname = repo AND a.grantee <> n.nspowner AND pg_catalog.pg_has_role(n.nspowner, 'USAGE')
  LOOP
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %I', repo, r.rolname);
  END LOOP;
  FOR r IN SELECT p.tablename, p.policyname FROM pg_catalog.pg_policies p
             JOIN pg_catalog.pg_class c ON c.relname = p.tablename
             JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace AND n.nspname = p.schemaname
            WHERE p.schemaname = repo AND pg_catalog.pg_has_role(c.relowner, 'USAGE') LOOP
    EXECUTE format('DROP POLICY %I ON %I.%I', r.policyname, repo, r.tablename);
  END LOOP;
END
$$ LANGUAGE plpgsql
go
REVOKE ALL ON FUNCTION qnGrantsCleared(TEXT) FROM PUBLIC
go
-- The role name and the master's schema arrive as values (bound by the
-- caller); they enter the statements as quoted identifiers only. A group
-- a former setting named loses what it had.
CREATE OR REPLACE FUNCTION qnGrantAccess(named TEXT, master TEXT) RETURNS VARCHAR(128) AS $$
DECLARE
  repo TEXT := current_schema();
  grp TEXT;
  wrt TEXT;
  adm TEXT;
  login TEXT;
  t TEXT;
  -- Written by the repository's scripts alone (run by its owner): what
  -- every client runs or reads as its catalogue.
  scripts TEXT[] := ARRAY['qnprocedure', 'qnquery', 'qnaccessrole', 'qnmaster', 'qnclass',
    'qnproperty', 'qnaction', 'qnactiongrouping', 'qnlocktype', 'qntraceevent',
    'qnpermissiontype', 'qnclientinfo', 'qnvalidbuild', 'qnpropertyassociation',
    'qnclasshierarchy'];
  -- Written by administrators only: who is a user and what each may do.
  rights TEXT[] := ARRAY['qnuser', 'qnpermissionprofile', 'qnprofileassignment', 'qnpermission',
    'qnremovedlogin'];
  -- The shared bookkeeping: written by the owner's functions alone (the
  -- numbers of objects and scripts too: qnObjectIds, qnScriptNumber).
  bookkeeping TEXT[] := ARRAY['qnsession', 'qnlock', 'qnsessionread', 'qntrace', 'qntracetop',
    'qntracepending', 'qntraceall', 'qnrefusal', 'qnrightsrefusal', 'qnnextid'];
  -- A save's scratch rows, which belong to one session: written by its
  -- login only.
  bysession TEXT[] := ARRAY['qnscriptrun', 'qncachedid', 'qnversionmap'];
  -- The models and libraries: written by writers, each in the libraries
  -- its profiles let it change.
  models TEXT[] := ARRAY['qnobject', 'qnlibrary', 'qnlink', 'qnsubjectarea',
    'tvr_subject_area_member', 'qnlegacyscript'];
  writable TEXT;
  changed TEXT;
  kept TEXT;
  made TEXT;
  dropped TEXT;
BEGIN
  grp := lower(btrim(COALESCE(named, '')));
  IF grp = '' OR grp = 'public' THEN
    grp := (SELECT lower(RoleName) FROM qnAccessRole LIMIT 1);
  END IF;
  IF grp IS NULL OR grp = '' OR grp = 'public' THEN
    grp := left('qn_' || lower(current_database()) || '_' || lower(repo), 63);
  END IF;
  wrt := left(grp, 57) || '_write';
  adm := left(grp, 57) || '_admin';
  FOREACH login IN ARRAY ARRAY[grp, wrt, adm] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = login) THEN
      EXECUTE format('CREATE ROLE %I NOLOGIN', login);
    END IF;
  END LOOP;
  IF NOT pg_has_role(wrt, grp, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', grp, wrt);
  END IF;
  IF NOT pg_has_role(adm, wrt, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', wrt, adm);
  END IF;
  PERFORM qnGrantsCleared(repo);
  EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', repo);
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM PUBLIC', repo);
  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM PUBLIC', repo);
  EXECUTE format('REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %I FROM PUBLIC', repo);
  FOR login IN SELECT lower(RoleName) FROM qnAccessRole LOOP
    IF login <> grp AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = login) THEN
      EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %I', repo, login);
      EXECUTE format('REVOKE ALL ON SCHEMA %I FROM %I', repo, login);
    END IF;
  END LOOP;
  FOREACH login IN ARRAY ARRAY[grp, wrt, adm] LOOP
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM %I', repo, login);
  END LOOP;
  -- Every member reads every table.
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', repo, grp);
  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', repo, grp);
  -- Writers write the models, libraries and their scratch rows: every table
  -- but the scripts', the rights' and the bookkeeping.
  EXECUTE format('GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %I', repo, wrt);
  -- The bookkeeping is written through the owner's functions only (a right
  -- to change a table is also the right to lock it whole, which would stop
  -- every connect, and a row of a member's making would decide another's
  -- session, lock or log).
  FOREACH t IN ARRAY scripts || rights || bookkeeping LOOP
    IF to_regclass(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON %I.%I FROM %I', repo, t, wrt);
    END IF;
  END LOOP;
  -- A writer deleting a model drops the profile assignments on it (and
  -- nothing else: row-level security below).
  EXECUTE format('GRANT DELETE ON %I.qnProfileAssignment, %I.qnPermission TO %I', repo, repo, wrt);
  -- Administrators write the rights.
  FOREACH t IN ARRAY rights LOOP
    IF to_regclass(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('GRANT INSERT, UPDATE, DELETE ON %I.%I TO %I', repo, t, adm);
    END IF;
  END LOOP;
  -- Rows: a save's scratch rows are written by their own login (or an
  -- administrator); the profile assignments that a writer may drop are
  -- those on models and libraries. The bookkeeping tables (the numbering
  -- rows among them) keep only their reading policy.
  FOREACH t IN ARRAY ARRAY['qnsession', 'qnlock', 'qnsessionread', 'qnnextid',
      'qnprofileassignment', 'qnpermission'] || bysession LOOP
    CONTINUE WHEN to_regclass(quote_ident(repo) || '.' || t) IS NULL;
    EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', repo, t);
    EXECUTE format('DROP POLICY IF EXISTS qnSeen ON %I.%I', repo, t);
    EXECUTE format('DROP POLICY IF EXISTS qnOwn ON %I.%I', repo, t);
    EXECUTE format('DROP POLICY IF EXISTS qnWrite ON %I.%I', repo, t);
    EXECUTE format('DROP POLICY IF EXISTS qnManage ON %I.%I', repo, t);
    EXECUTE format('CREATE POLICY qnSeen ON %I.%I FOR SELECT TO %I USING (true)', repo, t, grp);
    CONTINUE WHEN t IN ('qnsession', 'qnlock', 'qnsessionread', 'qnnextid');
    EXECUTE format('CREATE POLICY qnManage ON %I.%I FOR ALL TO %I USING (true) WITH CHECK (true)',
                   repo, t, adm);
  END LOOP;
  FOREACH t IN ARRAY bysession LOOP
    CONTINUE WHEN to_regclass(quote_ident(repo) || '.' || t) IS NULL;
    EXECUTE format('CREATE POLICY qnOwn ON %I.%I FOR ALL TO %I '
                   'USING (EXISTS (SELECT 1 FROM %I.qnSession s WHERE s.SessionId = %I.SessionId '
                   'AND s.Login = current_user)) '
                   'WITH CHECK (EXISTS (SELECT 1 FROM %I.qnSession s WHERE s.SessionId = %I.SessionId '
                   'AND s.Login = current_user))', repo, t, grp, repo, t, repo, t);
  END LOOP;
  -- The models' rows: every member reads them, administrators write them
  -- all, and a writer inserts, changes and deletes only the rows of objects
  -- in a library or model its profiles let it change (qnWritableScopes;
  -- all of them when a profile on the repository does:
  -- qnWritesEverywhere), read once per statement. An object row is judged
  -- by its container, the other tables' rows by the object they belong to.
  -- A row a profile is assigned on (qnWritableRoots: the library or model
  -- itself) is changed only where it stays: its container and class as
  -- stored, so that a writer neither moves, re-classes nor deletes the
  -- library it was given. Nor does a writer make the repository's own
  -- kinds of objects (the repository, libraries, users, profiles).
  FOREACH t IN ARRAY models LOOP
    CONTINUE WHEN to_regclass(quote_ident(repo) || '.' || t) IS NULL;
    EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', repo, t);
    EXECUTE format('CREATE POLICY qnSeen ON %I.%I FOR SELECT TO %I USING (true)', repo, t, grp);
    EXECUTE format('CREATE POLICY qnManage ON %I.%I FOR ALL TO %I USING (true) WITH CHECK (true)',
                   repo, t, adm);
    writable := CASE t
      WHEN 'qnobject' THEN
        format('(SELECT %I.qnWritesEverywhere()) OR (ClassId NOT IN (1, 2, 3, 4) AND ContainerId = '
               'ANY (CAST((SELECT %I.qnWritableScopes()) AS INTEGER[])))', repo, repo)
      ELSE
        format('(SELECT %I.qnWritesEverywhere()) OR EXISTS (SELECT 1 FROM %I.qnObject o '
               'WHERE o.ObjectId = %I.%I AND (o.ContainerId = ANY (CAST((SELECT %I.qnWritableScopes()) AS INTEGER[])) '
               'OR o.ObjectId = ANY (CAST((SELECT %I.qnWritableScopes()) AS INTEGER[]))))', repo, repo, t,
               CASE t WHEN 'qnlink' THEN 'parentid'
                      WHEN 'qnsubjectarea' THEN 'subjectareaid'
                      WHEN 'tvr_subject_area_member' THEN 'subjectareaid'
                      ELSE 'objectid' END, repo, repo)
      END;
    -- What a writer may change and what the change may leave: for an object
    -- row, also a row a profile is assigned on, kept in its container and
    -- class (the subquery reads the row as stored before the statement).
    changed := writable;
    kept := writable;
    made := writable;
    -- A library record stands for a library, a model of a library or a kept
    -- version of one (an object of the model's class whose master is the
    -- model), and keeps the object it stands for.
    IF t = 'qnlibrary' THEN
      made := format('(%s) AND EXISTS (SELECT 1 FROM %I.qnObject o LEFT JOIN %I.qnObject c '
                     'ON c.ObjectId = o.ContainerId WHERE o.ObjectId = qnLibrary.ObjectId '
                     'AND (o.ClassId = 2 OR c.ClassId = 2 '
                     'OR (o.MasterId = c.ObjectId AND o.ClassId = c.ClassId)))',
                     writable, repo, repo);
      kept := format('(%s) AND EXISTS (SELECT 1 FROM %I.qnLibrary s '
                     'WHERE s.ObjectId = qnLibrary.ObjectId)', writable, repo);
    END IF;
    IF t = 'qnobject' THEN
      changed := format('%s OR ObjectId = ANY (CAST((SELECT %I.qnWritableRoots()) AS INTEGER[]))',
                        writable, repo);
      kept := format('%s OR (ObjectId = ANY (CAST((SELECT %I.qnWritableRoots()) AS INTEGER[])) '
                     'AND EXISTS (SELECT 1 FROM %I.qnObject s WHERE s.ObjectId = qnObject.ObjectId '
                     'AND s.ContainerId = qnObject.ContainerId AND s.ClassId = qnObject.ClassId))',
                     writable, repo, repo);
    END IF;
    EXECUTE format('CREATE POLICY qnWriteNew ON %I.%I FOR INSERT TO %I WITH CHECK (%s)',
                   repo, t, wrt, made);
    EXECUTE format('CREATE POLICY qnWriteChange ON %I.%I FOR UPDATE TO %I USING (%s) WITH CHECK (%s)',
                   repo, t, wrt, changed, kept);
    -- The library record of a library or model a profile is given on is
    -- not a writer's to delete.
    dropped := writable;
    IF t = 'qnlibrary' THEN
      dropped := format('(%s) AND NOT (ObjectId = ANY (CAST((SELECT %I.qnWritableRoots()) AS INTEGER[])))',
                        writable, repo);
    END IF;
    EXECUTE format('CREATE POLICY qnWriteDrop ON %I.%I FOR DELETE TO %I USING (%s)',
                   repo, t, wrt, dropped);
  END LOOP;
  -- The objects' values: judged by what each statement changed
  -- (qnModelRowsChecked), a row policy on so many rows costs every scan.
  IF to_regclass(quote_ident(repo) || '.qnobjectproperty') IS NOT NULL THEN
    EXECUTE format('ALTER TABLE %I.qnObjectProperty DISABLE ROW LEVEL SECURITY', repo);
    EXECUTE format('DROP TRIGGER IF EXISTS qnChecked ON %I.qnObjectProperty', repo);
    EXECUTE format('DROP TRIGGER IF EXISTS qnCheckedNew ON %I.qnObjectProperty', repo);
    EXECUTE format('DROP TRIGGER IF EXISTS qnCheckedGone ON %I.qnObjectProperty', repo);
    EXECUTE format('CREATE TRIGGER qnChecked AFTER UPDATE ON %I.qnObjectProperty '
                   'REFERENCING OLD TABLE AS qngone NEW TABLE AS qnmade FOR EACH STATEMENT '
                   'EXECUTE FUNCTION %I.qnModelRowsChecked(''objectid'')', repo, repo);
    EXECUTE format('CREATE TRIGGER qnCheckedNew AFTER INSERT ON %I.qnObjectProperty '
                   'REFERENCING NEW TABLE AS qnmade FOR EACH STATEMENT '
                   'EXECUTE FUNCTION %I.qnModelRowsChecked(''objectid'')', repo, repo);
    EXECUTE format('CREATE TRIGGER qnCheckedGone AFTER DELETE ON %I.qnObjectProperty '
                   'REFERENCING OLD TABLE AS qngone FOR EACH STATEMENT '
                   'EXECUTE FUNCTION %I.qnModelRowsChecked(''objectid'')', repo, repo);
  END IF;
  -- What a writer may drop is told by rows writers cannot write: never an
  -- assignment on the repository (object 0), a user or a profile, whatever
  -- the objects table (which writers write) says; and only on an object of
  -- a library or model it may change.
  EXECUTE format('CREATE POLICY qnWrite ON %I.qnProfileAssignment FOR DELETE TO %I '
                 'USING (ObjectId <> 0 '
                 'AND NOT EXISTS (SELECT 1 FROM %I.qnUser u WHERE u.UserId = qnProfileAssignment.ObjectId) '
                 'AND NOT EXISTS (SELECT 1 FROM %I.qnPermissionProfile p '
                 'WHERE p.ProfileId = qnProfileAssignment.ObjectId) '
                 'AND EXISTS (SELECT 1 FROM %I.qnObject o WHERE o.ObjectId = qnProfileAssignment.ObjectId '
                 'AND o.ClassId NOT IN (1, 3, 4) AND ((SELECT %I.qnWritesEverywhere()) '
                 'OR o.ContainerId = ANY (CAST((SELECT %I.qnWritableScopes()) AS INTEGER[])) '
                 'OR o.ObjectId = ANY (CAST((SELECT %I.qnWritableScopes()) AS INTEGER[])))))',
                 repo, wrt, repo, repo, repo, repo, repo, repo);
  -- The functions: members run what the procedures call; the ones that
  -- write what a member may not run with the owner's rights, on a fixed
  -- search path (the repository's schema, the temporary schema last).
  EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO %I', repo, grp);
  EXECUTE format('REVOKE EXECUTE ON FUNCTION %I.qnGrantAccess(TEXT, TEXT) FROM %I', repo, grp);
  EXECUTE format('REVOKE EXECUTE ON FUNCTION %I.qnAccessRoles() FROM %I', repo, grp);
  EXECUTE format('REVOKE EXECUTE ON FUNCTION %I.qnMembership(BOOLEAN, TEXT, TEXT) FROM %I', repo, grp);
  -- A trigger function runs when its table is written, never called.
  FOR t IN SELECT CAST(p.oid AS regprocedure) FROM pg_catalog.pg_proc p
             JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = repo AND p.prorettype = CAST('trigger' AS regtype) LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM %I', t, grp);
  END LOOP;
  -- The numberings: the server's functions hand out numbers; of the
  -- members only administrators (who add users) call them.
  FOREACH t IN ARRAY ARRAY['qnraisenumber(text,bigint)', 'qnnewnumber(text)',
      'qnlastnumber(text)'] LOOP
    IF to_regprocedure(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM %I',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || t) AS TEXT), grp);
    END IF;
  END LOOP;
  FOREACH t IN ARRAY ARRAY['qnnewnumber(text)', 'qnlastnumber(text)'] LOOP
    IF to_regprocedure(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || t) AS TEXT), adm);
    END IF;
  END LOOP;
  -- Object and script numbers: taken by writers, who make objects.
  FOREACH t IN ARRAY ARRAY['qnobjectids(integer)', 'qnobjectidspast()', 'qnscriptnumber()'] LOOP
    IF to_regprocedure(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM %I',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || t) AS TEXT), grp);
      EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || t) AS TEXT), wrt);
    END IF;
  END LOOP;
  FOREACH t IN ARRAY ARRAY['qnsyncmembers()', 'qnmemberschanged()', 'qnsyncusers()',
      'qnsweeplocks(integer)', 'qnsweepsessions()', 'qnnewnumber(text)', 'qnlastnumber(text)',
      'qnraisenumber(text,bigint)', 'qntracestamp()', 'qnsessionend(integer,integer)',
      'qnunlock(integer)', 'qnsessionsendforapp(integer,character varying)', 'qnuserremoved()',
      'qnuseradded()', 'qnsessionopen(text)', 'qnownsession(integer)',
      'qnlocktake(integer,integer,text,text)', 'qnreadversion(integer,integer)',
      'qnreadversionsaved(integer,integer)', 'qndroplocks(integer)',
      'qntracewrite(integer,integer,integer,integer,integer,text)', 'qnobjectids(integer)',
      'qnobjectidspast()', 'qnscriptnumber()', 'qnlocksofgone()', 'qntracenumber()',
      'qnobjectidsnext()', 'qnobjectturnmade()'] LOOP
    IF to_regprocedure(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER SET search_path = pg_catalog, %I, pg_temp',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || t) AS TEXT), repo);
    END IF;
  END LOOP;
  -- What the others read, on the same fixed path (they run with the
  -- caller's rights).
  FOREACH t IN ARRAY ARRAY['qnbackendtoken()', 'qntokenalive(text)', 'qnmanages(text)',
      'qnmaywrite(integer)', 'qnisowner()', 'qnwrites()', 'qnissecurityrecord(integer)',
      'qnwriteseverywhere()', 'qnwritablescopes()', 'qnwritableroots()',
      'qnlockcover(integer,text)', 'qnmodelrowschecked()'] LOOP
    IF to_regprocedure(quote_ident(repo) || '.' || t) IS NOT NULL THEN
      EXECUTE format('ALTER FUNCTION %s SET search_path = pg_catalog, %I, pg_temp',
                     CAST(to_regprocedure(quote_ident(repo) || '.' || t) AS TEXT), repo);
    END IF;
  END LOOP;
  FOREACH t IN ARRAY rights LOOP
    CONTINUE WHEN to_regclass(quote_ident(repo) || '.' || t) IS NULL;
    EXECUTE format('DROP TRIGGER IF EXISTS qnMembersChanged ON %I.%I', repo, t);
    EXECUTE format('CREATE TRIGGER qnMembersChanged AFTER INSERT OR UPDATE OR DELETE ON %I.%I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION %I.qnMembersChanged()', repo, t, repo);
  END LOOP;
  EXECUTE format('ALTER FUNCTION %I.qnAccessRoles() SET search_path = pg_catalog, %I, pg_temp',
                 repo, repo);
  IF master IS NOT NULL AND master <> '' AND to_regclass(quote_ident(master) || '.qnmaster') IS NOT NULL THEN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', master, grp);
    EXECUTE format('GRANT SELECT ON %I.qnMaster TO %I', master, grp);
  END IF;
  -- A repository numbered before the sequences: they start past every
  -- number in use (a removed user's included, wherever it is still named).
  IF to_regprocedure(quote_ident(repo) || '.qnraisenumber(text,bigint)') IS NOT NULL THEN
    PERFORM qnRaiseNumber('session', (SELECT MAX(SessionId) FROM qnSession));
    PERFORM qnRaiseNumber('lock', (SELECT MAX(LockGroup) FROM qnLock));
    PERFORM qnRaiseNumber('user', GREATEST((SELECT MAX(UserId) FROM qnUser),
      (SELECT MAX(UserId) FROM qnProfileAssignment), (SELECT MAX(UserId) FROM qnSession),
      (SELECT MAX(UserId) FROM qnTrace)));
  END IF;
  UPDATE qnNextId SET NextId = GREATEST(NextId, COALESCE((SELECT MAX(Sequence) FROM qnTrace), 0))
   WHERE Kind = 'trace';
  IF to_regclass(quote_ident(repo) || '.qntracetop') IS NOT NULL THEN
    UPDATE qnTraceTop SET Top = GREATEST(Top, COALESCE((SELECT MAX(Sequence) FROM qnTrace), 0));
  END IF;
  PERFORM qnGrantOwnerOnly(repo, grp, wrt, adm);
  DELETE FROM qnAccessRole;
  INSERT INTO qnAccessRole (RoleName) VALUES (grp);
  PERFORM qnSyncMembers();
  RETURN grp;
END
$$ LANGUAGE plpgsql
go
DELETE FROM qnProcedure WHERE Name = 'qn_Repository_Grant'
go
INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Repository_Grant', NULL,
'role text
master text
grantee text out',
'SELECT qnGrantAccess(CAST(:role AS TEXT), CAST(:master AS TEXT)) INTO :grantee')
go
#ENDIF
