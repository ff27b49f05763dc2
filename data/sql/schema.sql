-- Reference database of ZOR NX ("ZOR nx.db" in the application folder).
--
-- Tables, columns and index names are those the program's SQL uses, accents
-- and blanks included; SQL text quotes such names ("Hauteur totale") or puts
-- them in square brackets ([Hauteur totale]), which SQLite accepts too.
--
-- Conventions:
-- * Yes/no columns hold -1 (yes) and 0 (no), so that "Caché=0" and
--   "ElementRemplacement=-1 or ElementRemplacement=1" work unchanged.
-- * Text columns compare without regard to ASCII case (COLLATE NOCASE), as the
--   program's look-ups expect: "nx8" finds "NX8". Trailing blanks are kept and
--   significant: the voltage class is stored "BT " and looked up with "BT ".
-- * Numbers are REAL; the units are those of the catalogue editors
--   (mm², mm, kg/m, daN/mm², 1/°C, daN; heights in m, efforts in kN, Pa).
-- * Data columns accept Null: the readers have a rule for each Null.
--
-- This file only creates empty tables; data/sql/catalogue.sql fills them.

-- One row per cable type.
CREATE TABLE "Câble" (
  "Id"                          INTEGER PRIMARY KEY AUTOINCREMENT,
  "Nom"                         TEXT NOT NULL COLLATE NOCASE,
  "Type"                        TEXT COLLATE NOCASE,   -- Cuivre, Coaxial, Fibre; N, I: electricity network
  "Section réelle"              REAL,                  -- mm²
  "Diamètre"                    REAL,                  -- mm
  "Masse linéique"              REAL,                  -- kg/m
  "Module d'Young"              REAL,                  -- daN/mm²
  "Coef de dilatation"          REAL,                  -- 1/°C
  "Charge de rupture nominale"  REAL,                  -- daN
  "Description"                 TEXT COLLATE NOCASE,
  "ElementBase"                 INTEGER NOT NULL DEFAULT 0  -- -1: delivered with the database
);
CREATE UNIQUE INDEX "Nom" ON "Câble" ("Nom");

-- One row per pole type; a reference may appear on several rows.
CREATE TABLE "Support" (
  "RefMirald"                   TEXT COLLATE NOCASE,   -- reference used by the studies
  "Nom"                         TEXT COLLATE NOCASE,   -- full name
  "Classe"                      TEXT COLLATE NOCASE,   -- class code
  "Nature"                      TEXT COLLATE NOCASE,   -- NX, BO, BE, F, FM, PO, ML, AU
  "Hauteur totale"              REAL,                  -- m
  "Effort nominal"              REAL,                  -- kN
  "Tau"                         REAL,                  -- 0: equal resistance in every direction
  "Effort transversal en DP"    REAL,                  -- kN, wood poles
  "Tau en DP"                   REAL,
  "Description"                 TEXT COLLATE NOCASE,   -- "Bois ERDF", "Béton ERDF": electricity network
  "Caché"                       INTEGER NOT NULL DEFAULT 0,  -- -1: hidden from lists and searches
  "ElementBase"                 INTEGER NOT NULL DEFAULT 0,  -- -1: delivered with the database
  "ElementRemplacement"         INTEGER,               -- -1 or 1: may be proposed as replacement
  "Image"                       TEXT                   -- picture file in the folder BMP
);
CREATE INDEX "IndNom" ON "Support" ("RefMirald");

-- One row per climatic hypothesis and voltage class.
CREATE TABLE "Hypothèse" (
  "Nom"                          TEXT COLLATE NOCASE,  -- A…: wind, B…: cold, DP…: permanent deformation, G1
  "Volt"                         TEXT,                 -- "BT " with its trailing blank
  "Température"                  REAL,                 -- °C
  "Pression de Vent conducteurs" REAL,                 -- Pa
  "Description"                  TEXT COLLATE NOCASE,
  "Complementaire"               INTEGER,              -- 0: nominal; other: complementary (elastic limit)
  "Caché"                        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "IndNom et Volt, non caché" ON "Hypothèse" ("Nom", "Volt", "Caché");

-- One row of settings. Version and FichierCOMAC appeared with version 1.17.
CREATE TABLE "Config" (
  "Version"                        VARCHAR(10),
  "FichierCOMAC"                   VARCHAR(200),
  "ForfaitBranchementCuivreNX"     REAL,   -- daN per copper connection
  "ForfaitBranchementFibreNX"      REAL,   -- daN per fibre connection
  "ForfaitBranchementCuivreNX_DP"  REAL,   -- the same under the DP hypothesis
  "ForfaitBranchementFibreNX_DP"   REAL,
  "ForfaitBranchement"             REAL,   -- older columns, kept for compatibility
  "ForfaitBranchementFibre"        REAL,
  "ForfaitBranchement_DP"          REAL,
  "ForfaitBranchementFibre_DP"     REAL,
  "ForfaitBranchementFibreERDF"    REAL
);

-- Standard sag tables: six rows, Numero 0 to 5, by increasing span.
CREATE TABLE "Fleche" (
  "Numero"  INTEGER PRIMARY KEY,
  "Portee"  REAL,   -- m
  "Fleche"  REAL    -- m, at 15 °C
);
CREATE TABLE "FlecheERDF" (
  "Numero"  INTEGER PRIMARY KEY,
  "Portee"  REAL,
  "Fleche"  REAL
);
