/*
 * Tests the music and click volumes between save, sliders and audio sources, and the sound a
 * button makes when clicked. enter() builds three objects with the same components, and the
 * object's name decides which volume its source takes. Slider moves must reach store and source
 * without another frame, and must reach nothing once the listening components are destroyed.
 */
#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Widgets.h"
#include "settings/SliderValueCheck.h"
#include "settings/clicksound.h"
#include "state/SaveKeys.h"

namespace qv {
namespace {

// The settings panel: two sliders, the music player and the click player.
class VolumeTest : public ::testing::Test {
protected:
    void enter() {
        engine.scenes().register_scene("S", [this](SceneBuild& b) {
            Scene& s = b.scene();
            music_slider = &s.create("musicSlider").add<Slider>();
            sound_slider = &s.create("soundSlider").add<Slider>();
            // "Elsewhere" is the control: its name belongs to neither volume and it binds to
            // neither slider, so its source must keep what it was given.
            for (const char* name : {"MainMenuMusic", "ButtonClickSound", "Elsewhere"}) {
                GameObject& o = s.create(name);
                // 0.5 differs from both defaults, 0.7 and 1.0, so a source that was never set
                // shows up.
                o.add<AudioSource>().set_volume(0.5f);
                auto& v = o.add<SliderValueCheck>();
                v.musicSlider = music_slider;
                v.soundSlider = sound_slider;
                // Each copy listens to its own slider only, as the settings panel binds them.
                if (std::string(name) == "MainMenuMusic") v.GameMusicSliderF();
                if (std::string(name) == "ButtonClickSound") v.SoundSliderF();
            }
            GameObject& button = s.create("PlayBtn");
            button.add<Button>();
            button.add<clicksound>();
        });
        engine.scenes().load_now("S");
        engine.frame(1.0 / 60.0);
    }
    // The name must exist in the loaded scene, because the result of find is used without a null
    // check.
    AudioSource* source(const char* name) { return engine.scenes().find(name)->get<AudioSource>(); }
    Engine engine{SettingsStore::in_memory()};
    Slider* music_slider = nullptr;
    Slider* sound_slider = nullptr;
};

TEST_F(VolumeTest, DefaultsAreWrittenOnceAndSetSlidersAndSources) {
    enter();
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::MusicVolume), 0.7f);
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::SoundVolume), 1.0f);
    EXPECT_FLOAT_EQ(music_slider->value(), 0.7f);
    EXPECT_FLOAT_EQ(source("MainMenuMusic")->volume(), 0.7f);
    EXPECT_FLOAT_EQ(source("ButtonClickSound")->volume(), 1.0f);
    EXPECT_FLOAT_EQ(source("Elsewhere")->volume(), 0.5f);  // another name: untouched
}

TEST_F(VolumeTest, StoredZeroStaysAndMovesAreStoredAtOnce) {
    // A stored 0 is a player's choice of silence and must not be taken for a missing entry, which
    // would bring back 0.7.
    engine.store().set_float(keys::MusicVolume, 0.0f);
    enter();
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::MusicVolume), 0.0f);
    EXPECT_FLOAT_EQ(source("MainMenuMusic")->volume(), 0.0f);
    music_slider->set_value(0.25f);
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::MusicVolume), 0.25f);
    EXPECT_FLOAT_EQ(source("MainMenuMusic")->volume(), 0.25f);
    sound_slider->set_value(0.4f);
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::SoundVolume), 0.4f);
}

TEST_F(VolumeTest, ClickSoundPlaysOnceAClickWithoutStoppingOthers) {
    enter();
    GameObject* button = engine.scenes().find("PlayBtn");
    button->get<Button>()->click();
    button->get<Button>()->click();
    AudioSource* s = button->get<clicksound>()->source();
    ASSERT_NE(s, nullptr);
    // Two clicks with no frame between them must give two one-shots, and none may go through the
    // ordinary play.
    EXPECT_EQ(s->one_shot_count(), 2u);
    EXPECT_EQ(s->play_count(), 0u);
}

TEST_F(VolumeTest, SlidersOutliveTheComponentsThatListenToThem) {
    enter();
    // All three copies hold a pointer to this slider, but only "MainMenuMusic" bound itself to it,
    // hence one listener.
    ASSERT_EQ(music_slider->on_value_changed.size(), 1u);
    // Written straight to the store as a marker: if a listener were still attached, moving the
    // slider to 0.9 would overwrite the 0.5.
    engine.store().set_float(keys::MusicVolume, 0.5f);
    engine.scenes().destroy(*engine.scenes().find("MainMenuMusic"));
    engine.scenes().destroy(*engine.scenes().find("ButtonClickSound"));
    // The listeners are checked only after a frame has followed the destroy calls.
    engine.frame(1.0 / 60.0);
    // The listeners went with their components: moving the sliders reaches nothing freed.
    EXPECT_TRUE(music_slider->on_value_changed.empty());
    EXPECT_TRUE(sound_slider->on_value_changed.empty());
    music_slider->set_value(0.9f);
    sound_slider->set_value(0.1f);
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::MusicVolume), 0.5f);
}

}  // namespace
}  // namespace qv
