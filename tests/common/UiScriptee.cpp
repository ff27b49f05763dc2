/*
 * Answers the program's dialogs from queues that the test fills. Each confirmation, file request
 * or modal window records what it needs, then takes the front of its queue. Once a queue is empty
 * it gets a refusal, Rejected or an empty path instead. AvecUiScriptee installs a scripted user
 * and reinstalls the previous interface when it is destroyed.
 */
#include "UiScriptee.h"
#include <QDir>
#include <QPixmap>
#include <QWidget>

bool UiScriptee::confirmer(const QString& texte)
{
    confirmations.push_back(texte);
    if (reponsesConfirmation.empty())
        return false;
    const bool r = reponsesConfirmation.front();
    reponsesConfirmation.pop_front();
    return r;
}

int UiScriptee::executer(QDialog& d)
{
    if (modales.empty())
        return QDialog::Rejected;
    // The callable is moved out before popping, so it stays alive while it answers the dialog.
    auto f = std::move(modales.front());
    modales.pop_front();
    return f(d);
}

void UiScriptee::evenementsEnAttente()
{
    ++evenements;
    if (pendantEvenements)
        pendantEvenements();
}

QString UiScriptee::prochainFichier()
{
    if (fichiers.empty())
        return {};
    QString f = fichiers.front();
    fichiers.pop_front();
    return f;
}

AvecUiScriptee::AvecUiScriptee()
{
    auto u = std::make_unique<UiScriptee>();
    // The pointer is kept before ownership of the object passes to installer.
    m_ui = u.get();
    m_ancienne = ihm::installer(std::move(u));
}

AvecUiScriptee::~AvecUiScriptee() { ihm::installer(std::move(m_ancienne)); }

QString dossierSortieTests()
{
    const QString d = QStringLiteral(ZOR_TEST_OUTPUT);
    QDir().mkpath(d);
    return d;
}

void photographie(QWidget& w, const QString& nom)
{
    w.grab().save(dossierSortieTests() + QLatin1Char('/') + nom + QStringLiteral(".png"));
}
