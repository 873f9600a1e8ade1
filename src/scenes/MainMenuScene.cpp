/*
 * Builds the main menu scene: its screens, prompts, sound players and the buttons that call
 * operations by name on a target component. PlayGame is created first, because the builders use it
 * as click target and store in it pointers to the parts they make. The order of the calls matters:
 * the main panel must exist before the toolbox buttons are hung on it, the settings sliders before
 * the sound players that take them, and the showroom before its button is tied to it. Later panels
 * are drawn over earlier ones, which is why the loading screen follows the prompts and the notice
 * follows both.
 */
#include "menus/LevelMAnger.h"
#include "menus/LoadingBar.h"
#include "menus/NoticePanel.h"
#include "menus/PlayGame.h"
#include "platform/anim/Animator.h"
#include "platform/app/SceneEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/ButtonRow.h"
#include "scenes/CarCatalogue.h"
#include "scenes/MenuDressing.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceObject.h"
#include "scenes/ServiceSettings.h"
#include "scenes/UiKit.h"
#include "services/Plugins_Initilization.h"
#include "settings/Share.h"
#include "settings/GhostChoice.h"
#include "settings/GraphicsChoice.h"
#include "settings/SliderValueCheck.h"
#include "settings/SteeringSensitivity.h"
#include "settings/StoreLinks.h"

namespace qv {

namespace {

using namespace ui_kit;

// A rating of five as star marks, which the text widget draws as star shapes.
std::string stars(int n) {
    // The result has five marks whatever the rating: 3 gives three filled and two hollow, 0 or
    // less gives five hollow, and 5 or more gives five filled.
    std::string s;
    for (int k = 0; k < 5; ++k) s += k < n ? "\u2605" : "\u2606";
    return s;
}

// A panel that slides in from `from` (an offset in points) when `in` fires, and back out when
// `out` fires, over the given seconds.
Animator& slide(Panel& panel, const char* in, const char* out, glm::vec2 from, float in_seconds,
                float out_seconds) {
    // The clip names "in" and "out" belong to this panel's own Animator, so several panels can use
    // them. The trigger names come from the caller and must match the ones fired at run time.
    Animator& a = panel.object().add<Animator>();
    const glm::vec3 off(from, 0.0f);
    // The panel's offset at this moment becomes its resting place in both clips, so the rect must
    // be final before slide is called; a later change would be undone when a clip plays.
    const glm::vec3 home(panel.rect.offset, 0.0f);
    a.add_clip(AnimClip{"in", {ui_offset_track(panel, {{0, home + off}, {in_seconds, home}})}});
    // The same path backwards, with its own duration. The exit prompt, given {0, -500}, arrives
    // from 500 points off in 0.35 s and leaves to the same spot in 0.75 s.
    a.add_clip(AnimClip{"out", {ui_offset_track(panel, {{0, home}, {out_seconds, home + off}})}});
    a.on_trigger(in, "in");
    a.on_trigger(out, "out");
    return a;
}

// Adds one data sheet and one lock badge for car n. Both are appended, so the position in Specs
// and UnlockImage equals the car number only if this is called once per car, in rising order from
// 0.
void build_data_sheet(Scene& s, PlayGame& pg, GameObject* parent, int n) {
    const CarInfo& car = car_info(n);
    Panel& sheet = panel(s, "Specs[" + std::to_string(n) + "]", parent,
                         at({0, 0.5f}, {40, -20}, {330, 260}, {0, 0.5f}), kPanelLight);
    text(s, "CarName", &sheet.object(), at({0.5f, 0}, {0, 18}, {300, 44}, {0.5f, 0}), car.name, 40,
         kAccent, TextAlignment::Centre, true);
    // Each line a name on the left and its value on the right, the ratings as stars.
    const std::string lines[4][2] = {
        {"Top speed", std::to_string(car.top_speed) + " km/h"},
        {"Pick-up", stars(car.acceleration)},
        {"Handling", stars(car.handling)},
        {n == 0 ? "Free" : "Price", n == 0 ? "" : "$ " + std::to_string(PlayGame::kPrices[n])},
    };
    // The lines start at 80, 122, 164 and 206 points; the last one ends at 242, inside the sheet's
    // height of 260. A fifth line would need a taller sheet.
    for (int k = 0; k < 4; ++k) {
        const glm::vec2 line{24, 80.0f + 42.0f * k};
        text(s, "SpecLine", &sheet.object(), at({0, 0}, line, {130, 36}), lines[k][0], 24, kDimText,
             TextAlignment::Left);
        // The value column starts 134 points after the name, whose box is 130 wide, and ends at 24
        // + 134 + 156 = 314 of the sheet's 330. For car 0 the last value is blank, since its label
        // already says Free.
        text(s, "SpecValue", &sheet.object(), at({0, 0}, line + glm::vec2(134, 0), {156, 28}),
             lines[k][1], 24, k == 0 ? kText : kAccent, TextAlignment::Left, true);
    }
    pg.Specs.push_back(&sheet.object());
    // Just the first car's sheet starts visible, so that the sheets, which share one place, do not
    // overlap.
    sheet.object().set_active(n == 0);

    // Over the data sheet, clear of the car on the turntable.
    Panel& lock = lock_badge(s, "UnlockImage[" + std::to_string(n) + "]", parent,
                             at({0, 0.5f}, {40, -162}, {210, 60}, {0, 1}));
    // Hidden for every car at first, as the builder does not look at which cars are owned.
    lock.object().set_active(false);
    pg.UnlockImage.push_back(&lock.object());
}

void build_car_panel(Scene& s, PlayGame& pg) {
    // The car panel is see-through: the turntable with the cars stands behind it.
    Panel& gp = panel(s, "GaragePanel", nullptr, fill(), glm::vec4(0, 0, 0, 0));
    // The panel fills the screen, so it has to let the pointer through to what stands behind it.
    gp.blocks_pointer = false;
    GameObject* g = &gp.object();
    pg.GaragePanel = g;
    text(s, "CarPanelTitle", g, at({0.5f, 0}, {0, 24}, {600, 56}, {0.5f, 0}), "Choose your car", 44,
         kText, TextAlignment::Centre, true);
    // Rising order keeps the lists in PlayGame indexed by car number.
    for (int n = 0; n < 5; ++n) build_data_sheet(s, pg, g, n);
    button(s, "PreviousBtn", g, at({0.5f, 1}, {-330, -130}, {96, 96}), "<", pg, "PreviousCharacter",
           kCalm, 48)
        .icon = Icon::arrow_left;
    button(s, "NextBtn", g, at({0.5f, 1}, {330, -130}, {96, 96}), ">", pg, "NextCharacter", kCalm,
           48)
        .icon = Icon::arrow_right;
    // PlayGame holds the button's object rather than the Button itself, so the whole button can be
    // switched on and off.
    pg.SelectBtn = &button(s, "SelectBtn", g, at({0.5f, 1}, {0, -40}, {300, kThumb}), "Select", pg,
                           "SelectCharcter", kGood, 34)
                        .object();
    pg.UnlockButton = &button(s, "UnlockButton", g, at({0.5f, 1}, {-160, -40}, {290, kThumb}),
                              "Unlock with cash", pg, "UnlockCharacter", kAccent, 28)
                           .object();
    // With this one and the video button off, Select is the only choice showing at first.
    pg.UnlockButton->set_active(false);
    pg.btn_watchVideoToUCar =
        &button(s, "btn_watchVideoToUCar", g, at({0.5f, 1}, {160, -40}, {290, kThumb}),
                "Unlock all: videos", pg, "watchVideoUnlockCarPanel", kCalm, 26)
             .object();
    pg.btn_watchVideoToUCar->set_active(false);
    // Select for a car of the player's, the two ways to unlock one that is not; whichever show
    // stand centred together.
    ButtonRow& choices = g->add<ButtonRow>();
    // The row takes Button components while PlayGame holds objects, so they are fetched back here.
    // All three buttons must have been created by now, or the pointers would not be set. The order
    // is that of the offsets given above: unlock, select, videos.
    choices.items = {pg.UnlockButton->get<Button>(), pg.SelectBtn->get<Button>(),
                     pg.btn_watchVideoToUCar->get<Button>()};
    Button& back = button(s, "CarPanelBack", g, at({0, 0}, {24, 20}, {150, kThumb}), "Back", pg,
                          "ClickBackbtn", kDanger, 28);
    back.is_back_button = true;
    // Switching off the parent hides everything on it, while the children keep their own states
    // for when it opens: first sheet on, badges off.
    g->set_active(false);
}

// Builds the prompts that open over the screens. Each has its contents built while it is active
// and is then switched off, and PlayGame gets the pointers it needs to open it. A new prompt
// should follow the same steps, or it would stand open when the menu starts.
void build_prompts(Scene& s, PlayGame& pg) {
    Panel& less = panel(s, "lesscashPanel", nullptr, centred({0, 0}, {560, 300}));
    text(s, "LessCashTitle", &less.object(), at({0.5f, 0}, {0, 30}, {500, 50}, {0.5f, 0}),
         "Not enough cash", 40, kDanger, TextAlignment::Centre, true);
    text(s, "LessCashText", &less.object(), at({0.5f, 0}, {0, 96}, {500, 60}, {0.5f, 0}),
         "Win levels to earn more,\nor watch videos to unlock every car.", 24, kDimText);
    // Calls the same operation as the car panel's video button, so both ways lead to one handler
    // in PlayGame.
    button(s, "LessCashVideos", &less.object(), at({0.5f, 1}, {-130, -30}, {230, kThumb}), "Videos",
           pg, "watchVideoUnlockCarPanel", kCalm);
    button(s, "cashPanelOff", &less.object(), at({0.5f, 1}, {130, -30}, {230, kThumb}), "Close", pg,
           "cashPanelOff", kDanger)
        .is_back_button = true;
    less.object().set_active(false);
    pg.lesscashPanel = &less.object();

    Panel& video = panel(s, "UnlockAllCarVideoPanel", nullptr, centred({0, 0}, {600, 340}));
    text(s, "VideoTitle", &video.object(), at({0.5f, 0}, {0, 28}, {540, 50}, {0.5f, 0}),
         "Unlock every car", 40, kAccent, TextAlignment::Centre, true);
    text(s, "VideoText", &video.object(), at({0.5f, 0}, {0, 86}, {540, 60}, {0.5f, 0}),
         "Watch 15 videos to the end\nand all the cars are yours.", 24, kDimText);
    // Kept in PlayGame so the count can be rewritten. The 15 appears here and in the sentence
    // above it, so a new number of videos has to be changed in both.
    pg.WatchVideoCOuntUC = &text(s, "WatchVideoCOuntUC", &video.object(),
                                 at({0.5f, 0}, {0, 150}, {300, 60}, {0.5f, 0}), "0 / 15", 48, kText,
                                 TextAlignment::Centre, true);
    button(s, "UnlockCarWatchAdBtnClick", &video.object(),
           at({0.5f, 1}, {-140, -30}, {250, kThumb}), "Watch video", pg, "UnlockCarWatchAdBtnClick",
           kGood);
    button(s, "closeVideoUnlockCarPanel", &video.object(), at({0.5f, 1}, {140, -30}, {250, kThumb}),
           "Close", pg, "closeVideoUnlockCarPanel", kDanger)
        .is_back_button = true;
    video.object().set_active(false);
    pg.UnlockAllCarVideoPanel = &video.object();

    Panel& exit = panel(s, "ExitPanelObj", nullptr, centred({0, 0}, {520, 260}));
    text(s, "ExitTitle", &exit.object(), at({0.5f, 0}, {0, 36}, {460, 50}, {0.5f, 0}),
         "Leave the game?", 40, kAccent, TextAlignment::Centre, true);
    button(s, "Exit", &exit.object(), at({0.5f, 1}, {-120, -30}, {210, kThumb}), "Leave", pg,
           "Exit", kDanger);
    button(s, "Exitback", &exit.object(), at({0.5f, 1}, {120, -30}, {210, kThumb}), "Stay", pg,
           "Exitback", kGood)
        .is_back_button = true;
    // PlayGame gets two handles on this prompt: the Animator, to fire the slides, and below it the
    // object, to switch it on and off. The way out takes 0.75 s, so switching the object off
    // sooner would cut the slide short.
    pg.ExitPanel = &slide(exit, "exitstart", "exitback", {0, -500}, 0.35f, 0.75f);
    exit.object().set_active(false);
    pg.ExitPanelObj = &exit.object();

    // The rate prompt is never opened by the menu itself; the store page opens at once.
    Panel& rate = panel(s, "RatePanelObj", nullptr, centred({0, 0}, {10, 10}));
    pg.RatePanel = &slide(rate, "ratestart", "rateback", {0, -500}, 0.3f, 0.3f);
    rate.object().set_active(false);
}

// The music and sound sliders go back to the caller through the two references, because the
// players they control are built later. The steering slider, graphics and ghost choices are wired
// up right here.
void build_settings(Scene& s, PlayGame& pg, Slider*& music, Slider*& sound) {
    // In the middle like every other prompt of the menu, clear of the cash in the corner at every
    // screen shape.
    Panel& sp = panel(s, "SettingPanelObj", nullptr, centred({0, 0}, {560, 590}));
    GameObject* o = &sp.object();
    text(s, "SettingsTitle", o, at({0.5f, 0}, {0, 18}, {400, 52}, {0.5f, 0}), "Settings", 42,
         kAccent, TextAlignment::Centre, true);
    // Each slider's touch area is a thumb tall and reaches up behind its label's lower edge;
    // what it draws is the middle 36 points.
    const auto row = [&](const char* label_name, const char* label, const char* name, float y) {
        text(s, label_name, o, at({0, 0}, {40, y}, {480, 36}), label, 28, kText,
             TextAlignment::Left);
        return &slider(s, name, o, at({0, 0}, {44, y + 28}, {472, kThumb}));
    };
    // Rows are 96 points apart. For this one the label runs from 78 to 114 and the slider starts
    // at 106, so the two overlap by 8 points.
    music = row("MusicLabel", "Music", "musicSlider", 78);
    sound = row("SoundLabel", "Sound", "soundSlider", 174);
    Slider& steering = *row("SteeringLabel", "Steering sensitivity", "steeringSlider", 270);
    // On an object of its own that is always there: the slider is set before the panel opens.
    s.create("SteeringSensitivity").add<SteeringSensitivity>().slider = &steering;
    // Steps through Auto, High and Low; the panel's GraphicsChoice keeps the choice.
    GraphicsChoice& choice = o->add<GraphicsChoice>();
    // The component is added before its button because the button needs it as click target; the
    // component then gets the button's address in return.
    choice.button = &button(s, "GraphicsBtn", o, at({0.5f, 0}, {-128, 394}, {240, kThumb}),
                            "Graphics: Auto", choice, "NextQuality", kCalm, 26);
    // The best run beside the player on a retry.
    GhostChoice& ghost = o->add<GhostChoice>();
    // Wired like the graphics button and level with it. The offsets -128 and 128 are 256 apart and
    // each button is 240 wide, which leaves 16 points between them.
    ghost.button = &button(s, "GhostBtn", o, at({0.5f, 0}, {128, 394}, {240, kThumb}), "Ghost: On",
                           ghost, "ToggleGhost", kCalm, 26);
    button(s, "SettingbackBtn", o, at({0.5f, 1}, {0, -18}, {240, kThumb}), "Done", pg,
           "SettingbackBtn", kGood)
        .is_back_button = true;
    // Slides in from past the right edge of a 16:9 screen.
    pg.SettingPanel = &slide(sp, "settingStart", "settingBack", {940, 0}, 0.35f, 0.9f);
    o->set_active(false);
    pg.SettingPanelObj = o;
}

void build_main_panel(Scene& s, PlayGame& pg, Share& share) {
    Panel& mp = panel(s, "mainpanel", nullptr, fill(), glm::vec4(0, 0, 0, 0));
    // As with the car panel, a see-through panel over the whole screen must not catch the pointer.
    mp.blocks_pointer = false;
    GameObject* m = &mp.object();
    text(s, "Title", m, at({0.5f, 0}, {0, 40}, {800, 110}, {0.5f, 0}), "QUORVALE", 96, kAccent,
         TextAlignment::Centre, true);
    text(s, "Tagline", m, at({0.5f, 0}, {0, 150}, {800, 40}, {0.5f, 0}), "Park it. Perfectly.", 30,
         kText);
    button(s, "Play", m, at({0.5f, 0}, {0, 220}, {360, 80}), "Garage", pg, "Play", kAccent, 36);
    // The first string is both the object's name and the operation called on PlayGame, so renaming
    // one here changes the other too.
    const char* modes[3][2] = {
        {"ClickBeginer", "Beginner"}, {"ClickAdv", "Advanced"}, {"ClickExp", "Expert"}};
    for (int k = 0; k < 3; ++k) {
        // The centre column sits at 0 and the others at -290 and 290; at 260 wide, 30 points stay
        // free between neighbours.
        button(s, modes[k][0], m, at({0.5f, 0}, {(k - 1) * 290.0f, 330}, {260, 80}), modes[k][1],
               pg, modes[k][0], kGood, 32);
    }
    // Each row gives the object's name, its label, the operation, the component that receives it
    // and the colour. A null target marks a button without a handler of its own: the loop passes
    // PlayGame in its place, since a button needs a component, and build_main_menu later ties that
    // button to its panel.
    const struct {
        const char* name;
        const char* label;
        const char* op;
        Component* target;
        glm::vec4 colour;
    } small[] = {
        {"Setting", "Settings", "Setting", &pg, kCalm},
        {"Rateus", "Rate us", "Rateus", &pg, kCalm},
        {"More", "More games", "More", &pg, kCalm},
        {"ShareBtn", "Share", "shareText", &share, kCalm},
        {"Showroom", "Showroom", "", nullptr, kCalm},
        {"Exitbtn", "Exit", "Exitbtn", &pg, kDanger},
    };
    // The 6 is the number of rows in the table and 2.5 is half of one less, which centres the row.
    // Offsets run from -515 to 515 in steps of 206, leaving 6 points between buttons of 200.
    // Adding a row means changing both numbers.
    for (int k = 0; k < 6; ++k) {
        Button& b =
            button(s, small[k].name, m, at({0.5f, 1}, {(k - 2.5f) * 206.0f, -40}, {200, kThumb}),
                   small[k].label, small[k].target ? *small[k].target : pg, small[k].op,
                   small[k].colour, 24);
        // The conversion to std::string makes this compare the text; two plain char pointers would
        // compare addresses.
        if (std::string(small[k].name) == "Exitbtn") b.is_back_button = true;
    }
    // Off at build like the other screens, although it is the main one; nothing in build_main_menu
    // switches it on.
    m->set_active(false);
    pg.mainpanel = m;
}

// Opaque over the whole screen, unlike the main and car panels, so it covers whatever was open
// when loading began.
void build_loading(Scene& s, PlayGame& pg) {
    Panel& lp = panel(s, "mainloading", nullptr, fill(), glm::vec4(0.06f, 0.07f, 0.1f, 1.0f));
    GameObject* l = &lp.object();
    // As the level's loading screen: the title, and under it the bar, all below the start's
    // banner in the top left corner (500 x 280).
    text(s, "LoadingTitle", l, centred({0, 0}, {900, 120}), "QUORVALE", 110, kAccent,
         TextAlignment::Centre, true);
    loading_bar(s, l, 3.3f);
    l->set_active(false);
    pg.mainloading = l;
}

// A second, plainer car screen with its own prices, opened from the main panel's Showroom button.
void build_showroom(Scene& s, PlayGame& pg) {
    Panel& sr = panel(s, "ShowroomPanel", nullptr, fill(0));
    GameObject* o = &sr.object();
    // The showroom has its own controller, on the panel itself. Its buttons use operation names
    // that the car panel also uses, such as NextCharacter, but here they go to this component and
    // not to PlayGame.
    LevelMAnger& lm = o->add<LevelMAnger>();
    text(s, "ShowroomTitle", o, at({0.5f, 0}, {0, 24}, {600, 56}, {0.5f, 0}), "Showroom", 44,
         kText, TextAlignment::Centre, true);
    lm.score = &cash_panel(s, o, "ShowroomCash");
    // Car, Specs and UnlockImage are filled side by side, one entry each per turn, so the same
    // index means the same car in all three.
    for (int n = 0; n < 5; ++n) {
        const CarInfo& car = car_info(n);
        Panel& card = panel(s, "Car[" + std::to_string(n) + "]", o, centred({0, -30}, {420, 260}),
                            kPanelLight);
        // The car drawn from the side in its paint.
        icon(s, "CarSwatch", &card.object(), at({0.5f, 0}, {0, 4}, {300, 150}, {0.5f, 0}),
             Icon::car, car.colour, glm::vec4(0.55f, 0.68f, 0.8f, 1.0f));
        text(s, "CarName", &card.object(), at({0.5f, 0}, {0, 150}, {380, 50}, {0.5f, 0}), car.name,
             40, kText, TextAlignment::Centre, true);
        // The cards lie on top of one another in one place, so just the first starts visible.
        card.object().set_active(n == 0);
        lm.Car.push_back(&card.object());
        // A price above zero is shown as a sum. Zero means free for car 0 alone; for another car
        // it means the showroom does not offer it, so a price of 0 must not be used to give a car
        // away.
        const std::string price = LevelMAnger::kPrices[n] > 0
                                      ? "Price $ " + std::to_string(LevelMAnger::kPrices[n])
                                      : (n == 0 ? "Free" : "Not sold here");
        // The car panel has objects of the same name, so looking one up by name in the scene is
        // ambiguous; the pointers kept in the lists are not.
        Text& sheet = text(s, "Specs[" + std::to_string(n) + "]", o, centred({0, 125}, {420, 40}),
                           price, 26, kDimText);
        sheet.object().set_active(n == 0);
        lm.Specs.push_back(&sheet.object());
        // The car panel's badge, above the card.
        Panel& lock =
            lock_badge(s, "UnlockImage[" + std::to_string(n) + "]", o, centred({0, -200}, {210, 60}));
        lock.object().set_active(false);
        lm.UnlockImage.push_back(&lock.object());
    }
    button(s, "ShowroomPrev", o, centred({-290, -30}, {88, 88}), "<", lm, "PreviousCharacter",
           kCalm, 44)
        .icon = Icon::arrow_left;
    button(s, "ShowroomNext", o, centred({290, -30}, {88, 88}), ">", lm, "NextCharacter", kCalm, 44)
        .icon = Icon::arrow_right;
    lm.SelectBtn = &button(s, "ShowroomSelect", o, at({0.5f, 1}, {-150, -40}, {260, kThumb}),
                           "Select", lm, "SelectCharcter", kGood)
                        .object();
    lm.UnlockButton = &button(s, "ShowroomBuy", o, at({0.5f, 1}, {150, -40}, {260, kThumb}), "Buy",
                              lm, "UnlockCharacter", kAccent)
                           .object();
    ButtonRow& choices = o->add<ButtonRow>();
    // Both buttons are left on here, unlike the car panel, where the ways to unlock start hidden.
    choices.items = {lm.SelectBtn->get<Button>(), lm.UnlockButton->get<Button>()};
    button(s, "ShowroomHome", o, at({0, 0}, {24, 20}, {150, kThumb}), "Home", lm, "Home", kDanger)
        .is_back_button = true;
    o->set_active(false);
    (void)pg;
}

}  // namespace

void build_main_menu(SceneBuild& build) {
    Scene& s = build.scene();
    const ServiceSettings& settings = service_settings();
    PlayGame& pg = s.create("PlayGame").add<PlayGame>();
    // Copied in while the scene is being built, so the values are in place before a button can be
    // pressed.
    pg.store_host = settings.store_host;
    pg.package_id = settings.package_id;
    pg.developer_name = settings.developer_name;
    pg.vidora_game_id = settings.vidora_game_id;
    pg.admob_rewarded_unit = settings.admob_rewarded_unit;

    build_menu_world(s, pg);  // camera, turntable and the five picker cars

    Share& share = s.create("Share").add<Share>();
    share.subject = settings.share_subject;
    // Made from the same host and package id that PlayGame was given, so a change in the settings
    // reaches both.
    share.body = store_link(settings.store_host, kGamePagePath, settings.package_id);

    // Has no parent panel, so switching screens does not hide it. It is built before the screens;
    // the showroom brings a cash display of its own.
    pg.score = &cash_panel(s, nullptr, "score");

    build_main_panel(s, pg, share);
    // Play Games through the toolbox, which finds the surviving service object.
    auto& toolbox = s.create("Plugins_Initilization").add<Plugins_Initilization>();
    // Stacked in the corner, clear of the title at every screen shape.
    button(s, "LeaderboardBtn", pg.mainpanel, at({0, 0}, {20, 20}, {210, kThumb}), "Leaderboard",
           toolbox, "Show_LeaderBoard_1", kCalm, 24);
    // Hangs on the main panel, so it shows and hides with it, while its click goes to the toolbox.
    button(s, "AchievementsBtn", pg.mainpanel, at({0, 0}, {20, 112}, {210, kThumb}), "Achievements",
           toolbox, "Show_Achievement", kCalm, 24);
    build_car_panel(s, pg);
    build_showroom(s, pg);
    // Both are set by build_settings through its reference parameters, and must be before the
    // players below take them.
    Slider* music = nullptr;
    Slider* sound = nullptr;
    build_settings(s, pg, music, sound);
    build_prompts(s, pg);
    build_loading(s, pg);

    // The showroom button simply shows its screen.
    if (show_on_click(s, "Showroom", "ShowroomPanel")) {
        // The button sits on the main panel, which is switched off by now, so the search has to
        // take in inactive objects.
        s.find("Showroom", true)->get<Button>()->bind_action(pg, "");
    }

    // May be null when the scene has no sound system. The players are still built then, just
    // without a clip, so the sliders keep something to act on.
    AudioSystem* audio = system_of<AudioSystem>(s);
    GameObject& music_player = s.create("MainMenuMusic");
    AudioSource& m = music_player.add<AudioSource>();
    m.bus = AudioBus::Music;
    m.sets_bus_level = true;
    m.set_loop(true);
    m.play_on_start = true;
    if (audio) m.set_clip(audio->music());
    SliderValueCheck& mv = music_player.add<SliderValueCheck>();
    mv.musicSlider = music;
    mv.soundSlider = sound;
    // Called once by hand, after both sliders are set, so the music does not have to wait for a
    // slider to be moved.
    mv.GameMusicSliderF();

    // The counterpart for button clicks. It neither loops nor plays on start, so it stays quiet
    // until something plays it, and it keeps the source's default bus.
    GameObject& click_player = s.create("ButtonClickSound");
    AudioSource& c = click_player.add<AudioSource>();
    c.sets_bus_level = true;
    if (audio) c.set_clip(audio->click());
    SliderValueCheck& cv = click_player.add<SliderValueCheck>();
    cv.musicSlider = music;
    cv.soundSlider = sound;
    cv.SoundSliderF();

    // What happened to the save at start-up is told once, over everything.
    Panel& notice = panel(s, "NoticePanel", nullptr, centred({0, 0}, {980, 320}));
    NoticePanel& np = notice.object().add<NoticePanel>();
    // Title and message start blank and are handed to NoticePanel to fill. Unlike the prompts,
    // this panel is not switched off here.
    np.title =
        &text(s, "NoticeTitle", &notice.object(), at({0.5f, 0}, {0, 24}, {900, 50}, {0.5f, 0}), "",
              36, kDanger, TextAlignment::Centre, true);
    np.message = &text(s, "NoticeText", &notice.object(),
                       at({0.5f, 0}, {0, 84}, {940, 120}, {0.5f, 0}), "", 24, kText);
    button(s, "NoticeClose", &notice.object(), at({0.5f, 1}, {0, -24}, {200, kThumb}), "OK", np,
           "Close", kGood, 28)
        .is_back_button = true;

    // Comes after the last panel, so all the menu's buttons are already in the scene when it runs.
    add_click_sounds(s);
    create_service_object(s);
}

}  // namespace qv
