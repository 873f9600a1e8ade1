#pragma once

namespace qv {

class Scene;
class GameObject;

// The service object of the main menu: Plugins and GPGDemo on one object, filled from the
// service settings. It survives scene loads; a later copy removes itself.
GameObject& create_service_object(Scene& scene);

}  // namespace qv
