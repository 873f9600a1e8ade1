#include "scenes/CarCatalogue.h"

namespace qv {

const CarInfo& car_info(int index) {
    static const CarInfo cars[kCarCount] = {
        {"Pip", "hatchback", {0.95f, 0.78f, 0.16f, 1}, 55, 3, 5},
        {"Marlin", "sedan", {0.2f, 0.45f, 0.85f, 1}, 65, 3, 4},
        {"Kestrel", "sports", {0.86f, 0.18f, 0.16f, 1}, 90, 5, 4},
        {"Bison", "pickup", {0.35f, 0.55f, 0.3f, 1}, 60, 4, 2},
        {"Otter", "van", {0.92f, 0.92f, 0.9f, 1}, 50, 2, 3},
        {"Comet", "sports", {0.55f, 0.25f, 0.75f, 1}, 85, 5, 3},
        {"Atlas", "suv", {0.2f, 0.22f, 0.25f, 1}, 70, 4, 3},
    };
    return cars[index < 0 || index >= kCarCount ? 0 : index];
}

}  // namespace qv
