-- Who reaches the repository's tables on PostgreSQL: one group role, and
-- nobody else. The group is the role the repository's settings name, or
-- one of the repository's own ("qn_<database>_<schema>"), made when
-- missing. It gets what the client needs and nothing more: the schema, the
-- rows of every table, and only reading of the procedure definitions (which
-- every client runs) and of the record of the group itself. Nothing stays
-- granted to PUBLIC, so a login of the cluster that is no member can
-- neither read nor change a table. The logins of the repository's users
-- become members. Run at the creation and at every schema update, so that
-- a repository made with grants to PUBLIC loses them.
#IF DBMS == POSTGRESQL
CREATE TABLE IF NOT EXISTS qnAccessRole (
  RoleName VARCHAR(128) NOT NULL
)
go
-- The role name and the master's schema arrive as values (bound by the
-- caller); they enter the statements as quoted identifiers only. A group
-- a former setting named loses what it had.
CREATE OR REPLACE FUNCTION qnGrantAccess(named TEXT, master TEXT) RETURNS VARCHAR(128) AS $$
DECLARE
  repo TEXT := current_schema();
  grp TEXT;
  login TEXT;
BEGIN
  grp := lower(btrim(COALESCE(named, '')));
  IF grp = '' OR grp = 'public' THEN
    grp := (SELECT lower(RoleName) FROM qnAccessRole LIMIT 1);
  END IF;
  IF grp IS NULL OR grp = '' OR grp = 'public' THEN
    grp := left('qn_' || lower(current_database()) || '_' || lower(repo), 63);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = grp) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', grp);
  END IF;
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
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', repo, grp);
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %I', repo, grp);
  EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON %I.qnProcedure, %I.qnAccessRole FROM %I',
                 repo, repo, grp);
  EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO %I', repo, grp);
  EXECUTE format('REVOKE EXECUTE ON FUNCTION %I.qnGrantAccess(TEXT, TEXT) FROM %I', repo, grp);
  IF master IS NOT NULL AND master <> '' AND to_regclass(quote_ident(master) || '.qnmaster') IS NOT NULL THEN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', master, grp);
    EXECUTE format('GRANT SELECT ON %I.qnMaster TO %I', master, grp);
  END IF;
  FOR login IN SELECT DISTINCT u.ServerName FROM qnUser u
      JOIN pg_catalog.pg_roles r ON r.rolname = u.ServerName
      WHERE u.ServerName <> current_user AND NOT pg_has_role(u.ServerName, grp, 'MEMBER') LOOP
    EXECUTE format('GRANT %I TO %I', grp, login);
  END LOOP;
  DELETE FROM qnAccessRole;
  INSERT INTO qnAccessRole (RoleName) VALUES (grp);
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
