#include "kalmor/titelzeile.h"

namespace kalmor {

void Setze_Titelzeilen_Standard(Titelzeilen& titel) {
    for (int k = 1; k <= 4; ++k) {
        titel[k].setTitelFont("Arial");
        titel[k].setTitelSize(k == 1 ? 3.5F : 3.0F);
        titel[k].setTitelBold(false);
        titel[k].setTitelItal(false);
        titel[k].setTitelUndr(false);
    }
}

}  // namespace kalmor
