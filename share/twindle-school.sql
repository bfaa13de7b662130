-- Twindle's record for a school: every game played on the school's machines, one table on the
-- school's PostgreSQL server, with a role for the pupils' machines, which may only add games, and
-- one for teachers, who read and forget the games of their own classes.
--
-- Run it as the server's superuser in the database made for Twindle (README, "In a school"):
--     sudo -u postgres psql -q -v ON_ERROR_STOP=1 -d twindle -f twindle-school.sql
-- It makes the two group roles (which takes a superuser or a role with CREATEROLE) and gives the
-- tables to the database's owner. Running it again keeps every game and every teacher's classes,
-- and sets the roles' rights and the policies back to what this file says.
SET client_min_messages = warning;
BEGIN;

-- The version of this layout; a game refuses a server whose version it does not know, and this
-- file refuses a database that a later version of it has set up.
CREATE TABLE IF NOT EXISTS twindle_schema (version integer NOT NULL);
DO $$
BEGIN
    IF EXISTS (SELECT FROM twindle_schema WHERE version > 1) THEN
        RAISE EXCEPTION 'this database holds Twindle''s record of version %, and this file sets up version 1: run the file of the newer Twindle',
            (SELECT max(version) FROM twindle_schema);
    END IF;
END
$$;
INSERT INTO twindle_schema (version) SELECT 1 WHERE NOT EXISTS (SELECT FROM twindle_schema);

-- One row per player of a finished game, as each machine's own record keeps it, under the id the
-- machine gave it, so that a row sent twice is kept once. ended_at is UTC,
-- yyyy-MM-ddTHH:mm:ss.zzzZ, which sorts as time does; the flags are 0 and 1. received_at is the
-- server's own time of arrival, which no machine sets.
CREATE TABLE IF NOT EXISTS games (
    id uuid PRIMARY KEY,
    class text NOT NULL,
    ended_at text NOT NULL,
    player text NOT NULL,
    image_set text NOT NULL,
    own_set integer NOT NULL,
    level integer NOT NULL,
    strategy integer NOT NULL,
    scored integer NOT NULL,
    pairs integer NOT NULL,
    tiles_turned integer NOT NULL,
    seconds integer NOT NULL,
    score integer,
    verdict text,
    computer_strength integer,
    received_at timestamptz NOT NULL DEFAULT now()
);
-- One pupil's games of one set in time order (the teacher's charts, Forget This Player), and a
-- class's games in time order (the class overview, its CSV).
CREATE INDEX IF NOT EXISTS games_by_player_set ON games (class, player, image_set, own_set, ended_at);
CREATE INDEX IF NOT EXISTS games_by_class_time ON games (class, ended_at);

-- Which classes each teacher sees: one row per teacher's login and class.
CREATE TABLE IF NOT EXISTS teacher_classes (
    teacher name NOT NULL,
    class text NOT NULL,
    PRIMARY KEY (teacher, class)
);

-- Group roles: no one logs in as them; each machine's login is a member of one.
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'twindle_pupil') THEN
        CREATE ROLE twindle_pupil NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'twindle_teacher') THEN
        CREATE ROLE twindle_teacher NOLOGIN;
    END IF;
END
$$;

-- The tables belong to the database's owner, who adds teachers' classes and sees every row; the
-- superuser who ran this file keeps nothing of its own here.
DO $$
DECLARE
    owner name := (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database());
BEGIN
    EXECUTE format('ALTER TABLE twindle_schema OWNER TO %I', owner);
    EXECUTE format('ALTER TABLE games OWNER TO %I', owner);
    EXECUTE format('ALTER TABLE teacher_classes OWNER TO %I', owner);
END
$$;

-- No login but the owner's may make objects beside the tables (the default since PostgreSQL 15,
-- not on a database made by an older server), so that none can shadow what a teacher's query names.
DO $$
BEGIN
    IF EXISTS (SELECT FROM pg_namespace WHERE nspname = 'public') THEN
        REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    END IF;
END
$$;

REVOKE ALL ON twindle_schema, games, teacher_classes FROM PUBLIC;
REVOKE ALL ON twindle_schema, games, teacher_classes FROM twindle_pupil, twindle_teacher;
-- A pupil's machine adds games, with every column but the server's time of arrival, and reads
-- nothing but the layout's version: it neither sees, changes nor deletes a game, its own included.
GRANT SELECT ON twindle_schema TO twindle_pupil, twindle_teacher;
GRANT INSERT (id, class, ended_at, player, image_set, own_set, level, strategy, scored, pairs, tiles_turned,
              seconds, score, verdict, computer_strength)
    ON games TO twindle_pupil, twindle_teacher;
-- A teacher's machine also records its own games, and reads and forgets those of her classes.
GRANT SELECT, DELETE ON games TO twindle_teacher;
GRANT SELECT ON teacher_classes TO twindle_teacher;

ALTER TABLE games ENABLE ROW LEVEL SECURITY;
ALTER TABLE teacher_classes ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS games_added ON games;
DROP POLICY IF EXISTS games_of_own_classes ON games;
DROP POLICY IF EXISTS games_forgotten_in_own_classes ON games;
DROP POLICY IF EXISTS own_classes ON teacher_classes;
-- A game may be filed under any class: the pupils' machines share one login, and the class is the
-- machine's own setting, so the server cannot tell a wrong class from a right one.
CREATE POLICY games_added ON games FOR INSERT TO twindle_pupil, twindle_teacher WITH CHECK (true);
CREATE POLICY games_of_own_classes ON games FOR SELECT TO twindle_teacher
    USING (class IN (SELECT class FROM teacher_classes WHERE teacher = current_user));
CREATE POLICY games_forgotten_in_own_classes ON games FOR DELETE TO twindle_teacher
    USING (class IN (SELECT class FROM teacher_classes WHERE teacher = current_user));
CREATE POLICY own_classes ON teacher_classes FOR SELECT TO twindle_teacher
    USING (teacher = current_user);

COMMIT;
