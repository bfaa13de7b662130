-- Twindle's record for a school: every game played on the school's machines, one table on the
-- school's PostgreSQL server, with a role for the pupils' machines, which may only add games, and
-- one for teachers, who read and forget the games of their own classes.
--
-- Run it as the owner of the database made for Twindle (README, "In a school"):
--     psql --set ON_ERROR_STOP=1 -d twindle -f twindle-school.sql
-- Running it again changes nothing that is there: a later version of the file adds what it adds.
BEGIN;

-- The version of this layout; a game refuses a server whose version it does not know.
CREATE TABLE IF NOT EXISTS twindle_schema (version integer NOT NULL);
INSERT INTO twindle_schema (version) SELECT 1 WHERE NOT EXISTS (SELECT FROM twindle_schema);

-- One row per player of a finished game, as each machine's own record keeps it, under the id the
-- machine gave it, so that a row sent twice is kept once. ended_at is UTC,
-- yyyy-MM-ddTHH:mm:ss.zzzZ, which sorts as time does; the flags are 0 and 1.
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
CREATE INDEX IF NOT EXISTS games_by_player_set ON games (class, player, image_set, own_set, ended_at);
CREATE INDEX IF NOT EXISTS games_by_class_time ON games (class, ended_at);

-- Which classes each teacher sees: one row per teacher's login and class.
CREATE TABLE IF NOT EXISTS teacher_classes (
    teacher name NOT NULL,
    class text NOT NULL,
    PRIMARY KEY (teacher, class)
);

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

REVOKE ALL ON twindle_schema, games, teacher_classes FROM PUBLIC;
REVOKE ALL ON twindle_schema, games, teacher_classes FROM twindle_pupil, twindle_teacher;
-- A pupil's machine adds games and reads nothing but the layout's version.
GRANT SELECT ON twindle_schema TO twindle_pupil, twindle_teacher;
GRANT INSERT ON games TO twindle_pupil, twindle_teacher;
-- A teacher's machine also records its own games, and reads and forgets those of her classes.
GRANT SELECT, DELETE ON games TO twindle_teacher;
GRANT SELECT ON teacher_classes TO twindle_teacher;

ALTER TABLE games ENABLE ROW LEVEL SECURITY;
ALTER TABLE teacher_classes ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS games_added ON games;
DROP POLICY IF EXISTS games_of_own_classes ON games;
DROP POLICY IF EXISTS games_forgotten_in_own_classes ON games;
DROP POLICY IF EXISTS own_classes ON teacher_classes;
CREATE POLICY games_added ON games FOR INSERT TO twindle_pupil, twindle_teacher WITH CHECK (true);
CREATE POLICY games_of_own_classes ON games FOR SELECT TO twindle_teacher
    USING (class IN (SELECT class FROM teacher_classes WHERE teacher = current_user));
CREATE POLICY games_forgotten_in_own_classes ON games FOR DELETE TO twindle_teacher
    USING (class IN (SELECT class FROM teacher_classes WHERE teacher = current_user));
CREATE POLICY own_classes ON teacher_classes FOR SELECT TO twindle_teacher
    USING (teacher = current_user);

COMMIT;
