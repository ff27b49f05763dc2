#pragma once
// Runs as an ordinary user while one of these lives when the tests run as
// root (root writes anywhere, even in a folder without the write right).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace essai {

// The ordinary user the tests run as.
constexpr uid_t kUtilisateurOrdinaire = 65534;

// Whether this process can act as the ordinary user: always when it is not
// root; as root, when it has the right to change its user (a container may
// deny it, or not know that user), tried in a child process so that this one
// stays as it is.
inline bool peutDevenirUtilisateur()
{
    if (::geteuid() != 0)
        return true;
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::setgid(kUtilisateurOrdinaire) == 0 && ::setuid(kUtilisateurOrdinaire) == 0 ? 0 : 1);
    int statut = 0;
    return pid > 0 && ::waitpid(pid, &statut, 0) == pid && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

struct CommeUtilisateur {
    const bool root = ::geteuid() == 0;
    CommeUtilisateur()
    {
        if (root && (::setegid(kUtilisateurOrdinaire) != 0 || ::seteuid(kUtilisateurOrdinaire) != 0))
            ADD_FAILURE() << "seteuid";
    }
    ~CommeUtilisateur()
    {
        if (root && (::seteuid(0) != 0 || ::setegid(0) != 0))
            ADD_FAILURE() << "seteuid(0)";
    }
    CommeUtilisateur(const CommeUtilisateur&) = delete;
    CommeUtilisateur& operator=(const CommeUtilisateur&) = delete;
};

}

// Skips the test (with the reason) where it cannot run as the ordinary user:
// a test of a folder that cannot be written means nothing run as root.
#define ZOR_SAUTE_SANS_UTILISATEUR_ORDINAIRE()                                                                        \
    do {                                                                                                               \
        if (!essai::peutDevenirUtilisateur())                                                                          \
            GTEST_SKIP() << "root n'a pas ici le droit de changer d'utilisateur (conteneur) : le test d'un dossier "   \
                            "qu'on ne peut pas écrire n'a pas de sens pour root";                                      \
    } while (0)
