#pragma once

#include <string>

// The saved progress: every entry the game keeps in SettingsStore, named in one place.
namespace qv::keys {

inline constexpr const char* Score = "Score";  // int: the player's cash
inline constexpr const char* Level = "Level";  // int 1..25: the level to play next
inline constexpr const char* Car = "Car";      // int 0..6: index into the driving scene's Cars
inline constexpr const char* TotalVideosUnlockCar = "TotalVideosUnlockCar";  // int, videos watched
inline constexpr const char* MusicVolume = "MusicVolume";  // float 0..1, default 0.7
inline constexpr const char* SoundVolume = "SoundVolume";  // float 0..1, default 1.0
// int: the graphics choice, 0 Auto (also when missing), 1 High, 2 Low
inline constexpr const char* GraphicsQuality = "GraphicsQuality";
// int: the best run's ghost beside the player, 1 on, 2 off, 0 (or missing) on unless the
// graphics choice is Low
inline constexpr const char* Ghost = "Ghost";

// "level1".."level25": 1 = level N has been completed.
inline std::string level_done(int n) {
    return "level" + std::to_string(n);
}
// "Car1".."Car5": 1 = the garage's car N+1 is owned.
inline std::string garage_owned(int n) {
    return "Car" + std::to_string(n);
}
// "0".."4": the car picker's car k is unlocked when the entry holds k.
inline std::string picker_unlock(int k) {
    return std::to_string(k);
}

// "Stars1".."Stars25": int 1..3, the most stars a win of level N earned; absent until a win.
inline std::string level_stars(int n) {
    return "Stars" + std::to_string(n);
}
// "BestTime1".."BestTime25": float, the fewest game seconds a win of level N took.
inline std::string level_best_time(int n) {
    return "BestTime" + std::to_string(n);
}
// float 0..1, the settings slider's steering sensitivity (0.5 is the cars' own).
inline constexpr const char* SteeringSensitivity = "SteeringSensitivity";

}  // namespace qv::keys
