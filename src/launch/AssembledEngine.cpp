/*
 * Builds the engine and its systems and takes them down in a fixed order. Each system is given the
 * engine by reference, so the engine is made first and reset last; the render system also takes
 * the UI system, so it is made after it and reset before it.
 */
#include "launch/AssembledEngine.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace qv {

AssembledEngine::AssembledEngine(EngineParts parts) {
    engine_ = std::make_unique<Engine>(parts.store ? std::move(parts.store)
                                                   : SettingsStore::in_memory());
    physics_ = std::make_unique<PhysicsSystem>(*engine_);
    ui_ = std::make_unique<UiSystem>(*engine_);
    // Either pointer missing leaves render_ null.
    if (parts.window && parts.renderer)
        render_ = std::make_unique<RenderSystem>(*engine_, *parts.window, *parts.renderer, *ui_);
    // Last: a sound device opened in the background waits for the first drawn frame anyway.
    audio_ = std::make_unique<AudioSystem>(*engine_, parts.audio);
}

AssembledEngine::~AssembledEngine() {
    engine_->scenes().unload_all();
    audio_.reset();
    render_.reset();
    ui_.reset();
    physics_.reset();
    engine_.reset();
}

}  // namespace qv
