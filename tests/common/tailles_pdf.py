#!/usr/bin/python3
"""The printed size of the words of a PDF: the size its text operators give
each run of text (font size times the text and page scales), joined to the
words poppler reads (pdftotext -bbox, in the order they are drawn).

Prints JSON: a list of [page, word, size in points].

Usage: tailles_pdf.py <file.pdf>
"""
import json
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

JETON = re.compile(rb"\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f\s]*>|\[|\]|/[^\s/\[\]()<>]+|[-+]?\d*\.?\d+|[A-Za-z'\"*]+")


def multiplie(a, b):
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def passages(flux):
    """Every run of text shown: (x, y, size) in page space, y from the bottom."""
    ctm = [1, 0, 0, 1, 0, 0]
    pile = []
    tm = tlm = [1, 0, 0, 1, 0, 0]
    taille = 0.0
    interligne = 0.0
    operandes = []
    sortie = []
    for j in JETON.findall(flux):
        if j[:1] in b"(<[]/" or re.fullmatch(rb"[-+]?\d*\.?\d+", j):
            if j not in (b"[", b"]"):
                operandes.append(j)
            continue
        op = j.decode("latin-1")
        nombres = []
        for o in operandes:
            try:
                nombres.append(float(o))
            except ValueError:
                pass
        if op == "q":
            pile.append(ctm)
        elif op == "Q":
            ctm = pile.pop() if pile else [1, 0, 0, 1, 0, 0]
        elif op == "cm" and len(nombres) >= 6:
            ctm = multiplie(nombres[-6:], ctm)
        elif op == "BT":
            tm = tlm = [1, 0, 0, 1, 0, 0]
        elif op == "Tf" and nombres:
            taille = nombres[-1]
        elif op == "TL" and nombres:
            interligne = nombres[-1]
        elif op in ("Td", "TD") and len(nombres) >= 2:
            tlm = multiplie([1, 0, 0, 1, nombres[-2], nombres[-1]], tlm)
            tm = tlm
            if op == "TD":
                interligne = -nombres[-1]
        elif op == "Tm" and len(nombres) >= 6:
            tm = tlm = nombres[-6:]
        elif op == "T*":
            tlm = multiplie([1, 0, 0, 1, 0, -interligne], tlm)
            tm = tlm
        elif op in ("Tj", "TJ", "'", '"'):
            if op in ("'", '"'):
                tlm = multiplie([1, 0, 0, 1, 0, -interligne], tlm)
                tm = tlm
            m = multiplie(tm, ctm)
            echelle = (abs(m[0] * m[3] - m[1] * m[2])) ** 0.5
            sortie.append((m[4], m[5], taille * echelle))
        operandes = []
    return sortie


def main():
    pdf = sys.argv[1]
    with tempfile.NamedTemporaryFile(suffix=".pdf") as qdf:
        subprocess.run(["qpdf", "--qdf", "--object-streams=disable", pdf, qdf.name], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        octets = open(qdf.name, "rb").read()
    # The content stream of each page follows qpdf's "%% Contents for page N".
    flux = {}
    for m in re.finditer(rb"%% Contents for page (\d+)\n.*?stream\n(.*?)endstream", octets, re.S):
        flux.setdefault(int(m.group(1)), b"")
        flux[int(m.group(1))] += m.group(2)
    html = subprocess.run(["pdftotext", "-raw", "-bbox", pdf, "-"], capture_output=True, check=False).stdout
    html = re.sub(rb"<!DOCTYPE[^>]*>", b"", html)
    racine = ET.fromstring(html.decode("utf-8"))
    mots = []
    numero = 0
    for page in racine.iter("{http://www.w3.org/1999/xhtml}page"):
        numero += 1
        hauteur = float(page.get("height"))
        runs = passages(flux.get(numero, b""))
        for w in page.iter("{http://www.w3.org/1999/xhtml}word"):
            x0, y0, y1 = float(w.get("xMin")), float(w.get("yMin")), float(w.get("yMax"))
            meilleur = None
            for (x, y, t) in runs:
                base = hauteur - y
                if y0 - 0.5 <= base <= y1 + 0.5 and x <= x0 + 0.5 and (meilleur is None or x > meilleur[0]):
                    meilleur = (x, t)
            mots.append([numero, w.text or "", round(meilleur[1], 2) if meilleur else 0.0])
    json.dump(mots, sys.stdout, ensure_ascii=False)


main()
