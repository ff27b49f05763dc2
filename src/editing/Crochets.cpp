/*
 * Holds one set of hooks for the whole program, made on first use.
 */
#include "editing/Crochets.h"

namespace edition {

Crochets& crochets()
{
    static Crochets c;
    return c;
}

}
