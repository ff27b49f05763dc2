#pragma once
// A long document of texts and strokes, for the writer's timing (test and
// benchmark): forty labelled rows per page with a number and a rule each.
#include "pdf/Pdf.h"
#include <QString>

inline void ecritPagesDeTexteEtTraits(Pdf& p, int pages)
{
    for (int k = 1; k <= pages; ++k) {
        if (k > 1)
            p.newPage();
        p.SetFontSize(10);
        for (int i = 0; i < 40; ++i) {
            p.SetCurrentX(5);
            p.SetCurrentY(10 + 2 * i);
            p.Imprime(QStringLiteral("Appui n°%1 : effort théorique_LIGNE").arg(i), -1, -1, 0, 0, 0);
            p.Imprime(12.5 * i, -1, -1, 255, 0, 0);
            p.ligne(5, 11 + 2 * i, 90, 11 + 2 * i, i % 16);
        }
        p.ImprimeNoPage();
    }
}
