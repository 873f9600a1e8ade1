#pragma once

namespace qv {

class Gamemanager;
class GameObject;
class Scene;

// The driving scene's pieces for recorded runs.
// The run's tape (RunTapeDeck): "Replay", and in a browser "Share run", on the level-complete
// (`won`) and level-failed (`lost`) panels, and the bar a replay shows instead of the controls.
void build_replay(Scene& s, Gamemanager& gm, GameObject* won, GameObject* lost);
// The best run's ghost: a see-through model of each car, with no collider, shadow or tag.
void build_ghosts(Scene& s, Gamemanager& gm);

}  // namespace qv
