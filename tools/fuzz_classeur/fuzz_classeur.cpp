// Fuzz target of the workbook reader: any bytes handed over as a workbook are
// either refused with an ErreurZor or read, cell by cell, shape by shape, and
// written back; nothing else may happen (no crash, no leak, no hang).
//
// An input that starts with "X" and a part number is the XML of one part
// (sheet, shared texts, formats, workbook, drawing, relationships, content
// types), put in place into a small valid workbook: the mutations then reach
// the XML readers instead of the ZIP layer.
#include "classeur/Classeur.h"
#include <zip.h>
#include <cstdint>
#include <cstring>

using namespace classeur;

namespace {

template <class F> void essayer(F f)
{
    try {
        f();
    } catch (const ErreurZor&) {
    }
}

void lireFeuille(const Worksheet& ws)
{
    ws.Name();
    if (ws.Type() != xlWorksheet)
        return;
    int n = 0;
    for (const auto& [r, c] : ws.CellulesPresentes()) {
        if (++n > 3000)
            break;
        const Range cellule = ws.Cells(r, c);
        essayer([&] { cellule.Text(); });
        essayer([&] { cellule.Font().Bold(); });
        cellule.Value().type();
        cellule.NumberFormat();
        cellule.Interior().Color();
        cellule.Borders(xlEdgeLeft).LineStyle();
        cellule.VerticalAlignment();
        if (n < 50) {
            cellule.Left();
            cellule.Top();
        }
    }
    essayer([&] { ws.UsedRange().Address(); });
    int formes = 0;
    for (const Shape& s : ws.Shapes()) {
        if (++formes > 20)
            break;
        s.Name();
        s.Type();
        s.Left();
        s.Height();
    }
    ws.PageSetup().Zoom();
    ws.PageSetup().LeftMargin();
}

void ecrireFeuille(const Worksheet& ws)
{
    if (ws.Type() != xlWorksheet)
        return;
    ws.Cells(1, 1).Value("'0123");
    ws.Cells(2, 2).Value(3.5);
    ws.Range("A1:B2").Font().Bold(true);
    ws.Range("A1:C3").Borders().LineStyle(xlContinuous);
    ws.Cells(3, 3).Interior().Color(0x50D092);
    ws.Rows("1:2").Copy(ws.Range("A10"));
    ws.PageSetup().Zoom(93);
    for (const Shape& s : ws.Shapes())
        s.Delete();
    static const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de"
        "0000000c4944415408d763f8cfc0000003010100c9fe92ef0000000049454e44ae426082");
    ws.Shapes().AjouterImageOctets(png, ws.Cells(4, 2).Left(), ws.Cells(4, 2).Top(), 20, 30);
}

const char* const kParties[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml",
                                "xl/drawings/drawing1.xml", "xl/_rels/workbook.xml.rels", "[Content_Types].xml"};

// A small workbook with a text, formats and a picture on its first sheet.
const QByteArray& base()
{
    static const QByteArray octets = [] {
        const Application xl = Application::Nouvelle();
        const Workbook wb = xl.Workbooks().Add();
        const Worksheet ws = wb.Sheets(1);
        ws.Cells(1, 1).Value("texte");
        ws.Cells(1, 1).Font().Bold(true);
        ws.Cells(2, 1).Value(1.5);
        ecrireFeuille(ws);
        return wb.EnregistrerEnOctets();
    }();
    return octets;
}

// The base workbook with one part replaced.
QByteArray avecPartie(const char* partie, const uint8_t* xml, size_t taille)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(base().constData(), zip_uint64_t(base().size()), 0, &ze);
    zip_t* depart = zip_open_from_source(source, ZIP_RDONLY, &ze);
    zip_source_t* sortie = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_source_keep(sortie);
    zip_t* arrivee = zip_open_from_source(sortie, ZIP_TRUNCATE, &ze);
    const zip_int64_t n = zip_get_num_entries(depart, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nom = zip_get_name(depart, zip_uint64_t(i), 0);
        zip_source_t* s = std::strcmp(nom, partie) == 0 ? zip_source_buffer(arrivee, xml, taille, 0)
                                                         : zip_source_zip(arrivee, depart, zip_uint64_t(i), 0, 0, -1);
        zip_file_add(arrivee, nom, s, 0);
    }
    zip_close(arrivee);
    zip_close(depart);
    QByteArray out;
    zip_stat_t st;
    if (zip_source_open(sortie) == 0 && zip_source_stat(sortie, &st) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(sortie, out.data(), st.size);
        zip_source_close(sortie);
    }
    zip_source_free(sortie);
    zip_error_fini(&ze);
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Application xl = Application::Nouvelle();
    const QByteArray entree = size >= 2 && data[0] == 'X' && data[1] < std::size(kParties)
                                  ? avecPartie(kParties[data[1]], data + 2, size - 2)
                                  : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    essayer([&] {
        const Workbook wb = xl.Workbooks().AjouterDepuisOctets(entree, "fuzz");
        const int n = wb.Sheets().Count();
        for (int i = 1; i <= n && i <= 8; ++i)
            essayer([&] { lireFeuille(wb.Sheets(i)); });
        essayer([&] { ecrireFeuille(wb.Sheets(1)); });
        essayer([&] { wb.Sheets().Add(std::nullopt, wb.Sheets(n)).Name("Export 1"); });
        const QByteArray ecrit = wb.EnregistrerEnOctets();
        const Workbook relu = xl.Workbooks().AjouterDepuisOctets(ecrit, "relu");
        for (int i = 1; i <= relu.Sheets().Count() && i <= 8; ++i)
            essayer([&] { lireFeuille(relu.Sheets(i)); });
    });
    return 0;
}
