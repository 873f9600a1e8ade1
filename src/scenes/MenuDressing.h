#pragma once

namespace qv {

class Scene;
class PlayGame;

// The 3D side of the main menu: a showroom with a turntable and the five picker cars, the light,
// and the menu camera that moves between the main view and the car view.
void build_menu_world(Scene& scene, PlayGame& menu);
// Every button of the scene gets the click sound.
void add_click_sounds(Scene& scene);
// A showroom floor, back wall, light and camera shared by the menu screens.
void build_showroom_room(Scene& scene);

}  // namespace qv
