#pragma once

namespace qv {

class Scene;
class PlayGame;

// The 3D side of the main menu: a showroom with a turntable and the five picker cars, the light,
// and the menu camera that moves between the main view and the car view.
void build_menu_world(Scene& scene, PlayGame& menu);
// Every button of the scene gets the click sound.
void add_click_sounds(Scene& scene);
// The line that says while progress cannot be saved; every scene has it, on top of all else.
void add_save_status(Scene& scene);
// The menu music on the music bus: it plays at the level the settings panel set.
void add_menu_music(Scene& scene);
// A showroom floor, back wall and lights shared by the menu screens (each adds its own camera).
void build_showroom_room(Scene& scene);
// A slow turn of a car on a turntable (one round in 12 s from `start_yaw` degrees) while the
// car's animation controller is enabled.
class GameObject;
void add_turntable_spin(GameObject& car, float start_yaw = 0.0f);

}  // namespace qv
