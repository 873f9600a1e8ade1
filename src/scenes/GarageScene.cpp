#include <array>
#include <string>

#include "menus/Garage.h"
#include "platform/anim/Animator.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneManager.h"
#include "scenes/CarCatalogue.h"
#include "scenes/MenuDressing.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneBuilders.h"
#include "scenes/UiKit.h"

namespace qv {

namespace {

using namespace ui_kit;

constexpr int kGarageCars = 6;  // garage car N (1..6) is driving car index N

// A rating of five as star marks, which the text widget draws as star shapes.
std::string stars(int n) {
    std::string s;
    for (int k = 0; k < 5; ++k) s += k < n ? "\u2605" : "\u2606";
    return s;
}

// The texts that describe the chosen car; the car buttons' click listeners refresh them, since
// Garage itself only knows about models, locks and the offer.
struct CarSheet {
    Text* name = nullptr;
    std::array<Text*, 3> values{};  // top speed, pick-up, handling
    Text* price = nullptr;          // on the purchase offer
    // Indexed by car number minus one: car 1 is buttons[0].
    std::array<Button*, kGarageCars> buttons{};

    // Uses every pointer of the sheet unchecked, so the texts, the price and all six buttons must
    // be set before the first call. It is const because it changes only the widgets pointed to,
    // which lets a listener call it on its own captured copy.
    void show(int car) const {
        const CarInfo& info = car_info(car);
        name->text = info.name;
        values[0]->text = std::to_string(info.top_speed) + " km/h";
        values[1]->text = stars(info.acceleration);
        values[2]->text = stars(info.handling);
        price->text = "$ " + std::to_string(Garage::price(car));
        // Repaints all the buttons, not just the chosen one, so the previous choice loses its
        // highlight without being remembered.
        for (int n = 1; n <= kGarageCars; ++n) {
            Button* b = buttons[n - 1];
            b->colour = n == car ? kAccent : kCalm;
            b->label_colour = n == car ? kDarkText : kText;
        }
    }
};

void build_room(Scene& s, Garage& g) {
    build_showroom_room(s);
    mesh_object(s, "Turntable", nullptr, assets::cylinder(3.2f, 0.2f, 48),
                glm::vec4(0.22f, 0.23f, 0.27f, 1), {0, 0.1f, 0});
    GameObject& cam = s.create("GarageCamera");
    cam.add<Camera>().field_of_view = 50.0f;
    // From 2.2 up and 6.4 back, a 12 degree downward pitch drops about 1.36 on the way, so the
    // view centres some 0.84 above the middle of the turntable.
    cam.transform().local_position = {0, 2.2f, 6.4f};
    cam.transform().set_local_euler_angles({-12, 0, 0});

    for (int n = 1; n <= kGarageCars; ++n) {
        // The object's name and its place in g.Cars count from 0, while the model number counts
        // from 1: Cars[0] holds model 1.
        GameObject& car = s.create("Cars[" + std::to_string(n - 1) + "]");
        // The turntable is 0.2 high and centred at 0.1, so its top, where the car stands, is at
        // 0.2.
        car.transform().local_position = {0, 0.2f, 0};
        build_car_model(s, car, n);
        // Starting with the front three-quarters towards the camera.
        add_turntable_spin(car, 150.0f);
        // All the cars share one spot, so just one may be active; car 1 matches the sheet's first
        // show.
        car.set_active(n == 1);
        g.Cars.push_back(&car);
    }
}

CarSheet build_sheet(Scene& s) {
    CarSheet sheet;
    Panel& p = panel(s, "CarSheet", nullptr, at({0, 0.5f}, {30, -40}, {320, 230}), kPanelLight);
    GameObject* o = &p.object();
    sheet.name = &text(s, "CarName", o, at({0.5f, 0}, {0, 16}, {290, 48}, {0.5f, 0}), "", 40,
                       kAccent, TextAlignment::Centre, true);
    const char* labels[] = {"Top speed", "Pick-up", "Handling"};
    for (int k = 0; k < 3; ++k) {
        const float y = 84.0f + 44.0f * k;
        text(s, "SpecLabel", o, at({0, 0}, {24, y}, {150, 36}), labels[k], 24, kDimText,
             TextAlignment::Left);
        sheet.values[k] = &text(s, "SpecValue", o, at({1, 0}, {-24, y}, {130, 36}), "", 24,
                                k == 0 ? kText : kAccent, TextAlignment::Right, k == 0);
    }
    return sheet;
}

void build_offer(Scene& s, Garage& g, CarSheet& sheet) {
    Panel& offer = panel(s, "purchaseItem", nullptr, at({1, 0.5f}, {-30, -40}, {300, 230}));
    GameObject* o = &offer.object();
    text(s, "OfferTitle", o, at({0.5f, 0}, {0, 18}, {260, 36}, {0.5f, 0}), "For sale", 28, kDimText,
         TextAlignment::Centre, true);
    sheet.price = &text(s, "OfferPrice", o, at({0.5f, 0}, {0, 62}, {260, 56}, {0.5f, 0}), "", 46,
                        kAccent, TextAlignment::Centre, true);
    button(s, "BuyButton", o, at({0.5f, 1}, {0, -24}, {240, kThumb}), "Buy", g, "PurchaseItem",
           kGood, 32);
    o->set_active(false);
    g.purchaseItem = o;
}

void build_locks(Scene& s, Garage& g) {
    // One badge per car for sale (cars 2..6); only the chosen car's shows. Over the offer panel
    // (centred on it, 8 points above it), clear of the tallest car on the turntable, as the car
    // panel keeps its badge over its data sheet.
    for (int k = 0; k < kGarageCars - 1; ++k) {
        Panel& lock = lock_badge(s, "lockImage[" + std::to_string(k) + "]", nullptr,
                                 at({1, 0.5f}, {-75, -163}, {210, 60}, {1, 1}));
        lock.object().set_active(false);
        g.lockImage.push_back(&lock.object());
    }
}

void build_less_cash(Scene& s, Garage& g) {
    // Full screen, so nothing behind it takes a click while it is up.
    Panel& shade = panel(s, "lessCashPanel", nullptr, fill(), glm::vec4(0, 0, 0, 0.55f));
    GameObject* o = &shade.object();
    Panel& box = panel(s, "LessCashBox", o, centred({0, 0}, {560, 280}));
    text(s, "LessCashTitle", &box.object(), at({0.5f, 0}, {0, 30}, {500, 50}, {0.5f, 0}),
         "Not enough cash", 40, kDanger, TextAlignment::Centre, true);
    text(s, "LessCashText", &box.object(), at({0.5f, 0}, {0, 96}, {500, 40}, {0.5f, 0}),
         "Win levels to earn more.", 24, kDimText);
    // Garage has no operation that closes the panel: the button does it with a listener.
    Button& close = button(s, "LessCashClose", &box.object(),
                           at({0.5f, 1}, {0, -30}, {230, kThumb}), "Close", g, "", kDanger);
    close.is_back_button = true;
    close.on_click.add(close, [o] { o->set_active(false); });
    o->set_active(false);
    g.lessCashPanel = o;
}

}  // namespace

void build_garage(SceneBuild& build) {
    Scene& s = build.scene();
    Garage& g = s.create("Garage").add<Garage>();
    build_room(s, g);

    text(s, "GarageTitle", nullptr, at({0.5f, 0}, {0, 24}, {600, 56}, {0.5f, 0}), "Garage", 44,
         kText, TextAlignment::Centre, true);
    Button& home = button(s, "HomeButton", nullptr, at({0, 0}, {24, 20}, {150, kThumb}), "Home", g,
                          "HomeBtn", kDanger, 28);
    home.is_back_button = true;
    g.score = &cash_panel(s, nullptr, "score");

    CarSheet sheet = build_sheet(s);
    build_offer(s, g, sheet);
    build_locks(s, g);

    for (int n = 1; n <= kGarageCars; ++n) {
        Button& b = button(s, "CarButton" + std::to_string(n), nullptr,
                           at({0.5f, 1}, {(n - 3.5f) * 196.0f, -40}, {180, kThumb}),
                           car_info(n).name, g, "Clickcar" + std::to_string(n), kCalm, 26);
        sheet.buttons[n - 1] = &b;
    }
    for (int n = 1; n <= kGarageCars; ++n) {
        sheet.buttons[n - 1]->on_click.add(*sheet.buttons[n - 1], [sheet, n] { sheet.show(n); });
    }
    sheet.show(1);  // the start chooses car 1

    g.nextbutton = &button(s, "nextbutton", nullptr, at({1, 1}, {-30, -136}, {240, kThumb}), "Next",
                           g, "NextBtn", kGood, 32);

    build_less_cash(s, g);  // last: drawn over everything
    add_menu_music(s);
    add_click_sounds(s);
}

}  // namespace qv
