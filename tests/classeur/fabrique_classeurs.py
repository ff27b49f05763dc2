#!/usr/bin/python3
"""Builds the workbooks the workbook-layer tests read, with the standard
library only (zipfile and hand-written XML): a second, independent writer of
the format, plus damaged and hostile files.

Usage: fabrique_classeurs.py <folder>
"""
import os
import struct
import sys
import zipfile
import zlib

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

# A 1x1 PNG picture.
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de"
    "0000000c4944415408d763f8cfc0000003010100c9fe92ef0000000049454e44ae426082")


def content_types(overrides, defaults=()):
    d = ['<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
         '<Default Extension="xml" ContentType="application/xml"/>']
    d += ['<Default Extension="%s" ContentType="%s"/>' % x for x in defaults]
    o = ['<Override PartName="%s" ContentType="%s"/>' % x for x in overrides]
    return DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' + \
        "".join(d + o) + "</Types>"


def rels(items):
    return DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + \
        "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % i for i in items) + "</Relationships>"


CT_SHEET = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
CT_MAIN = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
CT_STYLES = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"
CT_SST = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"
CT_DRAWING = "application/vnd.openxmlformats-officedocument.drawing+xml"
CT_THEME = "application/vnd.openxmlformats-officedocument.theme+xml"
CT_CALC = "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"

STYLES = DECL + """<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\\ hh:mm"/><numFmt numFmtId="165" formatCode="0.00&quot; m&quot;"/></numFmts>
<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFFAAA46"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="medium"><color indexed="64"/></left><right/><top style="thin"/><bottom style="dashed"/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="9">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="21" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="0" fontId="0" fillId="2" borderId="1" xfId="0" applyFill="1" applyBorder="1"/>
<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" quotePrefix="1"/>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles><dxfs count="0"/>
</styleSheet>"""

SST = DECL + """<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="9" uniqueCount="8">
<si><t>Bases</t></si>
<si><t xml:space="preserve">  ZORNX 2.13 </t></si>
<si><t>FO-144</t></si>
<si><r><rPr><b/><sz val="11"/></rPr><t>tout </t></r><r><rPr><b/></rPr><t>gras</t></r></si>
<si><r><rPr><b/></rPr><t>moitié </t></r><r><t>grasse</t></r></si>
<si><t>ligne_x000D_
suite</t></si>
<si><t>Oui</t><rPh sb="0" eb="1"><t>ウイ</t></rPh></si>
<si><t>Crème brûlée &amp; &lt;œufs&gt;</t></si>
</sst>"""

ETUDE = DECL + """<worksheet %s><dimension ref="A1:Z12"/>
<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>
<sheetFormatPr defaultRowHeight="15"/>
<cols><col min="1" max="1" width="20.7109375" customWidth="1"/><col min="3" max="5" width="4.7109375" customWidth="1"/></cols>
<sheetData>
<row r="1" spans="1:6" ht="24" customHeight="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>12.5</v></c><c r="C1" s="2"><v>45366</v></c>
<c r="D1" s="3"><v>45366.4375</v></c><c r="E1" s="4"><v>0.5</v></c><c r="F1" t="b"><v>1</v></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>en ligne</t></is></c><c r="B2" t="e"><v>#N/A</v></c>
<c r="C2" t="str"><f>UPPER("abc")</f><v>ABC</v></c><c r="D2"><f>B1*2</f><v>25</v></c><c r="E2" s="5" t="s"><v>2</v></c></row>
<row r="3"><c t="s"><v>3</v></c><c t="s"><v>4</v></c><c s="1" t="s"><v>2</v></c><c r="E3"><v>1E-7</v></c></row>
<row r="4"><c r="A4" s="6" t="s"><v>5</v></c><c r="B4" s="7"><v>3</v></c><c r="C4" s="8" t="s"><v>6</v></c><c r="D4" t="s"><v>7</v></c></row>
<row r="6"><c r="A6"><v>-0.5</v></c><c r="B6" s="2"><v>59</v></c><c r="C6" s="2"><v>61</v></c></row>
</sheetData>
<mergeCells count="1"><mergeCell ref="A12:C12"/></mergeCells>
<pageMargins left="0.25" right="0.25" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>
<pageSetup paperSize="9" scale="85" orientation="portrait"/>
</worksheet>""" % NS

BASES = DECL + """<worksheet %s><sheetData>
<row r="1"><c r="S1" t="s"><v>1</v></c></row>
</sheetData></worksheet>""" % NS

PHOTOS = DECL + """<worksheet %s><sheetData/>
<drawing r:id="rId1"/></worksheet>""" % NS

DESSIN = DECL + """<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">
<xdr:twoCellAnchor editAs="oneCell"><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
<xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>5</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="Logo"/><xdr:cNvPicPr/></xdr:nvPicPr>
<xdr:blipFill><a:blip xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>
<xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:twoCellAnchor>
</xdr:wsDr>"""

WORKBOOK = DECL + """<workbook %s><workbookPr/><bookViews><workbookView activeTab="0"/></bookViews>
<sheets><sheet name="Etude" sheetId="1" r:id="rId1"/><sheet name="Bases" sheetId="2" r:id="rId2"/><sheet name="Photos" sheetId="3" r:id="rId3"/></sheets>
<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">Etude!$A$1:$F$12</definedName><definedName name="Liste">'Bases'!$S$1</definedName></definedNames>
<calcPr calcId="191029"/></workbook>""" % NS

THEME = DECL + '<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Essai"><a:themeElements>' \
    '<a:clrScheme name="Essai"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>' \
    '<a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2><a:accent1><a:srgbClr val="4472C4"/></a:accent1>' \
    '<a:accent2><a:srgbClr val="ED7D31"/></a:accent2><a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4>' \
    '<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6><a:hlink><a:srgbClr val="0563C1"/></a:hlink>' \
    '<a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme><a:fontScheme name="Essai"><a:majorFont><a:latin typeface="Calibri"/>' \
    '<a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>' \
    '</a:minorFont></a:fontScheme><a:fmtScheme name="Essai"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>' \
    '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>' \
    '<a:lnStyleLst><a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="12700"><a:solidFill>' \
    '<a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>' \
    '</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>' \
    '<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/>' \
    '</a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>' \
    '</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>'


def communes(z, feuille_logo, sst, chaine):
    """The parts both test workbooks share: a sheet with a picture, formats,
    texts, theme and calculation chain."""
    dossier, nom = feuille_logo.rsplit("/", 1)
    z.writestr(feuille_logo, PHOTOS)
    z.writestr("%s/_rels/%s.rels" % (dossier, nom), rels([("rId1", REL, "drawing", "../drawings/drawing1.xml")]))
    z.writestr("xl/drawings/drawing1.xml", DESSIN)
    z.writestr("xl/drawings/_rels/drawing1.xml.rels", rels([("rId1", REL, "image", "../media/image1.png")]))
    z.writestr("xl/media/image1.png", PNG, compress_type=zipfile.ZIP_STORED)
    z.writestr("xl/styles.xml", STYLES)
    z.writestr("xl/sharedStrings.xml", sst)
    z.writestr("xl/theme/theme1.xml", THEME)
    z.writestr("xl/calcChain.xml", DECL + '<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               + chaine + '</calcChain>')


def lecture(path):
    """Workbook of three sheets: Etude (values of every kind), Bases (S1 stamp), Photos (a picture)."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT_MAIN), ("/xl/worksheets/sheet1.xml", CT_SHEET),
            ("/xl/worksheets/sheet2.xml", CT_SHEET), ("/xl/worksheets/sheet3.xml", CT_SHEET),
            ("/xl/styles.xml", CT_STYLES), ("/xl/sharedStrings.xml", CT_SST),
            ("/xl/drawings/drawing1.xml", CT_DRAWING), ("/xl/theme/theme1.xml", CT_THEME),
            ("/xl/calcChain.xml", CT_CALC),
            ("/docProps/custom.xml", "application/vnd.openxmlformats-officedocument.custom-properties+xml")],
            [("png", "image/png")]))
        z.writestr("_rels/.rels", rels([("rId1", REL, "officeDocument", "xl/workbook.xml"),
                                        ("rId2", REL, "custom-properties", "docProps/custom.xml")]))
        z.writestr("docProps/custom.xml", DECL + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" '
                   'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
                   '<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Projet"><vt:lpwstr>ZOR</vt:lpwstr></property></Properties>')
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL, "worksheet", "worksheets/sheet1.xml"), ("rId2", REL, "worksheet", "worksheets/sheet2.xml"),
            ("rId3", REL, "worksheet", "/xl/worksheets/sheet3.xml"), ("rId4", REL, "styles", "styles.xml"),
            ("rId5", REL, "sharedStrings", "sharedStrings.xml"), ("rId6", REL, "theme", "theme/theme1.xml"),
            ("rId7", REL, "calcChain", "calcChain.xml")]))
        z.writestr("xl/worksheets/sheet1.xml", ETUDE)
        z.writestr("xl/worksheets/sheet2.xml", BASES)
        communes(z, "xl/worksheets/sheet3.xml", SST, '<c r="C2" i="1"/><c r="D2"/>')


def prefixe(path):
    """The same kind of content written with an "x:" prefix for the main namespace."""
    ns = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT_MAIN), ("/xl/worksheets/sheet1.xml", CT_SHEET), ("/xl/styles.xml", CT_STYLES),
            ("/xl/sharedStrings.xml", CT_SST)]))
        z.writestr("_rels/.rels", rels([("rId1", REL, "officeDocument", "xl/workbook.xml")]))
        z.writestr("xl/workbook.xml", DECL + '<x:workbook %s><x:sheets><x:sheet name="Préfixe" sheetId="1" r:id="rId1"/>'
                   '</x:sheets></x:workbook>' % ns)
        z.writestr("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL, "worksheet", "worksheets/sheet1.xml"), ("rId2", REL, "styles", "styles.xml"),
            ("rId3", REL, "sharedStrings", "sharedStrings.xml")]))
        z.writestr("xl/worksheets/sheet1.xml", DECL + '<x:worksheet %s><x:sheetData><x:row r="2"><x:c r="B2" t="s" s="1"><x:v>0</x:v></x:c>'
                   '<x:c r="C2"><x:v>7.25</x:v></x:c></x:row></x:sheetData></x:worksheet>' % ns)
        z.writestr("xl/styles.xml", DECL + '<x:styleSheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<x:fonts count="2"><x:font><x:sz val="11"/></x:font><x:font><x:b/><x:sz val="11"/></x:font></x:fonts>'
                   '<x:fills count="2"><x:fill><x:patternFill patternType="none"/></x:fill><x:fill><x:patternFill patternType="gray125"/></x:fill></x:fills>'
                   '<x:borders count="1"><x:border/></x:borders><x:cellXfs count="2"><x:xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>'
                   '<x:xf numFmtId="0" fontId="1" fillId="0" borderId="0"/></x:cellXfs></x:styleSheet>')
        z.writestr("xl/sharedStrings.xml", DECL + '<x:sst xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<x:si><x:t>préfixé</x:t></x:si></x:sst>')


MODELE_FEUILLE = DECL + """<worksheet %s><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><dimension ref="A1:H10"/>
<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/>
<cols><col min="1" max="1" width="25.7109375" customWidth="1"/><col min="2" max="4" width="12.7109375" customWidth="1"/></cols>
<sheetData>
<row r="1" ht="30" customHeight="1"><c r="A1" s="1" t="s"><v>0</v></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="C2" s="6"/></row>
<row r="4"><c r="A4" t="s"><v>2</v></c><c r="D4" s="6" t="s"><v>3</v></c></row>
<row r="7" ht="45" customHeight="1"><c r="A7" s="1" t="s"><v>4</v></c><c r="B7" s="1" t="s"><v>5</v></c></row>
<row r="8"><c r="A8" s="5" t="s"><v>6</v></c></row>
<row r="9"><c r="A9"><v>1</v></c><c r="B9"><v>2</v></c><c r="C9"><f>A9+B9</f><v>3</v></c></row>
<row r="10"><c r="H10" s="7"><v>42</v></c></row>
</sheetData>
<mergeCells count="1"><mergeCell ref="A1:D1"/></mergeCells>
<dataValidations count="1"><dataValidation type="list" allowBlank="1" sqref="D4"><formula1>"Oui,Non"</formula1></dataValidation></dataValidations>
<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>
<pageSetup paperSize="9" orientation="portrait" fitToHeight="0"/>
</worksheet>""" % NS

MODELE_SST = DECL + """<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="7" uniqueCount="7">
<si><t>ANNEXE DE TEST</t></si><si><t>Réf. commande :</t></si><si><t>FTTx mutualisé :</t></si><si><t>Oui</t></si>
<si><t>Appui</t></si><si><t>Réf.</t></si><si><t>titres</t></si></sst>"""


def modele(path):
    """A template: header rows with styles, merged cells, a list, widths and heights, a formula with
    its calculation chain, a theme, a logo on its second sheet, a defined print area."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", content_types([
            ("/xl/workbook.xml", CT_MAIN), ("/xl/worksheets/sheet1.xml", CT_SHEET),
            ("/xl/worksheets/sheet2.xml", CT_SHEET), ("/xl/styles.xml", CT_STYLES), ("/xl/sharedStrings.xml", CT_SST),
            ("/xl/drawings/drawing1.xml", CT_DRAWING), ("/xl/theme/theme1.xml", CT_THEME), ("/xl/calcChain.xml", CT_CALC),
            ("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml")],
            [("png", "image/png")]))
        z.writestr("_rels/.rels", rels([("rId1", REL, "officeDocument", "xl/workbook.xml"),
                                        ("rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/",
                                         "core-properties", "docProps/core.xml")]))
        z.writestr("docProps/core.xml", DECL + '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
                   'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:creator>Essais</dc:creator></cp:coreProperties>')
        z.writestr("xl/workbook.xml", DECL + """<workbook %s><bookViews><workbookView/></bookViews>
<sheets><sheet name="Modèle" sheetId="1" r:id="rId1"/><sheet name="Logo" sheetId="2" r:id="rId2"/></sheets>
<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">'Modèle'!$A$1:$H$40</definedName>
<definedName name="Total">Modèle!$C$9</definedName></definedNames><calcPr calcId="191029"/></workbook>""" % NS)
        z.writestr("xl/_rels/workbook.xml.rels", rels([
            ("rId1", REL, "worksheet", "worksheets/sheet1.xml"), ("rId2", REL, "worksheet", "worksheets/sheet2.xml"),
            ("rId3", REL, "styles", "styles.xml"), ("rId4", REL, "sharedStrings", "sharedStrings.xml"),
            ("rId5", REL, "theme", "theme/theme1.xml"), ("rId6", REL, "calcChain", "calcChain.xml")]))
        z.writestr("xl/worksheets/sheet1.xml", MODELE_FEUILLE)
        communes(z, "xl/worksheets/sheet2.xml", MODELE_SST, '<c r="C9" i="1"/>')


def ole(path, noms):
    """An OLE compound file header followed by a directory holding the given stream names."""
    entete = bytes.fromhex("d0cf11e0a1b11ae1") + b"\0" * 16 + struct.pack("<HHH", 0x3E, 3, 0xFFFE) + b"\0" * 470
    repertoire = b"".join((n.encode("utf-16-le") + b"\0\0").ljust(128, b"\0") for n in ["Root Entry"] + noms)
    with open(path, "wb") as f:
        f.write(entete + repertoire + b"\0" * 2048)


def bombe(path, taille=1 << 30):
    """A workbook whose sheet part inflates to a gigabyte of blanks from a few megabytes... or less."""
    bloc = 1 << 20
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    morceau = c.compress(b" " * bloc) + c.flush(zlib.Z_FULL_FLUSH)
    donnees = morceau * (taille // bloc) + b"\x03\x00"
    crc = 0
    espaces = b" " * bloc
    for _ in range(taille // bloc):
        crc = zlib.crc32(espaces, crc)
    base = path + ".base"
    lecture(base)
    with zipfile.ZipFile(base) as src, open(path, "wb") as out:
        centraux = []
        for info in src.infolist():
            if info.filename == "xl/worksheets/sheet1.xml":
                data, methode, crc_e, usize = donnees, 8, crc, taille
            else:
                data, methode, crc_e, usize = src.open(info).read(), 0, info.CRC, info.file_size
            nom = info.filename.encode()
            position = out.tell()
            out.write(struct.pack("<4s5H3L2H", b"PK\x03\x04", 20, 0, methode, 0, 0x21, crc_e, len(data), usize, len(nom), 0))
            out.write(nom)
            out.write(data)
            centraux.append(struct.pack("<4s6H3L5H2L", b"PK\x01\x02", 20, 20, 0, methode, 0, 0x21, crc_e, len(data), usize,
                                        len(nom), 0, 0, 0, 0, 0, position) + nom)
        debut = out.tell()
        for c_ in centraux:
            out.write(c_)
        out.write(struct.pack("<4s4H2LH", b"PK\x05\x06", 0, 0, len(centraux), len(centraux), out.tell() - debut, debut, 0))
    os.remove(base)


def remplacer(source, path, partie, contenu):
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info in src.infolist():
            z.writestr(info.filename, contenu if info.filename == partie else src.read(info.filename))


def sans_partie(source, path, partie, type_court):
    """The same workbook without one part, its relationship and content type."""
    import re
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info in src.infolist():
            if info.filename == partie:
                continue
            contenu = src.read(info.filename)
            if info.filename in ("[Content_Types].xml", "xl/_rels/workbook.xml.rels"):
                contenu = re.sub(rb'<(Override|Relationship) [^>]*' + type_court + rb'[^>]*/>', b"", contenu)
            z.writestr(info.filename, contenu)


def sans_chaine(source, path):
    """The same workbook without its calculation chain, as programs other than Excel write it."""
    sans_partie(source, path, "xl/calcChain.xml", b"calcChain")


def chiffre(source, path):
    """The entries marked as encrypted (bit 0 of their flags), as a zip password sets it."""
    data = bytearray(open(source, "rb").read())
    for signature, drapeaux in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        i = data.find(signature)
        while i >= 0:
            data[i + drapeaux] |= 1
            i = data.find(signature, i + 4)
    open(path, "wb").write(bytes(data))


def entrees_tolerees(p):
    """Input the reader takes as it comes but a strict reader refuses, each in
    one part of the reading workbook."""
    src = p("lecture.xlsx")
    remplacer(src, p("chaines_utf16.xlsx"), "xl/sharedStrings.xml",
              SST.replace('encoding="UTF-8"', 'encoding="UTF-16"').encode("utf-16"))
    remplacer(src, p("reference_controle.xlsx"), "xl/sharedStrings.xml", SST.replace("<t>FO-144</t>", "<t>FO&#x1;144</t>"))
    remplacer(src, p("utf8_invalide.xlsx"), "xl/sharedStrings.xml",
              SST.encode("utf-8").replace(b"<t>Bases</t>", b"<t>Ba\xffses</t>"))
    remplacer(src, p("valeur_nan.xlsx"), "xl/worksheets/sheet1.xml",
              ETUDE.replace('<c r="B1"><v>12.5</v></c>', '<c r="B1"><v>NaN</v></c>'))
    remplacer(src, p("style_hors.xlsx"), "xl/worksheets/sheet1.xml",
              ETUDE.replace('<c r="B4" s="7">', '<c r="B4" s="99999">'))
    # No styles part, the cells keeping their format indexes.
    sans_partie(src, p("sans_styles.xlsx"), "xl/styles.xml", b"styles")


# Parts of a workbook the fuzz target also receives alone, put in place into a
# small workbook: "X", the part's number, then its XML (see tools/fuzz_classeur).
PARTIES_FUZZ = ["xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml",
                "xl/drawings/drawing1.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"]


def graines_xml(dossier, classeurs):
    os.makedirs(dossier, exist_ok=True)
    for chemin in classeurs:
        with zipfile.ZipFile(chemin) as z:
            noms = z.namelist()
            for k, partie in enumerate(PARTIES_FUZZ):
                if partie in noms:
                    nom = "xml_%s_%d" % (os.path.splitext(os.path.basename(chemin))[0], k)
                    open(os.path.join(dossier, nom), "wb").write(b"X" + bytes([k]) + z.read(partie))


def main(dossier):
    os.makedirs(dossier, exist_ok=True)
    p = lambda n: os.path.join(dossier, n)
    lecture(p("lecture.xlsx"))
    prefixe(p("prefixe.xlsx"))
    modele(p("modele.xlsx"))
    ole(p("ancien.xls"), ["Workbook", "SummaryInformation"])
    ole(p("protege.xlsx"), ["EncryptionInfo", "EncryptedPackage"])
    with open(p("texte.xlsx"), "w") as f:
        f.write("Appui;Câble\nP1;FO-144\n")
    open(p("vide.xlsx"), "wb").close()
    data = open(p("lecture.xlsx"), "rb").read()
    open(p("tronque.xlsx"), "wb").write(data[: len(data) * 2 // 3])
    with zipfile.ZipFile(p("document.xlsx"), "w") as z:
        z.writestr("[Content_Types].xml", content_types([("/word/document.xml",
                   "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")]))
        z.writestr("_rels/.rels", rels([("rId1", REL, "officeDocument", "word/document.xml")]))
        z.writestr("word/document.xml", DECL + '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>')
    with zipfile.ZipFile(p("binaire.xlsb"), "w") as z:
        z.writestr("[Content_Types].xml", content_types([("/xl/workbook.bin",
                   "application/vnd.ms-excel.sheet.binary.macroEnabled.main")], [("bin", "application/vnd.ms-excel.sheet.binary.macroEnabled.main")]))
        z.writestr("_rels/.rels", rels([("rId1", REL, "officeDocument", "xl/workbook.bin")]))
        z.writestr("xl/workbook.bin", b"\x83\x01\x00")
    bombe(p("bombe.xlsx"))
    remplacer(p("lecture.xlsx"), p("profond.xlsx"), "xl/worksheets/sheet2.xml",
              DECL + "<worksheet>" + "<a>" * 100000 + "</a>" * 100000 + "</worksheet>")
    remplacer(p("lecture.xlsx"), p("xmlcasse.xlsx"), "xl/sharedStrings.xml", DECL + "<sst><si><t>ouvert</si></sst>")
    remplacer(p("lecture.xlsx"), p("doublon.xlsx"), "xl/worksheets/sheet2.xml",
              DECL + "<worksheet %s><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>"
              "</sheetData></worksheet>" % NS)
    chiffre(p("lecture.xlsx"), p("zipchiffre.xlsx"))
    sans_chaine(p("modele.xlsx"), p("sans_chaine.xlsx"))
    entrees_tolerees(p)
    graines_xml(p("graines_xml"), [p("lecture.xlsx"), p("modele.xlsx"), p("prefixe.xlsx")])


if __name__ == "__main__":
    main(sys.argv[1])
