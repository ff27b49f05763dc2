#pragma once
// Runs as an ordinary user while one of these lives when the tests run as
// root (root writes anywhere, even in a folder without the write right).
#include <gtest/gtest.h>
#include <unistd.h>

namespace essai {

struct CommeUtilisateur {
    const bool root = ::geteuid() == 0;
    CommeUtilisateur()
    {
        if (root && (::setegid(65534) != 0 || ::seteuid(65534) != 0))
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
