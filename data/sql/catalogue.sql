-- Catalogue delivered with ZOR NX: climatic hypotheses, cable types, pole
-- types, settings and standard sag tables. Run after schema.sql.
--
-- THE VALUES ARE INDICATIVE. They are plausible engineering values chosen so
-- that every feature of the program works on this catalogue; they are not the
-- operator's reference data. The operator's own values are entered through
-- the program's catalogue editors (poles, cables, sag tables, connection lump
-- sums), which write into "ZOR nx.db" beside the program; the build never
-- replaces an existing "ZOR nx.db".
--
-- Every row delivered here has ElementBase = -1. Yes/no columns hold -1 / 0.

-- ---------------------------------------------------------------------------
-- Climatic hypotheses, voltage class "BT " (with its trailing blank).
-- Basis: the usual overhead-line hypotheses of French practice: a wind
-- hypothesis at 15 °C (A) and a cold hypothesis with reduced wind (B). The
-- wind pressures are those usually taken on cylindrical conductors: 480 Pa
-- in a normal-wind zone, 570 Pa in a strong-wind zone, 180 Pa with the cold;
-- the cyclone value (A3, built-up areas of exposed overseas departments) is
-- an indicative 1000 Pa. DP (permanent deformation of wood poles) goes with
-- the cold hypothesis of the same digit (B1 gives DP1, B2 gives DP2) and
-- takes its temperature and wind. G1 (ice) is the complementary hypothesis:
-- the calculation divides its efforts by 1.6 (1.7 on metal poles); the ice
-- sleeve itself is not modelled, only the temperature and wind: -5 °C, the
-- temperature at which ice and hoarfrost form on conductors, with the reduced
-- wind of the cold hypotheses (180 Pa).
-- Two HTA rows show that a name may exist for several voltage classes (the
-- calculation only asks for "BT "); B3 is a hidden, withdrawn hypothesis.
INSERT INTO "Hypothèse" ("Nom","Volt","Température","Pression de Vent conducteurs","Description","Complementaire","Caché") VALUES
  ('A1',  'BT ',  15,  480, 'A1 : Zone à vent normal',                                             0,  0),
  ('A2',  'BT ',  15,  570, 'A2 : Zone à vent fort',                                               0,  0),
  ('A3',  'BT ',  15, 1000, 'A3 : cyclône en agglomération',                                       0,  0),
  ('B1',  'BT ', -10,  180, 'B1 : froid normal (-10 °C)',                                          0,  0),
  ('B2',  'BT ', -20,  180, 'B2 : très froid (-20°c)',                                             0,  0),
  ('DP1', 'BT ', -10,  180, 'DP1 : Déformation Permanente pour les poteaux Bois, associée au froid normal', 0, 0),
  ('DP2', 'BT ', -20,  180, 'DP2 : Déformation Permanente pour les poteaux Bois, associée au très froid',   0, 0),
  ('G1',  'BT ',  -5,  180, 'G1 : Givre 1kg/m : à n''utiliser qu''à titre exceptionnel',             1,  0),
  ('A1',  'HTA',  15,  480, 'A1 : Zone à vent normal (réseau HTA)',                                0,  0),
  ('B1',  'HTA', -10,  180, 'B1 : froid normal (-10 °C) (réseau HTA)',                             0,  0),
  ('B3',  'BT ', -25,  180, 'B3 : grand froid (-25 °C), hypothèse retirée',                        0, -1);

-- ---------------------------------------------------------------------------
-- Cable types. Units of the table: mm², mm, kg/m, daN/mm², 1/°C, daN.
-- "Section réelle" is the section that carries the tension (steel messenger
-- of self-supporting copper and coaxial cables, strength members of the
-- dielectric fibre cables, the whole conductor or the neutral messenger of
-- electricity-network cables); "Module d'Young", "Coef de dilatation" and the
-- breaking load per mm² of that section are those of its material:
--   stranded steel messenger            19000 daN/mm², 11.5e-6 /°C, ~125 daN/mm²
--   copper-clad steel wire (1-pair drop) 15000 daN/mm², 13e-6 /°C,   ~80 daN/mm²
--   aramid yarns of ADSS fibre cables    7000 daN/mm²,  1.5e-6 /°C,  ~55 daN/mm²
--   glass rods of fibre drop cables      5000 daN/mm²,  8e-6 /°C,    ~50 daN/mm²
--   aluminium alloy (almélec)            6200 daN/mm²,  23e-6 /°C,   ~32 daN/mm²
--   aluminium conductors (2 x 16)        6200 daN/mm²,  23e-6 /°C,   ~16 daN/mm²
--   hard-drawn copper                   11600 daN/mm²,  17e-6 /°C,   ~40 daN/mm²
-- (the breaking load is the section times that figure, rounded). Diameters
-- and linear masses are those of usual catalogue sizes of each cable.
-- Types "N" (bare conductors) and "I" (insulated twisted cables) are the
-- electricity network's, listed only for electricity-network poles.
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young","Coef de dilatation","Charge de rupture nominale","Description","ElementBase") VALUES
  ('CU 1P BRANCHEMENT', 'Cuivre',   1.1,  4.0, 0.020, 15000, 0.0000130,   90, 'Câble de branchement cuivre 1 paire 6/10, porteur incorporé', -1),
  ('CU 7P 6/10',        'Cuivre',   2.5,  9.5, 0.110, 19000, 0.0000115,  320, 'Câble cuivre autoporté 7 paires 6/10',                       -1),
  ('CU 14P 6/10',       'Cuivre',   4.0, 11.5, 0.160, 19000, 0.0000115,  500, 'Câble cuivre autoporté 14 paires 6/10',                      -1),
  ('CU 28P 6/10',       'Cuivre',   6.2, 14.0, 0.260, 19000, 0.0000115,  780, 'Câble cuivre autoporté 28 paires 6/10',                      -1),
  ('CU 56P 6/10',       'Cuivre',   9.6, 18.0, 0.450, 19000, 0.0000115, 1200, 'Câble cuivre autoporté 56 paires 6/10',                      -1),
  ('CU 112P 4/10',      'Cuivre',   9.6, 19.5, 0.520, 19000, 0.0000115, 1200, 'Câble cuivre autoporté 112 paires 4/10',                     -1),
  ('CU 224P 4/10',      'Cuivre',  15.9, 25.0, 0.950, 19000, 0.0000115, 1950, 'Câble cuivre autoporté 224 paires 4/10',                     -1),
  ('COAX 11 AUTOPORTE', 'Coaxial',  2.0, 13.0, 0.130, 19000, 0.0000115,  250, 'Câble coaxial autoporté type 11',                            -1),
  ('COAX 17 AUTOPORTE', 'Coaxial',  3.1, 17.5, 0.240, 19000, 0.0000115,  380, 'Câble coaxial autoporté type 17',                            -1),
  ('COAX QR 540',       'Coaxial',  3.8, 21.0, 0.330, 19000, 0.0000115,  470, 'Câble coaxial de distribution QR 540 sur porteur',           -1),
  ('FO 6 BRANCHEMENT',  'Fibre',    1.2,  5.0, 0.025,  5000, 0.0000080,   60, 'Câble optique de branchement 1 à 6 fibres',                  -1),
  ('FO 12 ADSS',        'Fibre',    4.5,  9.0, 0.065,  7000, 0.0000015,  250, 'Câble optique aérien autoporté diélectrique 12 fibres',      -1),
  ('FO 24 ADSS',        'Fibre',    5.0,  9.6, 0.075,  7000, 0.0000015,  280, 'Câble optique aérien autoporté diélectrique 24 fibres',      -1),
  ('FO 48 ADSS',        'Fibre',    6.0, 10.5, 0.090,  7000, 0.0000015,  330, 'Câble optique aérien autoporté diélectrique 48 fibres',      -1),
  ('FO 72 ADSS',        'Fibre',    7.0, 11.5, 0.105,  7000, 0.0000015,  380, 'Câble optique aérien autoporté diélectrique 72 fibres',      -1),
  ('FO 144 ADSS',       'Fibre',   10.0, 14.0, 0.160,  7000, 0.0000015,  540, 'Câble optique aérien autoporté diélectrique 144 fibres',     -1),
  ('FO 288 ADSS',       'Fibre',   14.0, 17.0, 0.240,  7000, 0.0000015,  760, 'Câble optique aérien autoporté diélectrique 288 fibres',     -1),
  ('ALMELEC 34.4',      'N',       34.4,  7.5, 0.094,  6200, 0.0000230, 1110, 'Conducteur nu almélec 34,4 mm²',                             -1),
  ('ALMELEC 54.6',      'N',       54.6,  9.5, 0.150,  6200, 0.0000230, 1760, 'Conducteur nu almélec 54,6 mm²',                             -1),
  ('ALMELEC 75.5',      'N',       75.5, 11.3, 0.208,  6200, 0.0000230, 2430, 'Conducteur nu almélec 75,5 mm²',                             -1),
  ('CUIVRE NU 29.3',    'N',       29.3,  7.0, 0.263, 11600, 0.0000170, 1180, 'Conducteur nu cuivre 29,3 mm²',                              -1),
  ('TORSADE 2X16',      'I',       32.0, 15.0, 0.130,  6200, 0.0000230,  500, 'Câble torsadé BT 2 x 16 mm² autoporteur (éclairage public)',  -1),
  ('TORSADE 3X35+54.6', 'I',       54.6, 28.0, 0.560,  6200, 0.0000230, 1660, 'Câble torsadé BT 3 x 35 mm² sur neutre porteur 54,6 mm²',    -1),
  ('TORSADE 3X70+54.6', 'I',       54.6, 34.0, 0.900,  6200, 0.0000230, 1660, 'Câble torsadé BT 3 x 70 mm² sur neutre porteur 54,6 mm²',    -1),
  ('TORSADE 3X150+70',  'I',       70.0, 44.0, 1.650,  6200, 0.0000230, 2050, 'Câble torsadé BT 3 x 150 mm² sur neutre porteur 70 mm²',     -1);

-- ---------------------------------------------------------------------------
-- Pole types. Heights in m, nominal efforts in kN (effort at the top the pole
-- type is rated for), DP effort in kN for wood poles (about half the nominal
-- effort: the permanent-deformation limit of wood under the cold hypothesis).
-- Nominal efforts: single wood poles from 1.2 kN (6 m) to 3.2 kN (12 m),
-- rising with height and diameter; spliced poles about 1.8 times, coupled
-- poles about 2 times, guyed poles and H frames 2 to 3.5 times a single pole
-- of the same height; single composite poles 2 to 4 kN (coupled and H frame
-- types up to 8 kN) and metal poles and masts 2.5 to 10 kN, the usual ranges
-- of makers' catalogues; coupled "MIN"/"MAX" versions differ by the section
-- of their elements.
-- Tau 0: the pole is equally strong in every direction (round pole, the
-- resultant is compared); Tau 2 for coupled poles and 3 for H frames: the
-- pole is that many times stronger in the plane of the pair (its Y axis,
-- the pole being turned to face the line) than across it.
-- Class codes are those the calculation, the symbols, the proposal filter
-- and the annexes test: NX wood, NXM spliced wood, F composite, S metal;
-- NXX, NXY, NXMX, NXMY, FX, FY, MLX coupled; NXZ, NXMZ guyed; HNX, HNXM, HF
-- H frames; JNX, JNXM, JE, JC, MLJ strutted; P small post; ML, E, C, ER, MLS
-- metal masts; A, B, D the electricity network's concrete poles.
-- Reference conventions used by the proposal filter: a reference of wood
-- begins with "B", composite "F" ("FR", "FL", "FC"), metal "M"; the last digit
-- is the height (7, 8, 0 for 10 m); "MIN"/"MAX" the light and heavy version;
-- "ANC" an anchoring pole; "S30", "S45", "D30", "D45" the reinforcement kits
-- (single or double strut at 30 or 45 degrees).
-- ElementRemplacement -1 or 1: the type may be proposed as a replacement or
-- reinforcement; the search takes candidates of exactly 7, 7.5, 8, 10 m, or
-- of at most 7 m for a pole below 7 m.
INSERT INTO "Support" ("RefMirald","Nom","Classe","Nature","Hauteur totale","Effort nominal","Tau","Effort transversal en DP","Tau en DP","Description","Caché","ElementBase","ElementRemplacement","Image") VALUES
  -- Wood poles, single.
  ('B36',         'Poteau bois 6 m',                     'NX',   'NX', 6,   1.2, 0, 0.6,  0, 'Poteau bois 6 m',                        0, -1,  0, NULL),
  ('B365',        'Poteau bois 6,5 m',                   'NX',   'NX', 6.5, 1.4, 0, 0.7,  0, 'Poteau bois 6,5 m',                      0, -1,  0, NULL),
  ('B37',         'Poteau bois 7 m',                     'NX',   'NX', 7,   1.6, 0, 0.8,  0, 'Poteau bois 7 m',                        0, -1, -1, NULL),
  ('B375',        'Poteau bois 7,5 m',                   'NX',   'NX', 7.5, 1.8, 0, 0.9,  0, 'Poteau bois 7,5 m',                      0, -1, -1, NULL),
  ('B38',         'Poteau bois 8 m',                     'NX',   'NX', 8,   2.0, 0, 1.0,  0, 'Poteau bois 8 m',                        0, -1, -1, NULL),
  ('B39',         'Poteau bois 9 m',                     'NX',   'NX', 9,   2.3, 0, 1.15, 0, 'Poteau bois 9 m',                        0, -1,  0, NULL),
  ('BS0',         'Poteau bois renforcé 10 m',           'NX',   'NX', 10,  2.5, 0, 1.25, 0, 'Poteau bois renforcé 10 m',              0, -1, -1, NULL),
  ('BS2',         'Poteau bois renforcé 12 m',           'NX',   'NX', 12,  3.2, 0, 1.6,  0, 'Poteau bois renforcé 12 m',              0, -1,  0, NULL),
  ('B47',         'Poteau bois fort 7 m',                'NX',   'NX', 7,   2.5, 0, 1.25, 0, 'Poteau bois fort 7 m',                   0, -1, -1, NULL),
  ('B48',         'Poteau bois fort 8 m',                'NX',   'NX', 8,   2.5, 0, 1.25, 0, 'Poteau bois fort 8 m',                   0, -1, -1, NULL),
  ('BO7',         'Poteau bois 7 m (ancienne nomenclature)', 'NX', 'BO', 7, 1.6, 0, 0.8,  0, 'Poteau bois 7 m, ancienne nomenclature', 0, -1,  0, NULL),
  ('BO8',         'Poteau bois 8 m (ancienne nomenclature)', 'NX', 'BO', 8, 2.0, 0, 1.0,  0, 'Poteau bois 8 m, ancienne nomenclature', 0, -1,  0, NULL),
  -- Wood poles, spliced (moisés).
  ('B37 MOI',     'Poteau bois moisé 7 m',               'NXM',  'NX', 7,   3.2, 0, 1.6,  0, 'Poteau bois moisé 7 m',                  0, -1, -1, NULL),
  ('B38 MOI',     'Poteau bois moisé 8 m',               'NXM',  'NX', 8,   3.6, 0, 1.8,  0, 'Poteau bois moisé 8 m',                  0, -1, -1, NULL),
  ('BS0 MOI',     'Poteau bois moisé 10 m',              'NXM',  'NX', 10,  4.0, 0, 2.0,  0, 'Poteau bois moisé 10 m',                 0, -1, -1, NULL),
  -- Wood poles, coupled, guyed, H frames, strutted.
  ('B38 X',       'Poteaux bois couplés 8 m (X)',        'NXX',  'NX', 8,   4.0, 2, 2.0,  2, 'Poteaux bois couplés 8 m',               0, -1, -1, NULL),
  ('B38 Y',       'Poteaux bois couplés 8 m (Y)',        'NXY',  'NX', 8,   4.0, 2, 2.0,  2, 'Poteaux bois couplés 8 m',               0, -1, -1, NULL),
  ('BS0 X',       'Poteaux bois couplés 10 m (X)',       'NXX',  'NX', 10,  5.0, 2, 2.5,  2, 'Poteaux bois couplés 10 m',              0, -1, -1, NULL),
  ('B38 MX',      'Poteaux bois moisés couplés 8 m (X)', 'NXMX', 'NX', 8,   6.0, 2, 3.0,  2, 'Poteaux bois moisés couplés 8 m',        0, -1, -1, NULL),
  ('B38 MY',      'Poteaux bois moisés couplés 8 m (Y)', 'NXMY', 'NX', 8,   6.0, 2, 3.0,  2, 'Poteaux bois moisés couplés 8 m',        0, -1, -1, NULL),
  ('B38 Z',       'Poteau bois haubané 8 m',             'NXZ',  'NX', 8,   5.0, 0, 2.5,  0, 'Poteau bois haubané 8 m',                0, -1, -1, NULL),
  ('BS0 Z',       'Poteau bois haubané 10 m',            'NXZ',  'NX', 10,  5.5, 0, 2.7,  0, 'Poteau bois haubané 10 m',               0, -1, -1, NULL),
  ('B38 MZ',      'Poteau bois moisé haubané 8 m',       'NXMZ', 'NX', 8,   6.5, 0, 3.2,  0, 'Poteau bois moisé haubané 8 m',          0, -1, -1, NULL),
  ('B38 H',       'Portique bois 8 m',                   'HNX',  'NX', 8,   5.0, 3, 2.5,  3, 'Portique bois 8 m',                      0, -1, -1, NULL),
  ('BS0 H',       'Portique bois 10 m',                  'HNX',  'NX', 10,  6.0, 3, 3.0,  3, 'Portique bois 10 m',                     0, -1, -1, NULL),
  ('B38 MH',      'Portique bois moisé 8 m',             'HNXM', 'NX', 8,   7.0, 3, 3.5,  3, 'Portique bois moisé 8 m',                0, -1, -1, NULL),
  ('B38 J',       'Poteau bois avec jambe de force 8 m', 'JNX',  'NX', 8,   3.5, 0, 1.75, 0, 'Poteau bois avec jambe de force 8 m',    0, -1, -1, NULL),
  ('B38 MJ',      'Poteau bois moisé avec jambe de force 8 m', 'JNXM', 'NX', 8, 4.5, 0, 2.25, 0, 'Poteau bois moisé avec jambe de force 8 m', 0, -1, -1, NULL),
  -- Reinforcement kits on wood poles, and a wood anchoring pole.
  ('B37 S30',     'Renfort simple 30° sur poteau bois 7 m', 'JNXM', 'NX', 7, 3.5, 0, 1.75, 0, 'Renfort par jambe de force simple à 30°', 0, -1, 1, NULL),
  ('B38 S30',     'Renfort simple 30° sur poteau bois 8 m', 'JNXM', 'NX', 8, 3.8, 0, 1.9,  0, 'Renfort par jambe de force simple à 30°', 0, -1, 1, NULL),
  ('B38 S45',     'Renfort simple 45° sur poteau bois 8 m', 'JNXM', 'NX', 8, 4.2, 0, 2.1,  0, 'Renfort par jambe de force simple à 45°', 0, -1, 1, NULL),
  ('B38 D30',     'Renfort double 30° sur poteau bois 8 m', 'HNXM', 'NX', 8, 6.5, 3, 3.2,  3, 'Renfort par jambes de force doubles à 30°', 0, -1, 1, NULL),
  ('B38 D45',     'Renfort double 45° sur poteau bois 8 m', 'HNXM', 'NX', 8, 7.5, 3, 3.7,  3, 'Renfort par jambes de force doubles à 45°', 0, -1, 1, NULL),
  ('B38 ANC',     'Poteau bois d''ancrage 8 m',          'NXMX', 'NX', 8,   7.0, 2, 3.5,  2, 'Poteau bois d''ancrage 8 m',             0, -1,  1, NULL),
  -- Composite poles (no DP effort: the DP hypothesis concerns wood only).
  ('FR6',         'Poteau composite 6 m',                'F',    'F',  6,   2.5, 0, 0, 0, 'Poteau composite 6 m',                      0, -1, -1, NULL),
  ('FR7',         'Poteau composite 7 m',                'F',    'F',  7,   3.0, 0, 0, 0, 'Poteau composite 7 m',                      0, -1, -1, NULL),
  ('FR75',        'Poteau composite 7,5 m',              'F',    'F',  7.5, 3.0, 0, 0, 0, 'Poteau composite 7,5 m',                    0, -1, -1, NULL),
  ('FR8',         'Poteau composite 8 m',                'F',    'F',  8,   3.0, 0, 0, 0, 'Poteau composite 8 m',                      0, -1, -1, NULL),
  ('FR0',         'Poteau composite 10 m',               'F',    'F',  10,  3.5, 0, 0, 0, 'Poteau composite 10 m',                     0, -1, -1, NULL),
  ('FR12',        'Poteau composite 12 m',               'F',    'F',  12,  4.0, 0, 0, 0, 'Poteau composite 12 m',                     0, -1,  0, NULL),
  ('FL7',         'Poteau composite léger 7 m',          'F',    'F',  7,   2.0, 0, 0, 0, 'Poteau composite léger 7 m',                0, -1, -1, NULL),
  ('FL8',         'Poteau composite léger 8 m',          'F',    'F',  8,   2.0, 0, 0, 0, 'Poteau composite léger 8 m',                0, -1, -1, NULL),
  ('FC7 MIN',     'Poteaux composites couplés 7 m, version légère', 'FX', 'F', 7,  4.0, 2, 0, 0, 'Poteaux composites couplés 7 m', 0, -1, -1, NULL),
  ('FC7 MAX',     'Poteaux composites couplés 7 m, version forte',  'FX', 'F', 7,  6.0, 2, 0, 0, 'Poteaux composites couplés 7 m', 0, -1, -1, NULL),
  ('FC8 MIN',     'Poteaux composites couplés 8 m, version légère', 'FX', 'F', 8,  4.0, 2, 0, 0, 'Poteaux composites couplés 8 m', 0, -1, -1, NULL),
  ('FC8 MAX',     'Poteaux composites couplés 8 m, version forte',  'FX', 'F', 8,  6.0, 2, 0, 0, 'Poteaux composites couplés 8 m', 0, -1, -1, NULL),
  ('FC0 MIN',     'Poteaux composites couplés 10 m, version légère', 'FX', 'F', 10, 4.5, 2, 0, 0, 'Poteaux composites couplés 10 m', 0, -1, -1, NULL),
  ('FC0 MAX',     'Poteaux composites couplés 10 m, version forte',  'FX', 'F', 10, 7.0, 2, 0, 0, 'Poteaux composites couplés 10 m', 0, -1, -1, NULL),
  ('FC7 ANC MIN', 'Ancrage composite couplé 7 m, version légère',  'FY', 'F', 7,  4.5, 2, 0, 0, 'Ancrage composite couplé 7 m',  0, -1, -1, NULL),
  ('FC7 ANC MAX', 'Ancrage composite couplé 7 m, version forte',   'FY', 'F', 7,  6.5, 2, 0, 0, 'Ancrage composite couplé 7 m',  0, -1, -1, NULL),
  ('FC8 ANC MIN', 'Ancrage composite couplé 8 m, version légère',  'FY', 'F', 8,  4.5, 2, 0, 0, 'Ancrage composite couplé 8 m',  0, -1, -1, NULL),
  ('FC8 ANC MAX', 'Ancrage composite couplé 8 m, version forte',   'FY', 'F', 8,  6.5, 2, 0, 0, 'Ancrage composite couplé 8 m',  0, -1, -1, NULL),
  ('FC0 ANC MIN', 'Ancrage composite couplé 10 m, version légère', 'FY', 'F', 10, 5.0, 2, 0, 0, 'Ancrage composite couplé 10 m', 0, -1, -1, NULL),
  ('FC0 ANC MAX', 'Ancrage composite couplé 10 m, version forte',  'FY', 'F', 10, 7.5, 2, 0, 0, 'Ancrage composite couplé 10 m', 0, -1, -1, NULL),
  ('FR8 H',       'Portique composite 8 m',              'HF',   'F',  8,   8.0, 3, 0, 0, 'Portique composite 8 m',                    0, -1, -1, NULL),
  -- Metal poles and masts.
  ('MR7',         'Poteau métallique rond 7 m',          'S',    'FM', 7,   3.5, 0, 0, 0, 'Poteau métallique rond 7 m',                0, -1,  1, NULL),
  ('MR8',         'Poteau métallique rond 8 m',          'S',    'FM', 8,   3.5, 0, 0, 0, 'Poteau métallique rond 8 m',                0, -1,  1, NULL),
  ('MS8',         'Poteau métallique simple 8 m',        'S',    'FM', 8,   2.5, 0, 0, 0, 'Poteau métallique simple 8 m',              0, -1,  0, NULL),
  ('M47',         'Mât métallique 7 m',                  'MLS',  'FM', 7,   5.0, 0, 0, 0, 'Mât métallique 7 m',                        0, -1, -1, NULL),
  ('M48',         'Mât métallique 8 m',                  'MLS',  'FM', 8,   5.0, 0, 0, 0, 'Mât métallique 8 m',                        0, -1, -1, NULL),
  ('M20',         'Mât métallique renforcé 10 m',        'E',    'FM', 10,  8.0, 0, 0, 0, 'Mât métallique renforcé 10 m',              0, -1, -1, NULL),
  ('M012',        'Mât métallique 12 m',                 'E',    'FM', 12, 10.0, 0, 0, 0, 'Mât métallique 12 m',                       0, -1,  0, NULL),
  ('ME7 MIN',     'Poteaux métalliques couplés 7 m, version légère', 'MLX', 'FM', 7,  5.0, 2, 0, 0, 'Poteaux métalliques couplés 7 m', 0, -1, -1, NULL),
  ('ME7 MAX',     'Poteaux métalliques couplés 7 m, version forte',  'MLX', 'FM', 7,  8.0, 2, 0, 0, 'Poteaux métalliques couplés 7 m', 0, -1, -1, NULL),
  ('ME8 MIN',     'Poteaux métalliques couplés 8 m, version légère', 'MLX', 'FM', 8,  5.0, 2, 0, 0, 'Poteaux métalliques couplés 8 m', 0, -1, -1, NULL),
  ('ME8 MAX',     'Poteaux métalliques couplés 8 m, version forte',  'MLX', 'FM', 8,  8.0, 2, 0, 0, 'Poteaux métalliques couplés 8 m', 0, -1, -1, NULL),
  ('ME0 MIN',     'Poteaux métalliques couplés 10 m, version légère', 'MLX', 'FM', 10, 5.5, 2, 0, 0, 'Poteaux métalliques couplés 10 m', 0, -1, -1, NULL),
  ('ME0 MAX',     'Poteaux métalliques couplés 10 m, version forte',  'MLX', 'FM', 10, 9.0, 2, 0, 0, 'Poteaux métalliques couplés 10 m', 0, -1, -1, NULL),
  ('ME7 ANC MIN', 'Ancrage métallique couplé 7 m, version légère',  'MLX', 'FM', 7,  5.5, 2, 0, 0, 'Ancrage métallique couplé 7 m',  0, -1, -1, NULL),
  ('ME7 ANC MAX', 'Ancrage métallique couplé 7 m, version forte',   'MLX', 'FM', 7,  8.5, 2, 0, 0, 'Ancrage métallique couplé 7 m',  0, -1, -1, NULL),
  ('ME8 ANC MIN', 'Ancrage métallique couplé 8 m, version légère',  'MLX', 'FM', 8,  5.5, 2, 0, 0, 'Ancrage métallique couplé 8 m',  0, -1, -1, NULL),
  ('ME8 ANC MAX', 'Ancrage métallique couplé 8 m, version forte',   'MLX', 'FM', 8,  8.5, 2, 0, 0, 'Ancrage métallique couplé 8 m',  0, -1, -1, NULL),
  ('ME0 ANC MIN', 'Ancrage métallique couplé 10 m, version légère', 'MLX', 'FM', 10, 6.0, 2, 0, 0, 'Ancrage métallique couplé 10 m', 0, -1, -1, NULL),
  ('ME0 ANC MAX', 'Ancrage métallique couplé 10 m, version forte',  'MLX', 'FM', 10, 9.5, 2, 0, 0, 'Ancrage métallique couplé 10 m', 0, -1, -1, NULL),
  ('MC7 MIN',     'Poteau métallique en caisson 7 m, version légère', 'C', 'FM', 7,  4.0, 0, 0, 0, 'Poteau métallique en caisson 7 m', 0, -1, -1, NULL),
  ('MC7 MAX',     'Poteau métallique en caisson 7 m, version forte',  'C', 'FM', 7,  6.0, 0, 0, 0, 'Poteau métallique en caisson 7 m', 0, -1, -1, NULL),
  ('MC8 MIN',     'Poteau métallique en caisson 8 m, version légère', 'C', 'FM', 8,  4.0, 0, 0, 0, 'Poteau métallique en caisson 8 m', 0, -1, -1, NULL),
  ('MC8 MAX',     'Poteau métallique en caisson 8 m, version forte',  'C', 'FM', 8,  6.0, 0, 0, 0, 'Poteau métallique en caisson 8 m', 0, -1, -1, NULL),
  ('MC0 ANC MIN', 'Ancrage métallique en caisson 10 m, version légère', 'C', 'FM', 10, 4.5, 0, 0, 0, 'Ancrage métallique en caisson 10 m', 0, -1, -1, NULL),
  ('MC0 ANC MAX', 'Ancrage métallique en caisson 10 m, version forte',  'C', 'FM', 10, 6.5, 0, 0, 0, 'Ancrage métallique en caisson 10 m', 0, -1, -1, NULL),
  ('MI8',         'Poteau métallique à treillis 8 m',    'ER',   'FM', 8,   4.0, 0, 0, 0, 'Poteau métallique à treillis 8 m',          0, -1,  0, NULL),
  ('MF8',         'Poteau métallique en fer profilé 8 m', 'ER',  'FM', 8,   3.0, 0, 0, 0, 'Poteau métallique en fer profilé 8 m',      0, -1,  0, NULL),
  ('ME8 J',       'Poteau métallique avec jambe de force 8 m', 'JE', 'FM', 8, 6.0, 0, 0, 0, 'Poteau métallique avec jambe de force 8 m', 0, -1, 0, NULL),
  ('MC8 J',       'Caisson métallique avec jambe de force 8 m', 'JC', 'FM', 8, 5.0, 0, 0, 0, 'Caisson métallique avec jambe de force 8 m', 0, -1, 0, NULL),
  -- Mâts lorrains.
  ('ML7',         'Mât lorrain 7 m',                     'ML',   'ML', 7,   2.0, 0, 0, 0, 'Mât lorrain 7 m',                           0, -1,  0, NULL),
  ('ML8',         'Mât lorrain 8 m',                     'ML',   'ML', 8,   2.5, 0, 0, 0, 'Mât lorrain 8 m',                           0, -1,  0, NULL),
  ('ML8 S',       'Mât lorrain simple renforcé 8 m',     'MLS',  'ML', 8,   3.0, 0, 0, 0, 'Mât lorrain renforcé 8 m',                  0, -1,  0, NULL),
  ('ML8 J',       'Mât lorrain avec jambe de force 8 m', 'MLJ',  'ML', 8,   3.5, 0, 0, 0, 'Mât lorrain avec jambe de force 8 m',       0, -1,  0, NULL),
  ('ML10 X',      'Mâts lorrains couplés 10 m',          'MLX',  'ML', 10,  5.0, 2, 0, 0, 'Mâts lorrains couplés 10 m',                0, -1,  0, NULL),
  -- Concrete poles of the operator.
  ('BC8',         'Poteau béton 8 m',                    'E',    'BE', 8,   3.0, 0, 0, 0, 'Poteau béton 8 m',                          0, -1,  0, NULL),
  ('BC10',        'Poteau béton 10 m',                   'E',    'BE', 10,  4.0, 0, 0, 0, 'Poteau béton 10 m',                         0, -1,  0, NULL),
  -- Electricity-network poles (not calculated; kept to describe shared poles).
  ('BE8 A',       'Poteau béton ERDF 8 m classe A',      'A',    'BE', 8,   3.0, 0, 0, 0, 'Béton ERDF',                                0, -1,  0, NULL),
  ('BE9 A',       'Poteau béton ERDF 9 m classe A',      'A',    'BE', 9,   3.0, 0, 0, 0, 'Béton ERDF',                                0, -1,  0, NULL),
  ('BE10 B',      'Poteau béton ERDF 10 m classe B',     'B',    'BE', 10,  6.5, 0, 0, 0, 'Béton ERDF',                                0, -1,  0, NULL),
  ('BE12 D',      'Poteau béton ERDF 12 m classe D',     'D',    'BE', 12, 10.0, 0, 0, 0, 'Béton ERDF',                                0, -1,  0, NULL),
  ('BOIS8 ERDF',  'Poteau bois ERDF 8 m',                'NX',   'NX', 8,   2.0, 0, 1.0,  0, 'Bois ERDF',                              0, -1,  0, NULL),
  ('BOIS10 ERDF', 'Poteau bois ERDF 10 m',               'NX',   'NX', 10,  2.5, 0, 1.25, 0, 'Bois ERDF',                              0, -1,  0, NULL),
  ('EDF BT',      'Appui du réseau électrique BT',       'B',    'BE', 9,   5.0, 0, 0, 0, 'Poteau EDF bois ou béton utilisé ou rétrocédé à Vantel', 0, -1, 0, NULL),
  ('EDF EP',      'Candélabre d''éclairage public',      'C',    'FM', 8,   2.0, 0, 0, 0, 'Appui électrique bois, béton ou métal',     0, -1,  0, NULL),
  ('APPUI COMMUN','Appui commun électrique et télécom',  'B',    'BE', 10,  6.5, 0, 0, 0, 'Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel', 0, -1, 0, NULL),
  ('ERDF NC',     'Appui électrique non calculé',        'B',    'AU', 10,  0,   0, 0, 0, 'ERDF (Non calculé)',                        0, -1,  0, NULL),
  -- Small posts (potelets): "POT" is calculated, the other "POT..." are not.
  ('POT',         'Potelet 2,5 m',                       'P',    'PO', 2.5, 1.0, 0, 0, 0, 'Potelet',                                   0, -1,  0, NULL),
  ('POT1',        'Potelet mural 1,5 m',                 'P',    'PO', 1.5, 0.8, 0, 0, 0, 'Potelet mural (non calculé)',               0, -1,  0, NULL),
  ('POT2 TOIT',   'Potelet de toit 2 m',                 'P',    'PO', 2,   1.0, 0, 0, 0, 'Potelet de toit (non calculé)',             0, -1,  0, NULL),
  -- Special references read by the calculation.
  ('Façade',      'Ancrage en façade',                   'P',    'AU', 6,   0,   0, 0, 0, 'Ancrage en façade : pas de calcul',         0, -1,  0, NULL),
  ('INEXISTANT',  'Appui inexistant',                    'NX',   'AU', 7,   0,   0, 0, 0, 'Point de passage sans appui : hauteur au-dessus du sol saisie', 0, -1, 0, NULL),
  ('ORT',         'Console murale',                      'P',    'AU', 2,   0.5, 0, 0, 0, 'Console murale (non calculée)',             0, -1,  0, NULL),
  ('ORT2',        'Console murale double',               'P',    'AU', 2,   0.8, 0, 0, 0, 'Console murale double (non calculée)',      0, -1,  0, NULL),
  -- Withdrawn types, hidden: still read for existing studies, never listed or proposed.
  ('B38 ANCIEN',  'Poteau bois 8 m, ancien modèle',      'NX',   'NX', 8,   1.5, 0, 0.75, 0, 'Ancien modèle, remplacé par B38',         -1, -1,  0, NULL),
  ('FR8 V1',      'Poteau composite 8 m, première génération', 'F', 'F', 8, 2.5, 0, 0, 0, 'Première génération, retirée',             -1, -1,  0, NULL);

-- ---------------------------------------------------------------------------
-- Settings. The lump sums (daN) stand for the drop cables of one pole taken
-- as a whole, added when the pole carries copper or fibre connections: an
-- indicative 20 daN for copper drops and 15 daN for fibre drops, halved under
-- the DP hypothesis (reduced wind with the cold). COMAC is a Windows program;
-- its path is set by the main window when the user locates it.
INSERT INTO "Config" ("Version","FichierCOMAC",
  "ForfaitBranchementCuivreNX","ForfaitBranchementFibreNX","ForfaitBranchementCuivreNX_DP","ForfaitBranchementFibreNX_DP",
  "ForfaitBranchement","ForfaitBranchementFibre","ForfaitBranchement_DP","ForfaitBranchementFibre_DP","ForfaitBranchementFibreERDF")
VALUES ('1.17', 'C:\COMAC\COMAC.EXE', 20, 15, 10, 7.5, 20, 15, 10, 7.5, 30);

-- ---------------------------------------------------------------------------
-- Standard sag tables: sag at 15 °C of a span whose real sag is not known.
-- The same six spans in both tables (the program holds one span column for
-- both). Operator's cables: about 1.7 % to 2.9 % of the span, the usual
-- laying sags of light telecom cables (20 m: 0.35 m is the operator's own
-- example). Electricity-network cables: heavier, tensioned twisted cables,
-- slightly less sag on short spans and more on long ones.
INSERT INTO "Fleche" ("Numero","Portee","Fleche") VALUES
  (0, 20, 0.35), (1, 30, 0.55), (2, 40, 0.80), (3, 50, 1.10), (4, 60, 1.45), (5, 80, 2.30);
INSERT INTO "FlecheERDF" ("Numero","Portee","Fleche") VALUES
  (0, 20, 0.30), (1, 30, 0.55), (2, 40, 0.90), (3, 50, 1.35), (4, 60, 1.90), (5, 80, 3.20);
