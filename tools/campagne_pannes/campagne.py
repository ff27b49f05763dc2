#!/usr/bin/env python3
"""Fault campaign: every kind of file the program writes, under the faults a
user's machine may meet, checked from the outside.

For each kind of file (results PDF, annex workbook, pole photo, reference
database) an earlier file is made first, then the save is
run again under a fault:
  - disque plein: the writing process may not make any file larger than a few
    bytes (RLIMIT_FSIZE with SIGXFSZ ignored: no root needed);
  - dossier en lecture seule: the folder of the file cannot be written;
  - kill -9: the process is killed while the save runs, several times, then
    the save is run once more normally;
and for the database also a damaged file (an index scrambled) and a file held
locked by another program ("BEGIN EXCLUSIVE").

The photo folder's save (changed in place, one file at a time) is also
driven step by step, on the local disk and on an exFAT disk through FUSE
when the machine can make one (root, a loop device): the program dies
before each of its changes of the disk in turn, a file grows while it is
read, a read fails once; each time the files of the folder are counted, and
none may be lost (each as before or as after the save), and the next save
must end with every file in place and no temporary left.

For every case it checks that the earlier file is byte for byte the same and
opens in an outside reader (qpdf --check, openpyxl, sqlite3's integrity
check), that no temporary is left behind once a normal save has run, that the
exit status is not 0 and that the message names the file and the cause. It
prints a table of what each fault gives and exits 1 when any check fails.

Usage:
  campagne.py --zorcalc Z --pilote P --bench-calc B --etude-c6 E.py --modeles APPDIR --sortie DIR
              [--appuis N] [--kills K] [--table FICHIER.md]
"""
import argparse
import hashlib
import os
import resource
import shutil
import signal
import stat
import sqlite3
import subprocess
import sys
import tempfile
import time
import zipfile

ECHECS = []
LIGNES = []


def octets(chemin):
    try:
        with open(chemin, "rb") as f:
            return f.read()
    except OSError:
        return None


def empreinte(chemin):
    b = octets(chemin)
    return None if b is None else hashlib.sha256(b).hexdigest()


def temporaires(chemin):
    """Hidden temporaries of saves of chemin left in its folder (for a
    database, its rollback journal)."""
    dossier, nom = os.path.split(chemin)
    if os.path.basename(dossier).endswith("_Photos"):
        # A photo folder's save works beside the folder.
        parent, nom_dossier = os.path.split(dossier)
        return sorted(n for n in os.listdir(parent)
                      if n.startswith("." + nom_dossier + ".nouveau-") or n.startswith("." + nom_dossier + ".ancien-"))
    if nom.endswith(".db"):
        return [nom + "-journal"] if os.path.exists(chemin + "-journal") else []
    # A long name is cut to its first 200 bytes, between two characters.
    octets_nom = nom.encode("utf-8")
    if len(octets_nom) > 200:
        octets_nom = octets_nom[:200].decode("utf-8", "ignore").encode("utf-8")
    debut = b"." + octets_nom + b"."
    return sorted(os.fsdecode(n) for n in os.listdir(os.fsencode(dossier))
                  if n.startswith(debut) and b".tmp" in n[len(debut):])


def preparation(limite=None, utilisateur=None):
    def f():
        if limite is not None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            _, dur = resource.getrlimit(resource.RLIMIT_FSIZE)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limite, dur))
        if utilisateur is not None:
            os.setgroups([])
            os.setgid(utilisateur[1])
            os.setuid(utilisateur[0])
    return f


def traversables(chemins):
    """Lets every user pass through the folders above the given paths (search
    permission only); returns the folders changed with their earlier modes."""
    changes = {}
    for chemin in chemins:
        d = os.path.dirname(os.path.abspath(chemin))
        while d != os.path.dirname(d):
            mode = os.stat(d).st_mode
            if d not in changes and not mode & stat.S_IXOTH:
                changes[d] = mode
                os.chmod(d, mode | stat.S_IXOTH)
            d = os.path.dirname(d)
    return list(changes.items())


def lance(commande, limite=None, utilisateur=None, delai=120):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    p = subprocess.run(commande, capture_output=True, timeout=delai, env=env,
                       preexec_fn=preparation(limite, utilisateur))
    return p.returncode, p.stderr.decode("utf-8", "replace").strip()


def lance_et_tue(commande, cible, attente):
    """Starts the save and kills it (SIGKILL) as soon as its temporary shows,
    or after attente seconds. True when a temporary was seen."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    p = subprocess.Popen(commande, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    fin = time.monotonic() + attente
    vu = False
    while time.monotonic() < fin and p.poll() is None:
        if temporaires(cible):
            vu = True
            break
        time.sleep(0.0002)
    if p.poll() is None:
        p.kill()
    p.wait()
    return vu


# --- outside readers ---------------------------------------------------------

PYTHON_OPENPYXL = None


def interprete_openpyxl():
    global PYTHON_OPENPYXL
    if PYTHON_OPENPYXL is None:
        PYTHON_OPENPYXL = ""
        for py in (sys.executable, "/usr/bin/python3"):
            if py and os.path.exists(py) and subprocess.run([py, "-c", "import openpyxl"],
                                                            capture_output=True).returncode == 0:
                PYTHON_OPENPYXL = py
                break
    return PYTHON_OPENPYXL


DEJA_OUVERTS = {}


def ouvre(genre, chemin):
    """'' when the file opens in an outside reader, else what is wrong. The
    same bytes are read once (a database is always read again)."""
    if not os.path.isfile(chemin):
        return "absent"
    if genre == "db":
        return ouvre_sans_memoire(genre, chemin)
    cle = (genre, empreinte(chemin))
    if cle not in DEJA_OUVERTS:
        DEJA_OUVERTS[cle] = ouvre_sans_memoire(genre, chemin)
    return DEJA_OUVERTS[cle]


def ouvre_sans_memoire(genre, chemin):
    if genre == "pdf":
        p = subprocess.run(["qpdf", "--check", chemin], capture_output=True)
        return "" if p.returncode == 0 else "qpdf --check : " + p.stdout.decode(errors="replace")[-200:]
    if genre == "xlsx":
        py = interprete_openpyxl()
        if py:
            p = subprocess.run([py, "-c", "import sys, openpyxl; openpyxl.load_workbook(sys.argv[1])", chemin],
                               capture_output=True)
            return "" if p.returncode == 0 else "openpyxl : " + p.stderr.decode(errors="replace")[-200:]
        try:
            with zipfile.ZipFile(chemin) as z:
                return "" if z.testzip() is None else "archive abîmée"
        except zipfile.BadZipFile as e:
            return str(e)
    if genre == "jpg":
        return "" if octets(chemin)[:3] == b"\xff\xd8\xff" else "pas un JPEG"
    if genre == "db":
        # A write killed inside its transaction leaves its rollback journal:
        # the next connection that may write rolls it back, and a read-only
        # one cannot open the database. Checked then on a copy of both, as the
        # program's next opening will find them, the files left untouched.
        with tempfile.TemporaryDirectory() as copie:
            try:
                if os.path.exists(chemin + "-journal"):
                    base = os.path.join(copie, os.path.basename(chemin))
                    shutil.copyfile(chemin, base)
                    shutil.copyfile(chemin + "-journal", base + "-journal")
                    c = sqlite3.connect(base)
                else:
                    c = sqlite3.connect("file:" + chemin + "?mode=ro", uri=True)
                r = c.execute("PRAGMA integrity_check").fetchall()
                c.close()
                return "" if r == [("ok",)] else "sqlite3 : " + str(r[:2])
            except sqlite3.Error as e:
                return "sqlite3 : " + str(e)
    return "genre inconnu"


# --- the cases ---------------------------------------------------------------

class Genre:
    def __init__(self, nom, lecteur, cible, commande):
        self.nom, self.lecteur, self.cible, self.commande = nom, lecteur, cible, commande


def verifie(cas, condition, quoi):
    if not condition:
        ECHECS.append(f"{cas} : {quoi}")
    return condition


def ligne(fichier, panne, statut, message, precedent, touches):
    message = " ".join(message.split())
    if len(message) > 260:
        message = message[:257] + "..."
    LIGNES.append((fichier, panne, str(statut), message or "(aucun)", precedent, touches))


def compare_dossier(avant, apres):
    nouveaux = sorted(set(apres) - set(avant))
    partis = sorted(set(avant) - set(apres))
    t = []
    if nouveaux:
        t.append("ajoutés : " + ", ".join(nouveaux))
    if partis:
        t.append("supprimés : " + ", ".join(partis))
    return "; ".join(t) or "aucun autre"


def cas_disque_plein(g, limite=0):
    """The save under a full disk: earlier file whole, message, status."""
    dossier = os.path.dirname(g.cible)
    avant_dossier = os.listdir(dossier)
    avant = empreinte(g.cible)
    statut, message = lance(g.commande, limite=limite)
    nom = f"{g.nom} / disque plein"
    verifie(nom, statut != 0, f"statut {statut}")
    verifie(nom, empreinte(g.cible) == avant, "le fichier précédent a changé")
    probleme = ouvre(g.lecteur, g.cible)
    verifie(nom, probleme == "", probleme)
    verifie(nom, "disque plein" in message, "message sans la cause : " + message)
    verifie(nom, os.path.basename(g.cible) in message, "message sans le nom du fichier : " + message)
    verifie(nom, not temporaires(g.cible), "temporaire laissé")
    ligne(g.nom, "disque plein", statut, message,
          "intact, s'ouvre" if empreinte(g.cible) == avant and not probleme else "ABÎMÉ",
          compare_dossier(avant_dossier, os.listdir(dossier)))


def peut_devenir(utilisateur):
    """Whether this process may run a child as the user (uid, gid): root may
    lack the right to change its user (a container). Tried in a child."""
    pid = os.fork()
    if pid == 0:
        try:
            os.setgroups([])
            os.setgid(utilisateur[1])
            os.setuid(utilisateur[0])
            os._exit(0)
        except OSError:
            os._exit(1)
    _, statut = os.waitpid(pid, 0)
    return os.WIFEXITED(statut) and os.WEXITSTATUS(statut) == 0


def cas_lecture_seule(g):
    dossier = os.path.dirname(g.cible)
    avant = empreinte(g.cible)
    utilisateur = None
    if os.geteuid() == 0:
        # root writes anywhere: the save runs as an ordinary user instead.
        utilisateur = (65534, 65534)
        if not peut_devenir(utilisateur):
            ligne(g.nom, "dossier en lecture seule", "-",
                  "sauté : root n'a pas ici le droit de changer d'utilisateur (conteneur), "
                  "et root écrit dans un dossier en lecture seule", "-", "-")
            return
        for racine, dossiers, fichiers in os.walk(os.path.dirname(dossier)):
            for n in dossiers + fichiers:
                os.chmod(os.path.join(racine, n), os.stat(os.path.join(racine, n)).st_mode | 0o044 |
                         (0o011 if n in dossiers else 0))
    mode = os.stat(dossier).st_mode
    os.chmod(dossier, 0o555)
    avant_dossier = os.listdir(dossier)
    # The ordinary user must also reach the program and its files through the
    # folders above the build tree (a clone in a private folder, for one).
    rendus = traversables([c for c in g.commande if os.path.isabs(c)] + [g.cible]) if utilisateur else []
    try:
        statut, message = lance(g.commande, utilisateur=utilisateur)
    finally:
        os.chmod(dossier, mode)
        for chemin, ancien in rendus:
            os.chmod(chemin, ancien)
    nom = f"{g.nom} / dossier en lecture seule"
    verifie(nom, statut != 0, f"statut {statut}")
    verifie(nom, empreinte(g.cible) == avant, "le fichier précédent a changé")
    probleme = ouvre(g.lecteur, g.cible)
    verifie(nom, probleme == "", probleme)
    verifie(nom, os.path.basename(g.cible) in message, "message sans le nom du fichier : " + message)
    ligne(g.nom, "dossier en lecture seule", statut, message,
          "intact, s'ouvre" if empreinte(g.cible) == avant and not probleme else "ABÎMÉ",
          compare_dossier(avant_dossier, os.listdir(dossier)))


def cas_kill(g, kills, duree):
    avant = empreinte(g.cible)
    dossier = os.path.dirname(g.cible)
    avant_dossier = os.listdir(dossier)
    pendant = 0
    etats = set()
    laisses = 0
    for k in range(kills):
        attente = duree * (k + 1) / kills
        if lance_et_tue(g.commande, g.cible, attente):
            pendant += 1
        e = empreinte(g.cible)
        # Either the earlier file or a whole new one, never a part.
        probleme = ouvre(g.lecteur, g.cible)
        verifie(f"{g.nom} / kill -9", probleme == "", probleme)
        etats.add("précédent" if e == avant else "nouveau complet")
        laisses = max(laisses, len(temporaires(g.cible)))
    # The next normal save clears what the killed ones left.
    statut, message = lance(g.commande)
    nom = f"{g.nom} / kill -9"
    verifie(nom, statut == 0, f"la sauvegarde suivante échoue ({statut}) : {message}")
    verifie(nom, not temporaires(g.cible), "temporaires restés après la sauvegarde suivante : " +
            ", ".join(temporaires(g.cible)))
    verifie(nom, ouvre(g.lecteur, g.cible) == "", "le fichier ne s'ouvre pas après la sauvegarde suivante")
    ligne(g.nom, f"kill -9 ({kills} fois, {pendant} pendant l'écriture)", "-9",
          "", "intact ou remplacé entier (" + ", ".join(sorted(etats)) + "), s'ouvre",
          f"jusqu'à {laisses} temporaire(s) caché(s), supprimé(s) par la sauvegarde suivante (statut {statut}); "
          + compare_dossier(avant_dossier, os.listdir(dossier)))


# --- the photo folder, step by step -----------------------------------------

DEBUT_JPEG = b"\xff\xd8\xff\xe0"
PHOTOS = {n: DEBUT_JPEG + bytes([65 + i]) * (3000 + 100 * i)
          for i, n in enumerate(["P1_1.jpg", "P2_1.jpg", "P3_1.jpg", "P4_1.jpg", "P9_1.jpg"])}
PHOTOS["notes-terrain.txt"] = b"notes du releve"
NOUVELLE = DEBUT_JPEG + b"S" * 4000
COPIE = DEBUT_JPEG + b"copie en cours"   # what the pilot's technician writes over P4_1.jpg
LIGNES_DOSSIER = []


def monte_exfat(racine):
    """An exFAT disk through FUSE (no hard links, no flagged renames, names
    compared without case), as a USB key or a share holds studies; None when
    this machine cannot make one (not root, no loop device, no FUSE)."""
    if os.geteuid() != 0 or not os.path.exists("/dev/fuse") or not all(
            shutil.which(p) for p in ("mount.exfat-fuse", "mkfs.exfat", "losetup")):
        return None
    image, point = os.path.join(racine, "exfat.img"), os.path.join(racine, "exfat")
    os.makedirs(point, exist_ok=True)
    with open(image, "wb") as f:
        f.truncate(64 << 20)
    try:
        boucle = subprocess.run(["losetup", "-f", "--show", image], check=True, capture_output=True,
                                text=True).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return None
    try:
        subprocess.run(["mkfs.exfat", boucle], check=True, capture_output=True)
        subprocess.run(["mount.exfat-fuse", boucle, point], check=True, capture_output=True, timeout=30)
    except (OSError, subprocess.SubprocessError):
        subprocess.run(["losetup", "-d", boucle], capture_output=True)
        return None
    return point, boucle


def demonte_exfat(monte):
    if monte:
        point, boucle = monte
        subprocess.run(["umount", point], capture_output=True)
        subprocess.run(["losetup", "-d", boucle], capture_output=True)


def prepare_dossier(racine):
    etude = os.path.join(racine, "etude.xlsx")
    open(etude, "wb").close()
    dossier = os.path.join(racine, "ETUDE_Photos")
    shutil.rmtree(dossier, ignore_errors=True)
    os.makedirs(dossier)
    for n, o in PHOTOS.items():
        with open(os.path.join(dossier, n), "wb") as f:
            f.write(o)
    return etude, dossier


def etat_dossier(dossier):
    return {n: octets(os.path.join(dossier, n)) for n in os.listdir(dossier)
            if n != ".zornx-photos" and os.path.isfile(os.path.join(dossier, n))}


def perdus(etat):
    """The photos of the study and the user's files found nowhere in the
    folder (under any name, temporaries included)."""
    contenus = list(etat.values())
    present = lambda o: any(c == o for c in contenus)
    manque = [n for n in ("P2_1.jpg", "P9_1.jpg", "notes-terrain.txt") if not present(PHOTOS[n])]
    if not present(NOUVELLE) and not any(c is not None and c.startswith(PHOTOS["P1_1.jpg"]) for c in contenus):
        manque.append("P1_1.jpg")
    if not any(c is not None and c.startswith(COPIE) for c in contenus):
        manque.append("P4_1.jpg (la copie du technicien)")
    return manque


def ou(etat, nom, avant, apres):
    o = etat.get(nom)
    if o is None:
        return "absent"
    if o == avant:
        return "avant"
    if o == apres:
        return "après"
    if avant is not None and o.startswith(avant):
        return "avant, grandi (une copie le réécrit)"
    if o.startswith(COPIE):
        return "copie du technicien"
    return "AUTRE"


def decrit_etat(etat):
    temporaires_ = [n for n in etat if n.startswith(".~z")]
    return [ou(etat, "P1_1.jpg", PHOTOS["P1_1.jpg"], NOUVELLE), ou(etat, "P2_1.jpg", PHOTOS["P2_1.jpg"], None),
            ou(etat, "Q2_1.jpg", None, PHOTOS["P2_1.jpg"]), ou(etat, "P3_1.jpg", PHOTOS["P3_1.jpg"], None),
            ou(etat, "P4_1.jpg", None, None), str(len(temporaires_))]


def cas_dossier_photos(pilote, racine):
    """Each change of the photo folder's save in turn, a kill before it."""
    os.makedirs(racine, exist_ok=True)
    source = os.path.join(racine, "nouvelle.jpg")
    with open(source, "wb") as f:
        f.write(NOUVELLE)
    monte = monte_exfat(racine)
    disques = [("ext4", os.path.join(racine, "local"), []), ("ext4 sans liens ni renommage drapé",
                                                           os.path.join(racine, "partage"), ["--partage"])]
    if monte:
        disques.append(("exFAT (FUSE)", os.path.join(monte[0], "etudes"), []))
    else:
        LIGNES_DOSSIER.append(("exFAT", "-", "-", "sauté : pas de disque exFAT possible ici", "", "", "", "", "", "-"))
    attendu = {"P1_1.jpg": NOUVELLE, "Q2_1.jpg": PHOTOS["P2_1.jpg"], "P9_1.jpg": PHOTOS["P9_1.jpg"],
               "notes-terrain.txt": PHOTOS["notes-terrain.txt"]}
    total_perdus = 0
    try:
        for disque, d, options in disques:
            os.makedirs(d, exist_ok=True)

            def lance_pilote(*plus):
                etude, dossier = prepare_dossier(d)
                r = subprocess.run([pilote, "dossier", source, etude] + options + list(plus),
                                   capture_output=True, timeout=120)
                return etude, dossier, r.returncode, r.stderr.decode("utf-8", "replace").strip()

            def suivante(cas, etude, dossier):
                """The next normal save puts every file in place."""
                r = subprocess.run([pilote, "dossier", source, etude] + options, capture_output=True, timeout=120)
                etat = etat_dossier(dossier)
                fin = {n: o for n, o in etat.items() if n != "P4_1.jpg"}
                verifie(cas, fin == attendu, "après la sauvegarde suivante : " + ", ".join(sorted(etat)))
                verifie(cas, (etat.get("P4_1.jpg") or b"").startswith(COPIE), "la copie du technicien perdue")
                verifie(cas, "P4_1.jpg" in r.stderr.decode("utf-8", "replace"),
                        "le fichier gardé n'est pas nommé")

            n = 1
            while True:
                etude, dossier, statut, message = lance_pilote("--arret", str(n))
                if statut != 9:
                    break
                etat = etat_dossier(dossier)
                manque = perdus(etat)
                total_perdus += len(manque)
                cas = f"dossier des photos / {disque} / arrêt avant le changement {n}"
                verifie(cas, not manque, "perdus : " + ", ".join(manque))
                verifie(cas, "AUTRE" not in decrit_etat(etat), "un fichier ni avant ni après")
                LIGNES_DOSSIER.append((disque, f"tué avant : {message.splitlines()[-1] if message else '?'}",
                                       str(n), *decrit_etat(etat), str(len(manque))))
                suivante(cas, etude, dossier)
                n += 1
            verifie(f"dossier des photos / {disque}", n > 6, f"{n - 1} changements seulement")
            etat = etat_dossier(dossier)
            LIGNES_DOSSIER.append((disque, "enregistrement entier", "-", *decrit_etat(etat), str(len(perdus(etat)))))
            for acte, plus in (("P4_1.jpg grandit pendant sa lecture", ["--croissance", "P4_1.jpg"]),
                               ("P1_1.jpg grandit pendant sa lecture", ["--croissance", "P1_1.jpg"]),
                               ("lecture de P2_1.jpg en échec une fois", ["--lecture-en-echec", "P2_1.jpg"])):
                etude, dossier, statut, message = lance_pilote(*plus)
                etat = etat_dossier(dossier)
                manque = perdus(etat)
                total_perdus += len(manque)
                cas = f"dossier des photos / {disque} / {acte}"
                verifie(cas, not manque, "perdus : " + ", ".join(manque))
                verifie(cas, statut == 1 and "P4_1.jpg" in message, f"statut {statut} : {message}")
                LIGNES_DOSSIER.append((disque, acte, "-", *decrit_etat(etat), str(len(manque))))
                suivante(cas, etude, dossier)
    finally:
        demonte_exfat(monte)
    return total_perdus


def abime_index(chemin, index):
    c = sqlite3.connect(chemin)
    taille = c.execute("PRAGMA page_size").fetchone()[0]
    racine = c.execute("SELECT rootpage FROM sqlite_master WHERE name=?", (index,)).fetchone()[0]
    c.close()
    with open(chemin, "r+b") as f:
        fin = racine * taille
        f.seek(fin - 200)
        b = bytearray(f.read(180))
        for i, x in enumerate(b):
            if 65 <= x <= 90:
                b[i] = 90 - (x - 65)
        f.seek(fin - 200)
        f.write(bytes(b))


def cas_base(zorcalc, base, etude, pdf, dossier):
    """A damaged database and a locked one, at the opening of zorcalc."""
    # Damaged: an index of the pole catalogue scrambled.
    abimee = os.path.join(dossier, "abimee", "ZOR nx.db")
    os.makedirs(os.path.dirname(abimee), exist_ok=True)
    shutil.copyfile(base, abimee)
    abime_index(abimee, "IndNom")
    avant_base, avant_pdf = empreinte(abimee), empreinte(pdf)
    statut, message = lance([zorcalc, "--db", abimee, etude, "--resultats"])
    nom = "base / endommagée"
    verifie(nom, statut != 0, f"statut {statut}")
    verifie(nom, "endommagée" in message and "ZOR nx.db" in message and "Restaurez" in message, message)
    verifie(nom, empreinte(abimee) == avant_base and empreinte(pdf) == avant_pdf, "fichier touché")
    ligne("base de référence (zorcalc)", "index endommagé", statut, message,
          "base non modifiée; rapport précédent intact", "aucun")

    # Locked by another program for the whole run.
    autre = sqlite3.connect(base, isolation_level=None)
    autre.execute("BEGIN EXCLUSIVE")
    try:
        debut = time.monotonic()
        statut, message = lance([zorcalc, "--db", base, etude, "--resultats"])
        duree = time.monotonic() - debut
    finally:
        autre.execute("ROLLBACK")
        autre.close()
    nom = "base / verrouillée"
    verifie(nom, statut != 0, f"statut {statut}")
    verifie(nom, "utilisée par un autre programme" in message and "ZOR nx.db" in message, message)
    verifie(nom, empreinte(pdf) == avant_pdf, "rapport touché")
    verifie(nom, ouvre("db", base) == "", "base abîmée")
    ligne("base de référence (zorcalc)", f"verrouillée par un autre programme (attente {duree:.1f} s)",
          statut, message, "base intacte; rapport précédent intact", "aucun")


def cas_creation_base(sources, dossier):
    """The database made beside the program at build time (data/CreeBase.cmake)
    under a full disk: no database, nothing half-made left behind."""
    cible = os.path.join(dossier, "creation", "ZOR nx.db")
    os.makedirs(os.path.dirname(cible))
    commande = ["cmake", "-DBASE=" + cible, "-DSCHEMA=" + os.path.join(sources, "data", "sql", "schema.sql"),
                "-DCATALOGUE=" + os.path.join(sources, "data", "sql", "catalogue.sql"),
                "-DSQLITE3=" + (shutil.which("sqlite3") or "sqlite3"), "-P",
                os.path.join(sources, "data", "CreeBase.cmake")]
    statut, message = lance(commande, limite=20000)
    restes = os.listdir(os.path.dirname(cible))
    nom = "base de référence (création) / disque plein"
    verifie(nom, statut != 0, f"statut {statut}")
    verifie(nom, restes == [], "laissés : " + ", ".join(restes))
    ligne("base de référence (création à la construction)", "disque plein", statut,
          message, "aucun (jamais remplacé)",
          "laissés : " + ", ".join(restes) if restes else "aucun")
    statut, message = lance(commande)
    verifie("base de référence (création)", statut == 0 and ouvre("db", cible) == "", message)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--zorcalc", required=True)
    ap.add_argument("--pilote", required=True)
    ap.add_argument("--bench-calc", required=True)
    ap.add_argument("--etude-c6", required=True)
    ap.add_argument("--modeles", required=True, help="the application folder with the annex templates")
    ap.add_argument("--sortie", required=True)
    ap.add_argument("--sources", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--appuis", type=int, default=20)
    ap.add_argument("--kills", type=int, default=4)
    ap.add_argument("--table")
    a = ap.parse_args(argv)
    debut = time.monotonic()

    dossier = os.path.abspath(a.sortie)
    shutil.rmtree(dossier, ignore_errors=True)
    os.makedirs(dossier)
    ref = os.path.join(dossier, "ref")
    subprocess.run([a.bench_calc, "--ecris", ref], check=True, capture_output=True)
    base = os.path.join(ref, "ZOR nx.db")
    etudes = os.path.join(dossier, "etudes")
    os.makedirs(etudes)
    etude = os.path.join(etudes, "etude.xlsx")
    subprocess.run([sys.executable, a.etude_c6, "etude", etude, "--appuis", str(a.appuis), "--catalogue-banc"], check=True,
                   capture_output=True)
    pdf = etude + ".resultats.pdf"
    c7 = os.path.join(etudes, "annexe C7.xlsx")
    # A legal name whose 200th byte falls inside a character.
    c7_long = os.path.join(etudes, "a" * 199 + "équipe.xlsx")
    photo_source = os.path.join(dossier, "photo.jpg")
    photo = os.path.join(etudes, "ETUDE_Photos", "P1_1.jpg")
    os.makedirs(os.path.dirname(photo))
    with open(photo_source, "wb") as f:  # a JPEG start and room enough to fail the limit
        f.write(b"\xff\xd8\xff\xe0" + bytes(range(256)) * 400 + b"\xff\xd9")
    base_ecrite = os.path.join(dossier, "catalogue", "ZOR nx.db")
    os.makedirs(os.path.dirname(base_ecrite))
    shutil.copyfile(base, base_ecrite)

    z = [a.zorcalc, "--db", base, etude]
    genres = [
        Genre("rapport PDF (zorcalc --resultats)", "pdf", pdf, z + ["--resultats"]),
        Genre("annexe C7 (zorcalc --annexe-c7)", "xlsx", c7, z + ["--modeles", a.modeles, "--annexe-c7", c7]),
        Genre("annexe C7, nom de 211 octets coupé dans « é »", "xlsx", c7_long,
              z + ["--modeles", a.modeles, "--annexe-c7", c7_long]),
        Genre("fiche C4 (zorcalc --fiches-c4)", "xlsx", os.path.join(etudes, "MIRALD_A0001.xlsx"),
              z + ["--modeles", a.modeles, "--fiches-c4", "--appui", "A0001"]),
        Genre("photo d'appui (dossier des photos enregistré)", "jpg", photo, [a.pilote, "photo", photo_source, etude]),
        Genre("base de référence (écriture du catalogue)", "db", base_ecrite, [a.pilote, "base", base_ecrite]),
    ]
    # The earlier files, and how long a normal save takes.
    durees = {}
    for g in genres:
        t = time.monotonic()
        statut, message = lance(g.commande)
        durees[g.nom] = time.monotonic() - t
        if not verifie(g.nom, statut == 0 and ouvre(g.lecteur, g.cible) == "",
                       f"la sauvegarde normale échoue ({statut}) : {message}"):
            continue
        cas_disque_plein(g)
        cas_lecture_seule(g)
        cas_kill(g, a.kills, durees[g.nom])
    perdus_dossier = cas_dossier_photos(a.pilote, os.path.join(dossier, "dossier-photos"))
    cas_base(a.zorcalc, base, etude, pdf, dossier)
    cas_creation_base(os.path.abspath(a.sources), dossier)

    entete = ("Fichier", "Panne", "Statut", "Message affiché", "Fichier précédent", "Fichiers touchés")
    table = ["| " + " | ".join(entete) + " |", "|" + "---|" * len(entete)]
    for l in LIGNES:
        table.append("| " + " | ".join(x.replace("|", "\\|") for x in l) + " |")
    texte = "\n".join(table) + "\n"
    entete = ("Disque", "Acte", "Arrêt avant", "P1_1.jpg (remplacée)", "P2_1.jpg (appui renommé)", "Q2_1.jpg",
              "P3_1.jpg (retirée)", "P4_1.jpg (copie en cours)", "Temporaires", "Perdus")
    table = ["| " + " | ".join(entete) + " |", "|" + "---|" * len(entete)]
    for l in LIGNES_DOSSIER:
        table.append("| " + " | ".join(x.replace("|", "\\|") for x in l) + " |")
    texte += "\nDossier des photos, changement par changement : fichiers perdus " + str(perdus_dossier) + "\n\n"
    texte += "\n".join(table) + "\n"
    print(texte)
    if a.table:
        with open(a.table, "w", encoding="utf-8") as f:
            f.write(texte)
    print(f"{len(LIGNES)} cas en {time.monotonic() - debut:.1f} s")
    for e in ECHECS:
        print("ÉCHEC :", e)
    return 1 if ECHECS else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
