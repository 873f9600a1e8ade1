#include "scenes/CarCatalogue.h"

namespace qv {

const CarInfo& car_info(int index) {
    static const CarInfo cars[kCarCount] = {
        // The look and the handling go together: a pickup drives as the pickup preset, and so on.
        {"Pip", "hatchback", {0.95f, 0.78f, 0.16f, 1}, 60, 3, 5, 0},
        {"Marlin", "sedan", {0.2f, 0.45f, 0.85f, 1}, 70, 3, 4, 1},
        {"Kestrel", "sports", {0.86f, 0.18f, 0.16f, 1}, 90, 5, 4, 2},
        {"Bison", "pickup", {0.35f, 0.55f, 0.3f, 1}, 55, 4, 2, 4},
        {"Otter", "van", {0.92f, 0.92f, 0.9f, 1}, 45, 2, 2, 5},
        {"Comet", "micro", {0.55f, 0.25f, 0.75f, 1}, 45, 2, 5, 6},
        {"Atlas", "suv", {0.2f, 0.22f, 0.25f, 1}, 65, 4, 3, 3},
    };
    return cars[index < 0 || index >= kCarCount ? 0 : index];
}

}  // namespace qv
