/*
 * Shows a gameplay banner when the scene starts and offers one bound operation per ad network,
 * passing this component's engine to the static functions of Plugins_Initilization.
 */
#include "services/Ads_Demo.h"

#include "services/Plugins_Initilization.h"

namespace qv {

namespace {
// The gameplay banner of the demonstration: 280 x 80 at the top right.
void show_gameplay_banner(Engine& engine) {
    Plugins_Initilization::Show_GamePlay_Banner(engine, 280, 80, 3);
}
}  // namespace

Ads_Demo::Ads_Demo() {
    bind("ShowAdmobAdd", &Ads_Demo::ShowAdmobAdd);
    bind("ShowVidoraAdd", &Ads_Demo::ShowVidoraAdd);
    bind("ShowHeyzapAdd", &Ads_Demo::ShowHeyzapAdd);
}

void Ads_Demo::start() {
    show_gameplay_banner(engine());
}

void Ads_Demo::ShowAdmobAdd() {
    Plugins_Initilization::Show_Admob_Interstitial(engine());
    // The banner is removed whether or not an interstitial was ready; ShowVidoraAdd puts it up
    // again.
    Plugins_Initilization::Remove_GamePlay_Banner(engine());
}

void Ads_Demo::ShowVidoraAdd() {
    Plugins_Initilization::Show_Vidora_Interstital(engine());
    show_gameplay_banner(engine());
}

void Ads_Demo::ShowHeyzapAdd() {
    Plugins_Initilization::Show_HeyZap_Interstitial(engine());
}

}  // namespace qv
