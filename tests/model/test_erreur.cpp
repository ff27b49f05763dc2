// Reporting trapped failures: the prefix exactly as given, the description of
// the error (its own, or the standard text of its number), the last error kept
// for the closing log line; skipped statements.
#include "model/Erreur.h"
#include "UiScriptee.h"
#include <gtest/gtest.h>

TEST(Erreur, SignaleEchecEtDerniereErreur)
{
    AvecUiScriptee ui;
    ggDerniereErreur.clear();
    EXPECT_TRUE(signaleEchec(QStringLiteral("Erreur calcul : "), [] {}));
    EXPECT_TRUE(ggDerniereErreur.isEmpty());

    EXPECT_FALSE(signaleEchec(QStringLiteral("Erreur init Flèches :"),
                              [] { throw ErreurZor(ErreurZor::AucunEnregistrement); }));
    EXPECT_EQ(ggDerniereErreur, QStringLiteral("Aucun enregistrement en cours."));
    // A raise with its own description keeps it.
    EXPECT_FALSE(signaleEchec([] {
        throw ErreurZor(ErreurZor::VariableObjetNonDefinie,
                        QStringLiteral("La base de données de référence n'est pas ouverte"));
    }));
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0], QStringLiteral("Erreur init Flèches :Aucun enregistrement en cours."));
    EXPECT_EQ(ui->messages[1], QStringLiteral("Erreur : La base de données de référence n'est pas ouverte"));
    EXPECT_EQ(ggDerniereErreur, QStringLiteral("La base de données de référence n'est pas ouverte"));
    ggDerniereErreur.clear();
}

TEST(Erreur, DescriptionsStandard)
{
    const std::pair<ErreurZor::Numero, const char*> cas[] = {
        {ErreurZor::VariableObjetNonDefinie, "Variable objet ou variable de bloc With non définie"},
        {ErreurZor::UtilisationNull, "Utilisation incorrecte de Null"},
        {ErreurZor::AucunEnregistrement, "Aucun enregistrement en cours."},
        {ErreurZor::ElementNonTrouve, "Élément non trouvé dans cette collection."},
    };
    for (const auto& [numero, texte] : cas) {
        const ErreurZor e(numero);
        EXPECT_EQ(e.numero(), int(numero));
        EXPECT_EQ(e.description(), QString::fromUtf8(texte));
    }
}

TEST(Erreur, SauteGardeCeQuiEstFait)
{
    int fait = 0;
    saute([&] {
        fait = 1;
        throw ErreurZor(ErreurZor::DivisionParZero);
    });
    saute([&] { throw std::bad_alloc(); });
    EXPECT_EQ(fait, 1);
}
