// The photo folder of a study and the photo files of a pole.
#include "results/Photos.h"
#include <gtest/gtest.h>

TEST(Photos, DossierEtFichiers)
{
    EXPECT_EQ(photos::RepertoirePhotos("/home/Jean/Etudes/rue-Haute.xlsx"), "/home/Jean/Etudes/RUE-HAUTE_Photos");
    // A four-character extension loses one more character, as the folders
    // already made by the program are named.
    EXPECT_EQ(photos::RepertoirePhotos("/data/etude.xls"), "/data/ETUD_Photos");
    EXPECT_EQ(photos::RepertoirePhotos("a.xl"), "");
    EXPECT_EQ(photos::FichierPhoto("", "P1", 1), "");
    EXPECT_EQ(photos::FichierPhoto("/data/Etude.xlsx", " P 12 ", 3), "/data/ETUDE_Photos/P 12_3.jpg");
    // No pole name leads out of the photo folder.
    for (const char* nom : {"../../etc/passwd", "..", "..\\..\\x", "/abs"}) {
        const QString f = photos::FichierPhoto("/data/Etude.xlsx", nom, 1);
        EXPECT_TRUE(f.startsWith("/data/ETUDE_Photos/")) << nom << " " << f.toStdString();
        EXPECT_EQ(f.count('/'), 3) << nom;
    }
}
