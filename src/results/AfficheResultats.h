#pragma once
// The results display: fills the results window from the current pole
// calculation's results and stores the verdict colours and available efforts.

namespace ZORCalc {
void AfficheResultats();
}
