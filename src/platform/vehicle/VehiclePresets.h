#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vehicle/VehicleSettings.h"

namespace qv {

// The cars' handling as the game ships it: assets/vehicles.toml, read at the first call and
// kept. Throws std::runtime_error naming the file, line and key when the file cannot be used.
const std::vector<VehicleSettings>& vehicle_presets();

// Reads a file of [[car]] tables (the keys are documented at the top of assets/vehicles.toml):
// exactly kVehiclePresetCount cars, every key given, each car passing check(). On a problem
// returns no cars and sets `error` to "FILE:LINE:COLUMN: what is wrong" (`file_name` is what the
// message calls the file).
std::vector<VehicleSettings> parse_vehicle_presets(std::string_view toml_text,
                                                   const std::string& file_name,
                                                   std::string* error);
std::vector<VehicleSettings> load_vehicle_presets(const std::filesystem::path& path,
                                                  std::string* error);

}  // namespace qv
